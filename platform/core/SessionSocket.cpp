#include "platform/core/SessionSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tolvane::SessionSocket {

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ownerText(uid_t uid) { return "belongs to user " + std::to_string(uid); }

}  // namespace

std::optional<std::string> untrusted(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "can't be looked at (" + std::string(std::strerror(errno)) + ")";
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != getuid()) return ownerText(st.st_uid);
  if (st.st_mode & (S_IRWXG | S_IRWXO)) return "may be entered by others";
  return std::nullopt;
}

Folder folder() {
  const std::string runtime = variable("XDG_RUNTIME_DIR");
  if (runtime.starts_with("/") && !untrusted(runtime)) return {runtime, ""};
  std::string base = variable("TMPDIR");
  if (!base.starts_with("/")) base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string own = (base == "/" ? "" : base) + "/tolvane-" + std::to_string(getuid());
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
    return {"", "Can't make the folder " + own + ": " + std::strerror(errno)};
  if (auto why = untrusted(own)) return {"", "The folder " + own + " " + *why};
  return {own, ""};
}

std::string display() {
  std::string name = variable("DISPLAY");
  if (!name.empty()) {
    // ":0.0" is screen 0 of display ":0".
    const std::size_t colon = name.rfind(':');
    const std::size_t dot = name.rfind('.');
    if (colon != std::string::npos && dot != std::string::npos && dot > colon + 1 && dot + 1 < name.size() &&
        name.find_first_not_of("0123456789", dot + 1) == std::string::npos)
      name.resize(dot);
  } else {
    name = variable("WAYLAND_DISPLAY");
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  }
  if (name.empty()) return "none";
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_' || c == ':';
    if (!plain) c = '_';
  }
  return name;
}

std::optional<std::string> path(std::string& why) {
  const Folder place = folder();
  if (place.path.empty()) {
    why = place.why;
    return std::nullopt;
  }
  const std::string socket = place.path + "/tolvane-" + display();
  if (socket.size() >= sizeof(sockaddr_un::sun_path)) {
    why = "The socket's path " + socket + " is too long for a local socket";
    return std::nullopt;
  }
  return socket;
}

std::optional<uid_t> peer(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
    return std::nullopt;
  return credentials.uid;
}

std::optional<std::string> foreignFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISSOCK(st.st_mode)) return path + " is not a socket";
  if (st.st_uid != getuid()) return path + " " + ownerText(st.st_uid);
  return std::nullopt;
}

}  // namespace tolvane::SessionSocket
