/*
 * Forks children that drop from root to nobody and use a local socket, while the parent stays root
 * and hears from them through pipes. The listening child reports once it can take connections,
 * then relays what each one sends; the sending child relays the reply it got and ends. The parent
 * closes its own write ends after the fork, since a reader sees the end of a pipe only when no
 * writer is left.
 */
#include "support/NobodySocket.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace tolvane::test {

namespace {

constexpr uid_t nobody = 65534;

// In a child: becomes nobody (group nogroup), for good.
bool becomeNobody() { return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0; }

sockaddr_un address(const std::string& path) {
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
  return at;
}

// Reads what `fd` holds until its other end closes or `ms` pass with nothing.
std::string drain(int fd, int ms) {
  std::string out;
  char buffer[4096];
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, ms) <= 0) break;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

void writeAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

NobodyListener::NobodyListener(const std::string& path) {
  if (geteuid() != 0) return;
  int relay[2], ready[2];
  if (pipe2(relay, O_CLOEXEC) != 0) return;
  if (pipe2(ready, O_CLOEXEC) != 0) {
    close(relay[0]);
    close(relay[1]);
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(relay[0]);
    close(ready[0]);
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un at = address(path);
    // bind makes the socket file, after the change of user, so the file belongs to nobody and the
    // folder's permissions apply.
    if (!becomeNobody() || listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        listen(listening, 8) != 0)
      _exit(1);
    writeAll(ready[1], "r");
    close(ready[1]);
    for (;;) {
      const int taken = accept(listening, nullptr, nullptr);
      if (taken < 0) continue;
      // What a connection sent reaches the pipe once the sender closes or stays silent for two
      // seconds; until then received() does not see it, and the next connection waits in the
      // backlog.
      writeAll(relay[1], drain(taken, 2000));
      close(taken);
    }
  }
  close(relay[1]);
  close(ready[1]);
  // The child closes its end right after the "r", so this returns then and not after five seconds.
  // A child that failed closes it by exiting, which gives an empty string.
  const bool listening = child > 0 && drain(ready[0], 5000) == "r";
  close(ready[0]);
  if (!listening) {
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    close(relay[0]);
    return;
  }
  pid_ = child;
  from_ = relay[0];
}

NobodyListener::~NobodyListener() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (from_ >= 0) close(from_);
}

std::string NobodyListener::received() {
  // Takes what the pipe holds now, without waiting, and adds it to what earlier calls took.
  if (from_ >= 0) received_ += drain(from_, 0);
  return received_;
}

std::optional<std::string> sendAsNobody(const std::string& path, const std::string& bytes) {
  if (geteuid() != 0) return std::nullopt;
  int relay[2];
  if (pipe2(relay, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(relay[0]);
    const int connected = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un at = address(path);
    if (!becomeNobody() || connected < 0 || connect(connected, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)
      _exit(1);
    writeAll(connected, bytes);
    writeAll(relay[1], drain(connected, 2000));
    _exit(0);
  }
  close(relay[1]);
  if (child < 0) {
    close(relay[0]);
    return std::nullopt;
  }
  // Read before waitpid: a child whose reply is larger than the pipe holds blocks in its write
  // until somebody reads.
  std::string back = drain(relay[0], 10000);
  close(relay[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return back;
}

}  // namespace tolvane::test
