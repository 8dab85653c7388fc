#pragma once

#include <string>

namespace tolvane::test {

// A file system mounted at a folder for as long as the object lives. Needs
// root; each way of mounting says whether it worked, so a test can skip.
class Mounted {
 public:
  explicit Mounted(std::string at) : at(std::move(at)) {}
  ~Mounted() { detach(); }
  Mounted(const Mounted&) = delete;
  Mounted& operator=(const Mounted&) = delete;

  bool tmpfs();
  // An ext4 image of `megabytes` in the file `image`, mounted through a loop device.
  bool ext4(const std::string& image, int megabytes, int inodes);
  // Takes it away at once, even while it is being read.
  void detach();

 private:
  std::string at;
  bool mounted = false;
};

}  // namespace tolvane::test
