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

// The index a program works on: the one at `path`, or the one at path(),
// its folder made first. An index in a folder that cannot be written is
// opened read-only, and `readOnly` says why. Raises DBError or Failure.
struct Opened {
  std::shared_ptr<PhotoIndex> index;
  std::optional<std::string> readOnly;  // "the folder F can't be written (reason)"
};
Opened open(const std::optional<std::string>& path);

}  // namespace IndexFile

}  // namespace tolvane
