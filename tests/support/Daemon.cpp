/*
 * Starts a helper program with posix_spawn and controls it through signals to its process group.
 * The leader's pid doubles as the group's number and as the sign that a program is held: it is -1
 * before a start and once the program has been reaped. `running` does the reaping and records the
 * exit status, and `wait` and the gentler form of `stop` poll it through `waitFor`.
 */
#include "support/Daemon.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/Run.h"

namespace tolvane::test {

bool Daemon::start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
                   const std::string& err) {
  // One object holds one program, so an earlier one is killed before its pid is overwritten.
  stop();
  CStrings envp(environmentWith(env));
  // Should this process die without its destructors (a crash, a test
  // runner's kill), the program dies with it rather than serve on.
  std::vector<std::string> args = argv;
  if (access("/usr/bin/setpriv", X_OK) == 0)
    args.insert(args.begin(), {"/usr/bin/setpriv", "--pdeathsig", "KILL", "--"});
  CStrings argp(std::move(args));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered after the child itself, which is what makes kill(-pid)
  // reach it and its children.
  posix_spawnattr_setpgroup(&attributes, 0);
  const int spawned = posix_spawn(&pid, argp.data()[0], &actions, &attributes, argp.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) pid = -1;
  status = -1;
  return pid > 0;
}

void Daemon::stop(int signal) {
  // With pid at -1, the negated number below would be 1 and the signal would go to process 1.
  if (pid <= 0) return;
  ::kill(-pid, SIGCONT);  // a paused group takes no other signal but SIGKILL
  ::kill(-pid, signal);
  if (signal == SIGKILL) {
    waitpid(pid, nullptr, 0);
    pid = -1;
  } else if (wait(10) == -1 && running()) {
    // `wait` also returns -1 for a program that a signal ended, so `running` is asked too before
    // resorting to SIGKILL.
    stop(SIGKILL);
  }
}

void Daemon::pause() {
  if (pid > 0) ::kill(-pid, SIGSTOP);
}

void Daemon::resume() {
  if (pid > 0) ::kill(-pid, SIGCONT);
}

bool Daemon::running() {
  if (pid <= 0) return false;
  siginfo_t info{};
  // WNOWAIT leaves the exited leader unreaped, so its number cannot be reused before the group is
  // killed.
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid) return true;
  // The rest of the group goes with it, while the unreaped leader still holds
  // the group's number.
  ::kill(-pid, SIGKILL);
  int got = 0;
  waitpid(pid, &got, 0);
  status = WIFEXITED(got) ? WEXITSTATUS(got) : -1;
  pid = -1;
  return false;
}

int Daemon::wait(double seconds) {
  if (!waitFor(seconds, [this] { return !running(); })) return -1;
  return status;
}

bool waitFor(double seconds, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Checked before the clock, so even a limit of zero seconds tests the condition once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tolvane::test
