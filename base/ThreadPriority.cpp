#include "base/ThreadPriority.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tolvane {

namespace {

// The kernel's ioprio values (linux/ioprio.h): the class in the top bits.
constexpr int ioprioWhoProcess = 1;
constexpr int ioprioClassIdle = 3;
constexpr int ioprioClassShift = 13;

}  // namespace

void ThreadPriority::background() {
  const pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
  sched_param param{};
  sched_setscheduler(thread, SCHED_IDLE, &param);
  syscall(SYS_ioprio_set, ioprioWhoProcess, thread, ioprioClassIdle << ioprioClassShift);
}

bool ThreadPriority::inBackground() { return sched_getscheduler(0) == SCHED_IDLE; }

}  // namespace tolvane
