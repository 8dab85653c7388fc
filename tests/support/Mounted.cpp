#include "support/Mounted.h"

#include <sys/mount.h>

#include <cstdint>

#include "support/OwnMounts.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane::test {

namespace {
// Before main, while this process has one thread.
[[maybe_unused]] const bool mountsOfItsOwn = ownMounts();
}  // namespace

bool Mounted::tmpfs() { return mounted = mount("tolvane-test", at.c_str(), "tmpfs", 0, "size=4m") == 0; }

bool Mounted::ext4(const std::string& image, int megabytes, int inodes) {
  sparseFile(image, std::int64_t{megabytes} << 20);
  // The inode tables and the journal are left unwritten, and the kernel is
  // told not to fill them in behind the tests' back, so a big image costs
  // only the inodes its files take.
  if (run({"/usr/sbin/mkfs.ext4", "-q", "-F", "-N", std::to_string(inodes), "-E",
           "lazy_itable_init=1,lazy_journal_init=1", image})
          .status != 0)
    return false;
  return mounted = run({"/usr/bin/mount", "-o", "loop,noinit_itable", image, at}).status == 0;
}

void Mounted::detach() {
  if (mounted && umount2(at.c_str(), MNT_DETACH) == 0) mounted = false;
}

}  // namespace tolvane::test
