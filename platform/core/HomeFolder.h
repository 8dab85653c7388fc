#pragma once

#include <string>

namespace tolvane {

// The current user's home folder: $HOME when it is set to an absolute path,
// else the home folder of the user's account entry, else "/". Any thread.
std::string homeFolder();

}  // namespace tolvane
