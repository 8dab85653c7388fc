#pragma once

#include <sys/types.h>

#include <string>

namespace tolvane::test {

// The desktop a test of the desktop platform talks to, made before anything
// reads the environment: a session bus of its own (dbus-daemon), and XDG
// folders in which the default application for folders is this test program
// itself, run as `PROGRAM --opened FILE URI...`, which appends the URIs to
// FILE. Stops the bus when it goes.
class DesktopSession {
 public:
  explicit DesktopSession(const std::string& program);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  static DesktopSession* current;  // the session of this test run

  std::string folder;  // everything the session made, removed at the end
  std::string bus;     // the bus's address; empty when there is no dbus-daemon
  std::string opened;  // where the folder application records what it opened

 private:
  pid_t daemon = -1;
};

}  // namespace tolvane::test
