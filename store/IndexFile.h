#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/PhotoIndex.h"

namespace tolvane {

// Where the index lives: index.db in the support folder
// "Library/Application Support/Tolvane" under the home folder (the same
// folder name on every system the program runs on). Stateless; any thread.
namespace IndexFile {

std::string folder();
std::string path();  // folder() + "/index.db"

// Creates folder() with any missing folders above it; a folder that is
// already there is success. Raises Failure "Can't create the folder PATH: "
// and the system's reason.
void makeFolder();

// Why no file may be made in `folder` (the system's reason, such as
// "Permission denied" or "Read-only file system"), found by making and
// removing a hidden file there; nothing when one can, or when the folder
// fails for another reason (it is missing, say).
std::optional<std::string> unwritable(const std::string& folder);

// The index as the program opens it, and what the user is to be told of it.
struct Opened {
  enum class Notice {
    none,
    readOnly,  // the file or its folder can't be written, or a newer version made it: only read
    replaced,  // it was damaged: set aside under another name, and a fresh one made
  };
  std::shared_ptr<PhotoIndex> index;
  Notice notice = Notice::none;
  std::string text;  // what happened, in plain words; empty for none
};

// Opens the index at `path` as the program does. An index that can't be
// written (its file or its folder), or that a newer version of the program
// made, is opened only for reading. A damaged one (SQLite finds it
// malformed, or it is shorter than its own header says) is renamed beside
// itself, with the date and time in its new name, never deleted, with its
// journal files; a fresh index is made in its place. A file that is not an
// SQLite file at all is taken for damaged only at the program's own place,
// `path()`; anywhere else it is refused and left as it is. Raises DBError
// (or the Failure of the checks) when no index can be had.
Opened open(const std::string& path);

}  // namespace IndexFile

}  // namespace tolvane
