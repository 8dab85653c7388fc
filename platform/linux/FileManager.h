#pragma once

#include <string>
#include <vector>

namespace tolvane {

// Shows files selected in the desktop's file manager: the
// org.freedesktop.FileManager1 ShowItems call on the session bus; when no
// file manager answers it, a file manager that selects files given on its
// command line (Nautilus, Dolphin, Nemo, Caja, Thunar; the one that opens
// folders here first); and only then each containing folder opened with the
// desktop's application for folders, unless that is Tolvane itself. Paths
// are passed as file URIs made from their bytes, or as the bytes themselves
// to a command, never through a shell. Blocks until the file manager has
// answered (at most a few seconds), so callers run it off their main thread.
// Failures are silent: there is nobody to tell.
namespace FileManager {

void show(const std::vector<std::string>& paths);

}  // namespace FileManager

}  // namespace tolvane
