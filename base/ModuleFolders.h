#pragma once

#include <unistd.h>

#include <string>
#include <vector>

namespace tolvane {

// The folders that may hold the modules Tolvane loads when it first needs
// them (tolvane-cli's commands, the picture libraries): lib/tolvane beside the
// running program (the build folder, whose tests and benchmarks sit one
// folder below it) and above it (an installed program in bin/). Each ends in
// "/". Inline, so that a program that links nothing of ours (tolvane-cli's
// launcher) finds them the same way. Any thread.
inline std::vector<std::string> moduleFolders() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  std::string folder = ".";
  if (length > 0) {
    path.resize(static_cast<std::size_t>(length));
    folder = path.substr(0, path.rfind('/'));
  }
  return {folder + "/lib/tolvane/", folder + "/../lib/tolvane/"};
}

}  // namespace tolvane
