#pragma once

#include <cstdint>
#include <string>

namespace tolvane::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Writes `bytes` to `path`, creating missing folders; fails the test on error.
void writeFile(const std::string& path, const std::string& bytes);
// Makes a file of `size` bytes that holds no data (sparse), creating missing
// folders; fails the test on error.
void sparseFile(const std::string& path, std::int64_t size);
// Sets the modification (and access) time of a file or folder, without
// following a symbolic link; fails the test on error.
void setTime(const std::string& path, std::int64_t seconds, long nanoseconds = 0);
// Waits until the kernel's clock for status changes has moved on (it ticks
// every few milliseconds), so that a read started after this takes nothing
// made before it for a change made while the read ran, which the next read
// would list again.
void settle();
// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace tolvane::test
