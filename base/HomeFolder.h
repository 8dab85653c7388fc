#pragma once

#include <string>

namespace tolvane {

// The current user's home folder: $HOME when it is set to an absolute path,
// else the home folder of the user's account entry, else "/". Any thread.
std::string homeFolder();

// The home folder with symbolic links resolved, so that it can be read as
// the folder it is (a folder read through a link is not read at all); the
// home folder as it is when it cannot be resolved.
std::string resolvedHomeFolder();

}  // namespace tolvane
