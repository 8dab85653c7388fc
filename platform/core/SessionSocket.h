#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tolvane {

// Where the windows of one desktop session of this user find each other: a
// local socket in a folder that only this user may enter, named after the
// session's display, and the checks that keep another user out of it (the
// folder's owner and mode, the socket file's owner, the peer's credentials).
// Stateless; any thread.
namespace SessionSocket {

// The folder, or why there is none to trust.
struct Folder {
  std::string path;  // empty when there is none
  std::string why;   // then: the reason, one sentence
};

// The user's runtime folder, $XDG_RUNTIME_DIR, when it is set and trusted
// (below); otherwise a folder of the user's own, TMPDIR (or /tmp) joined
// with "tolvane-UID", made with mode 0700 when it is missing and used only
// when it is trusted.
Folder folder();

// Why `path` is no folder for this user's sockets: it is not a folder (a
// link to one included), another user owns it, or others may enter or
// write it. None when it is this user's own and only this user's.
std::optional<std::string> untrusted(const std::string& path);

// The session's display as a name: DISPLAY without its screen number
// (":0.0" and ":0" are one display), else WAYLAND_DISPLAY's last component,
// else "none"; characters other than letters, digits, '.', '-' and '_'
// become '_'.
std::string display();

// folder + "/tolvane-" + display(), or none with the reason.
std::optional<std::string> path(std::string& why);

// The user at the other end of the connected local socket `fd`, from the
// kernel's credentials of the peer; none when they cannot be had.
std::optional<uid_t> peer(int fd);

// Why the file at `path` must not be spoken to: it is not a socket, or
// another user owns it. None when it is missing or a socket of this user.
std::optional<std::string> foreignFile(const std::string& path);

}  // namespace SessionSocket

}  // namespace tolvane
