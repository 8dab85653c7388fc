#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/Database.h"

namespace tolvane {

// Why a drive could not be read, as facts: what kind of trouble, and the few
// numbers and names it needs. The front ends put it in words (ui/Words,
// cli/Words); nothing here is meant to be read by the user. To add a kind:
// add it at the end of `Kind` with its code, say which fields it fills, and
// give it words in both front ends. Plain value; any thread.
struct Trouble {
  enum class Kind {
    blocked,       // the system refused to open the top folder: `error`, `path`, `access`
    shut,          // the top folder would not open for another reason: `error`, `path`
    stopped,       // the top folder opens, but the drive stopped answering part way: `path`
    index,         // the index failed while the drive was read: `cause`, and `detail`, its description
    disconnected,  // the drive went away part way through the read
    silent,        // the share at `path` stopped answering during the read
  };

  // Who may open a folder, as its status says: its permission bits, and
  // the names (or the numbers, when they have none) of its owner and group.
  struct Access {
    std::uint32_t mode = 0;
    std::string owner;
    std::string group;
    // The permission bits as `ls -l` writes them: "drwxr-x---".
    std::string permissions() const;
    bool operator==(const Access&) const = default;
  };

  Kind kind = Kind::index;
  int error = 0;  // the system's errno
  std::string path;
  std::string detail;
  std::optional<Access> access;
  DBError::Cause cause = DBError::Cause::other;  // for `index`

  // The kind's stable code, its name as written above ("blocked",
  // "shut"...). Scripts rely on these; never change one.
  const char* code() const;

  // The folder `path` could not be opened with `error`: `blocked` (with
  // who may open it, when its status can be read) for EACCES and EPERM,
  // `shut` otherwise.
  static Trouble refused(const std::string& path, int error);
  static Trouble failedIndex(std::string detail, DBError::Cause cause = DBError::Cause::other) {
    return Trouble{Kind::index, 0, {}, std::move(detail), {}, cause};
  }

  bool operator==(const Trouble&) const = default;
};

}  // namespace tolvane
