#pragma once

#include <optional>
#include <string>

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

}  // namespace IndexFile

}  // namespace tolvane
