#pragma once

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

}  // namespace IndexFile

}  // namespace tolvane
