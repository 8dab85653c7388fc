#pragma once

#include <string>
#include <vector>

namespace tolvane {

// Shows files selected in the desktop's file manager: the
// org.freedesktop.FileManager1 ShowItems call on the session bus, or, when no
// file manager answers it, each containing folder opened with the desktop's
// default application for folders. Paths are passed as file URIs made from
// their bytes, never through a shell. Blocks until the file manager has
// answered (at most a few seconds), so callers run it off their main thread.
// Failures are silent: there is nobody to tell.
namespace FileManager {

void show(const std::vector<std::string>& paths);

}  // namespace FileManager

}  // namespace tolvane
