#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ThreadSafety.h"
#include "store/FileRow.h"

namespace tolvane {

// What the lookups remember of the folders their answers lie in: the drive
// and path each folder id names, and whether that drive is searched, so that
// a lookup reads only file rows instead of joining every one with its folder
// and drive. Everything remembered holds for one version of the file (the
// data version SQLite reports while a statement runs, which any change by
// any connection moves on): asking with another version forgets it all, since
// a folder id may have been removed and given to another folder since.
// Any thread; callers never hold the index's Database lock while calling.
class FolderNames {
 public:
  struct Folder {
    std::string vol;
    std::string path;
    bool searched = false;  // false too for a folder or drive no longer there
  };

  // A file row as read without its folder, and the id of that folder.
  struct Unplaced {
    FileRow row;
    std::int64_t dir = 0;
  };

  // Gives each row the drive and path of its folder as of `version` and
  // returns the rows in searched folders, in order. When a folder is not
  // remembered, returns nothing and lists the ids to look up in `unknown`.
  std::optional<std::vector<FileRow>> place(std::uint32_t version, std::vector<Unplaced>& rows,
                                            std::vector<std::int64_t>& unknown);
  // Remembers `folder` as of `version`.
  void keep(std::uint32_t version, std::int64_t id, Folder folder);

 private:
  void settle(std::uint32_t version) REQUIRES(lock);

  Mutex lock;
  std::uint32_t held GUARDED_BY(lock) = 0;  // the version `folders` holds for
  std::unordered_map<std::int64_t, Folder> folders GUARDED_BY(lock);
};

}  // namespace tolvane
