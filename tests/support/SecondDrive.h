#pragma once

#include <memory>
#include <string>

#include "support/Mounted.h"
#include "support/TempDir.h"

namespace tolvane::test {

// A second drive: an ext4 image mounted through a loop device under /mnt,
// where plugged-in drives are, for as long as the object lives. Mounting
// needs root; without it, or when the mount fails, there is no drive and
// `path` is empty, so a test can go on with the home folder alone.
class SecondDrive {
 public:
  SecondDrive();
  ~SecondDrive();
  SecondDrive(const SecondDrive&) = delete;
  SecondDrive& operator=(const SecondDrive&) = delete;

  // Its mount point, or empty when it could not be mounted.
  std::string path() const { return image ? at : ""; }

 private:
  TempDir images;
  std::string at;
  std::unique_ptr<Mounted> image;
};

}  // namespace tolvane::test
