#include "support/Mounted.h"

#include <sys/mount.h>

#include <cstdint>

#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane::test {

bool Mounted::tmpfs() { return mounted = mount("tolvane-test", at.c_str(), "tmpfs", 0, "size=4m") == 0; }

bool Mounted::ext4(const std::string& image, int megabytes, int inodes) {
  sparseFile(image, std::int64_t{megabytes} << 20);
  if (run({"/usr/sbin/mkfs.ext4", "-q", "-F", "-N", std::to_string(inodes), image}).status != 0) return false;
  return mounted = run({"/usr/bin/mount", "-o", "loop", image, at}).status == 0;
}

void Mounted::detach() {
  if (mounted && umount2(at.c_str(), MNT_DETACH) == 0) mounted = false;
}

}  // namespace tolvane::test
