/*
 * Starts programs with posix_spawn and gathers their output and how they ended. Running gives the
 * child a pipe each for stdout and stderr; wait drains both, then reaps the child and keeps the
 * result, and run does it all in one call. Pipes are read only in wait, so a child that fills one
 * stalls until then. quietly shares spawn but needs no pipes, as its output goes to /dev/null.
 */
#include "support/Run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>

extern char** environ;

namespace tolvane::test {

std::vector<std::string> environmentWith(const std::vector<std::string>& env) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    vars[entry.substr(0, entry.find('='))] = entry;
  }
  // The key is the text before the first '=', so the later entry wins: HOME=/tmp/t in `env`
  // replaces an inherited HOME=/root.
  for (const std::string& entry : env) vars[entry.substr(0, entry.find('='))] = entry;
  // A test's own home takes the program's data folder with it, whatever the
  // environment the tests run in says.
  const auto given = [&](const char* name) {
    return std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(name); });
  };
  if (given("HOME=") && !given("XDG_DATA_HOME=")) vars.erase("XDG_DATA_HOME");
  std::vector<std::string> out;
  for (auto& [name, entry] : vars) out.push_back(std::move(entry));
  return out;
}

namespace {

// Starts `argv` (no shell; argv[0] looked up on PATH when `onPath`) with
// `env` added to the environment, stdin from the file `input`, and stdout and
// stderr on the descriptors `out` and `err`, or thrown away where they are
// -1; 0, or the error number of a start that failed.
int spawn(pid_t* pid, const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const std::string& input, int out, int err, bool onPath = false) {
  CStrings envp(environmentWith(env));
  CStrings argp(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  // dup2 leaves close-on-exec off on the copy, so the child keeps descriptors 1 and 2 while the
  // O_CLOEXEC pipe ends close at exec.
  auto output = [&actions](int from, int to) {
    if (from < 0) posix_spawn_file_actions_addopen(&actions, to, "/dev/null", O_WRONLY, 0);
    else posix_spawn_file_actions_adddup2(&actions, from, to);
  };
  output(out, 1);
  output(err, 2);
  const int spawned =
      (onPath ? posix_spawnp : posix_spawn)(pid, argp.data()[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

}  // namespace

Running::Running(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& input) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }

  pid_t pid;
  const int spawned = spawn(&pid, argv, env, input, out[1], err[1]);
  // While this process holds a write end, reads in wait would never reach end of file.
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    ran_.err = std::string("spawn failed: ") + std::strerror(spawned);
    return;
  }
  pid_ = pid;
  out_ = out[0];
  err_ = err[0];
}

Running::~Running() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    wait();
  }
}

void Running::signal(int number) {
  // The check matters: kill with -1 would signal every process it may.
  if (pid_ > 0) kill(pid_, number);
}

Ran Running::wait() {
  // Already collected, or never started: the kept result, with a failed spawn's reason in `err`.
  if (pid_ <= 0) return ran_;
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  std::string* sinks[2] = {&ran_.out, &ran_.err};
  int open = 2;
  char buffer[65536];
  // Both pipes are polled together, since a child blocked on a full stderr would never finish
  // stdout.
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe goes on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // exit(3) gives status 3 and signal 0; death by SIGKILL gives -1 and 9.
  ran_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return ran_;
}

Ran run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& input) {
  return Running(argv, env, input).wait();
}

int quietly(const std::vector<std::string>& argv) {
  pid_t pid;
  if (spawn(&pid, argv, {}, "/dev/null", -1, -1, true) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // "a\n\nb\n" gives "a", "" and "b": a closing line break adds no empty line.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace tolvane::test
