/*
 * Turns a failed open of a drive's folder into facts the front ends can word. `refused` sorts the
 * errno into a kind and, for a permission refusal, looks up mode, owner and group; `permissions`
 * and `code` then render the stored values as text.
 */
#include "drives/Trouble.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tolvane {

namespace {

std::string ownerName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  // An id with no entry also returns 0 but leaves `found` null, so both are tested. `pw_name`
  // points into `buffer`, hence the copy into the returned string.
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return entry.pw_name;
  return std::to_string(uid);
}

std::string groupName(gid_t gid) {
  std::vector<char> buffer(16384);
  group entry;
  group* found = nullptr;
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return entry.gr_name;
  return std::to_string(gid);
}

}  // namespace

const char* Trouble::code() const {
  switch (kind) {
    case Kind::blocked:
      return "blocked";
    case Kind::shut:
      return "shut";
    case Kind::stopped:
      return "stopped";
    case Kind::index:
      return "index";
    case Kind::disconnected:
      return "disconnected";
    case Kind::silent:
      return "silent";
  }
  return "index";
}

std::string Trouble::Access::permissions() const {
  std::string out = S_ISDIR(mode) ? "d" : S_ISLNK(mode) ? "l" : "-";
  const char* letters = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) out += (mode & (0400u >> bit)) ? letters[bit] : '-';
  // Special bits overwrite the execute letter, in capitals when execute is off: a folder of mode
  // 02750 gives "drwxr-s---", 02740 "drwxr-S---".
  if (mode & S_ISUID) out[3] = (mode & S_IXUSR) ? 's' : 'S';
  if (mode & S_ISGID) out[6] = (mode & S_IXGRP) ? 's' : 'S';
  if (mode & S_ISVTX) out[9] = (mode & S_IXOTH) ? 't' : 'T';
  return out;
}

Trouble Trouble::refused(const std::string& path, int error) {
  Trouble trouble{error == EACCES || error == EPERM ? Kind::blocked : Kind::shut, error, path, {}, {}, {}};
  struct stat st;
  // `stat` needs no read permission on the folder itself, so it can succeed where opening failed;
  // if it fails too, `access` stays empty.
  if (trouble.kind == Kind::blocked && stat(path.c_str(), &st) == 0)
    trouble.access = Access{static_cast<std::uint32_t>(st.st_mode), ownerName(st.st_uid), groupName(st.st_gid)};
  return trouble;
}

}  // namespace tolvane
