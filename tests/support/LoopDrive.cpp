/*
 * Makes an image file, formats it as ext4, attaches it to a loop device and mounts that under
 * /mnt. Each step needs the one before, so the first failure leaves its reason in `why` and ends
 * construction. Unmounting keeps the loop device attached, which lets mounting again reuse it; the
 * device is given up on destruction.
 */
#include "support/LoopDrive.h"

#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include "drives/FolderListing.h"
#include "platform/core/DiskProbe.h"
#include "support/OwnMounts.h"
#include "support/Run.h"

namespace tolvane::test {

namespace {
// Before main, while this process has one thread.
[[maybe_unused]] const bool mountsOfItsOwn = ownMounts();
}  // namespace

LoopDrive::LoopDrive(int megabytes) {
  if (geteuid() != 0) {
    why = "mounting needs root";
    return;
  }
  const std::string image = images / "drive.img";
  sparseFile(image, std::int64_t{megabytes} << 20);
  if (run({"/usr/sbin/mkfs.ext4", "-q", "-F", "-O", "^dir_index", "-E", "lazy_itable_init=1,lazy_journal_init=1",
           image})
          .status != 0) {
    why = "cannot make an ext4 image here";
    return;
  }
  const Ran attached = run({"/usr/sbin/losetup", "-f", "--show", image});
  if (attached.status != 0 || attached.out.size() < 2) {
    why = "no loop device to be had: " + attached.err;
    return;
  }
  // losetup prints the device's path with a newline, so "/dev/loop7\n" becomes "/dev/loop7", fit
  // to pass to mount and to losetup again.
  loop = attached.out.substr(0, attached.out.find('\n'));
  char folder[] = "/mnt/tolvane-test-XXXXXX";
  if (!mkdtemp(folder)) {
    why = "cannot make a mount point under /mnt";
    return;
  }
  at = folder;
  if (!mount()) {
    why = "cannot mount " + loop + " at " + at;
    return;
  }
  uuid_ = DiskProbe::identify(loop).uuid.value_or("");
  if (uuid_.empty()) why = "the image's file system gives no UUID";
}

LoopDrive::~LoopDrive() {
  // The mount goes first, so that the removal below finds the bare folder and not the image's file
  // system.
  unmount();
  if (!loop.empty()) quietly({"/usr/sbin/losetup", "-d", loop});
  if (!at.empty()) {
    // What a test put beneath the mount point goes with it.
    quietly({"/usr/bin/rm", "-rf", "--one-file-system", at});
  }
}

std::uint64_t LoopDrive::mountId() const { return mounted ? FolderListing::mountOf(at) : 0; }

bool LoopDrive::unmount() {
  if (!mounted || umount2(at.c_str(), MNT_DETACH) != 0) return false;
  mounted = false;
  return true;
}

bool LoopDrive::mount() {
  if (mounted || loop.empty()) return false;
  mounted = ::mount(loop.c_str(), at.c_str(), "ext4", 0, "noinit_itable") == 0;
  return mounted;
}

}  // namespace tolvane::test
