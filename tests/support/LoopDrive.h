#pragma once

#include <cstdint>
#include <string>

#include "support/TempDir.h"

namespace tolvane::test {

// A plugged-in drive that can be pulled out and put back: an ext4 image on
// a loop device of its own, mounted at a fresh folder under /mnt (where
// plugged-in drives are, so drive discovery lists it), for as long as the
// object lives. Mounted again, it keeps its loop device and so its device
// number, as a drive on a bad cable does; only the mount is new. Its folders
// list their names in the order they were made (no hashed folder index), so
// a test knows which folder a read takes up first.
//
// Needs root; `why` says what failed when `ok` is false, for the test to
// skip with. From one thread at a time.
class LoopDrive {
 public:
  explicit LoopDrive(int megabytes = 64);
  ~LoopDrive();
  LoopDrive(const LoopDrive&) = delete;
  LoopDrive& operator=(const LoopDrive&) = delete;

  bool ok() const { return why.empty(); }
  std::string why;

  // The mount point; while the drive is unmounted, the folder beneath it.
  const std::string& path() const { return at; }
  std::string operator/(const std::string& relative) const { return at + "/" + relative; }
  // The file system's UUID, the drive's id in the index.
  const std::string& uuid() const { return uuid_; }
  // The mount it is on now, as the kernel numbers mounts; 0 while unmounted.
  std::uint64_t mountId() const;

  // Pulls it out at once, even while it is being read; false when it was not mounted.
  bool unmount();
  // Puts it back at the same place, on the same loop device.
  bool mount();

 private:
  TempDir images;
  std::string loop;  // /dev/loopN
  std::string at;
  std::string uuid_;
  bool mounted = false;
};

}  // namespace tolvane::test
