#pragma once

#include <optional>
#include <string>

namespace tolvane {

// Where the index lives: index.db in the program's data folder. On Linux that
// is "Tolvane" in $XDG_DATA_HOME, or in ~/.local/share when XDG_DATA_HOME is
// unset, empty or not an absolute path (the XDG Base Directory rules, and
// what Qt's AppDataLocation gives this program); on a Mac it is
// "Library/Application Support/Tolvane" under the home folder, where every
// system kept it before. Stateless; any thread.
namespace IndexFile {

std::string folder();
std::string path();  // folder() + "/index.db"
// "Library/Application Support/Tolvane" under the home folder.
std::string oldFolder();

// Creates folder() with any missing folders above it; a folder that is
// already there is success. When folder() holds no index but oldFolder()
// does, moves it there with its "-wal" and "-shm" files (the journal first,
// the index last, so that a move cut short is finished by the next one), and
// removes the old folders the move left empty. Never makes oldFolder().
// Raises Failure "Can't create the folder PATH: " or "Can't move the index
// from OLD to NEW: " and the system's reason.
void makeFolder();

// Why no file may be made in `folder` (the system's reason, such as
// "Permission denied" or "Read-only file system"), found by making and
// removing a hidden file there; nothing when one can, or when the folder
// fails for another reason (it is missing, say).
std::optional<std::string> unwritable(const std::string& folder);

}  // namespace IndexFile

}  // namespace tolvane
