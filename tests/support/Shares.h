#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/Daemon.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane::test {

// Real network shares on this machine for the tests, each server on a port
// of its own on 127.0.0.1 only, with every file it needs (configuration,
// keys, logs, state) in a temporary folder of its own. Each says in `skip`
// why it could not be set up (a program missing, not root); a test then
// skips. Everything started is stopped, and everything mounted unmounted,
// when the object goes, however the test ends. Use from one thread.

// The absolute path of an installed program, or "" when there is none.
std::string program(const std::string& name);

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int freePort();

// `run` ended after `seconds` (SIGTERM, then SIGKILL 5 seconds later), so
// that a program stuck on a share cannot hang the test; it then exits 124.
Ran runWithin(double seconds, std::vector<std::string> argv, const std::vector<std::string>& env = {},
              const std::string& input = "/dev/null");

// Samba's smbd serving two shares of folders in `served`: "photos", open to
// guests, and "private", only for the user `user` with `password`.
class SambaServer {
 public:
  SambaServer();
  ~SambaServer() { stop(); }

  std::string skip;
  int port = 0;
  const std::string user = "alice";
  const std::string password = "Hush-4711-secret";
  std::string photos;   // the folder of the guest share
  std::string secrets;  // the folder of the password share

  // smb://127.0.0.1:PORT/SHARE, with `who` ("alice" or "alice:secret") before the host.
  std::string url(const std::string& share, const std::string& who = "") const;
  // Ends smbd and every connection it serves at once: a server that is gone.
  void stop() { server.stop(); }

 private:
  TempDir folder;
  Daemon server;
};

// OpenSSH's sshd for root with a key of its own, for SSHFS.
class SshServer {
 public:
  SshServer();
  ~SshServer() { server.stop(); }

  std::string skip;
  int port = 0;
  std::string key;  // the client's private key

 private:
  TempDir folder;
  Daemon server;
};

// `remote` on an SshServer mounted at `at` with sshfs, as root@127.0.0.1,
// through `port` when given (a Relay in front of the server).
class SshfsMount {
 public:
  SshfsMount(const SshServer& server, const std::string& remote, const std::string& at, int port = 0);
  ~SshfsMount();

  std::string skip;
  const std::string at;
  // The share stops answering, and answers again: its client is stopped
  // where it stands and let go on.
  void pause() { client.pause(); }
  void resume() { client.resume(); }

 private:
  TempDir logs;
  Daemon client;
  bool mounted = false;
};

// A desktop session as GNOME's file manager has it, private to the test: a
// session bus of its own, GVfs started on it (D-Bus activation), and GVfs's
// FUSE folder under a runtime folder of its own. Shares are mounted with
// `gio mount` as a user would, and appear in the FUSE folder as on a
// desktop. When it goes, every share is unmounted, the bus and every program
// that was started on it are ended, and the FUSE folder is unmounted.
class GvfsDesktop {
 public:
  GvfsDesktop();
  ~GvfsDesktop();
  GvfsDesktop(const GvfsDesktop&) = delete;
  GvfsDesktop& operator=(const GvfsDesktop&) = delete;

  std::string skip;

  // What a program of this session needs in its environment.
  std::vector<std::string> env() const;
  // Where GVfs mounts its FUSE folder.
  std::string fuse() const { return runtime + "/gvfs"; }

  // Mounts `url` as a guest (`answers` empty) or answering gio's questions
  // with `answers` (one per line: domain, password). The share's folder in
  // the FUSE folder, or none with the reason in `error`.
  std::optional<std::string> mount(const std::string& url, const std::string& answers = "",
                                   std::string* error = nullptr);
  // Unmounts `url` and waits until its folder has left the FUSE folder.
  bool unmount(const std::string& url);

 private:
  // The share's folder in the FUSE folder, or "" while it has none; none
  // when the FUSE folder could not be listed, which tells neither.
  std::optional<std::string> shareFolder(const std::string& url) const;

  TempDir folder;
  std::string runtime;
  std::string bus;
  Daemon daemon;
  std::vector<std::string> mounted;
};

}  // namespace tolvane::test
