#include "support/OwnMounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tolvane::test {

bool ownMounts() {
  static const bool own = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                          // Mounts made here must not travel back to the
                          // machine's namespace through shared propagation.
                          mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own;
}

}  // namespace tolvane::test
