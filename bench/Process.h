#pragma once

// Reading this process's memory, for the benchmarks that measure its peak,
// and starting other programs and timing them. Any thread.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Run.h"

namespace tolvane::bench {

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when missing.
inline long statusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return 0;
}

// Starts the peak of the resident set again from what is resident now.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Starts `argv` with `env` (NAME=VALUE) replacing or adding entries of this
// process's environment, its output going to the file `out` (thrown away
// unless given) and with `quiet` its errors thrown away too; -1 when it
// cannot start. It runs in a process group of its own, so that whatever it
// starts can be ended with it.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool quiet = false,
                   const std::string& out = "/dev/null") {
  test::CStrings args(argv), envp(test::environmentWith(env));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, args.data()[0], &actions, &attributes, args.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// How a program that `finish` waited for ended.
struct Finished {
  int status = -1;       // its exit status; -1 when it was killed or did not exit normally
  bool timedOut = false;  // it ran past its time and was killed with its group
  double seconds = 0;    // from `start` to its end
  long peakKiB = 0;      // its largest resident set (the kernel's ru_maxrss)
};

// Waits for `pid`, started at `start`, for at most `seconds`, then kills its
// group. `stop` is asked every millisecond; when it says so the group is
// killed too.
inline Finished finish(pid_t pid, std::chrono::steady_clock::time_point start, double seconds,
                       const std::function<bool()>& stop = [] { return false; }) {
  Finished ended;
  const auto deadline = start + std::chrono::duration<double>(seconds);
  const timespec millisecond{0, 1'000'000};
  for (;;) {
    int status = 0;
    struct rusage usage {};
    const pid_t got = wait4(pid, &status, WNOHANG, &usage);
    if (got == pid || got < 0) {
      ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ended.peakKiB = usage.ru_maxrss;
      if (got == pid && WIFEXITED(status)) ended.status = WEXITSTATUS(status);
      return ended;
    }
    const bool late = std::chrono::steady_clock::now() > deadline;
    if (late || stop()) {
      ended.timedOut = late;
      kill(-pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      return ended;
    }
    nanosleep(&millisecond, nullptr);
  }
}

}  // namespace tolvane::bench
