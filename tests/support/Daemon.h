#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tolvane::test {

// A program running in the background in a process group of its own, so that
// it and everything it starts end together: killed with the whole group, and
// waited for, when the object goes (or on `stop`), however the test ends; and
// killed when the thread that started it ends, should this process die
// without its destructors. Use from the thread that started it.
class Daemon {
 public:
  Daemon() = default;
  ~Daemon() { stop(); }
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  // Starts `argv` (argv[0] an absolute path, no shell) with `env` added to
  // the environment, stdin from /dev/null, stdout to the file `out` and
  // stderr to `err` (both appended to). False when it could not be started.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
             const std::string& err);
  // Sends `signal` to the whole group; for SIGKILL (and for any signal that
  // ends it) waits for the program.
  void stop(int signal = 9);
  // Stops the group where it stands (SIGSTOP) and lets it go on (SIGCONT):
  // a server that no longer answers, and one that answers again.
  void pause();
  void resume();
  // Its process id while it runs, else -1.
  pid_t id() const { return pid; }
  // Whether the program has not exited yet; reaps it when it has.
  bool running();
  // Waits at most `seconds` for the program to exit; its exit status, or -1
  // when it did not exit normally or in time.
  int wait(double seconds);

 private:
  pid_t pid = -1;
  int status = -1;
};

// Waits at most `seconds` for `done` to hold, checking every 20 ms.
bool waitFor(double seconds, const std::function<bool()>& done);

}  // namespace tolvane::test
