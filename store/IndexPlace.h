#pragma once

#include <cstdlib>
#include <string>

#include "base/HomeFolder.h"

// Where the index lives: index.db in the program's data folder. On Linux that
// is "Tolvane" in $XDG_DATA_HOME, or in ~/.local/share when XDG_DATA_HOME is
// unset, empty or not an absolute path (the XDG Base Directory rules, and
// what Qt's AppDataLocation gives this program); on a Mac it is
// "Library/Application Support/Tolvane" under the home folder, where every
// system kept it before. Inline and plain, so that tolvane-cli's launcher
// names it in --help without linking the index. Stateless; any thread.
namespace tolvane::IndexFile {

namespace place {

inline std::string home() {
  std::string folder = homeFolder();
  if (folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace place

// "Library/Application Support/Tolvane" under the home folder.
inline std::string oldFolder() { return place::home() + "/Library/Application Support/Tolvane"; }

inline std::string folder() {
#ifdef __APPLE__
  return oldFolder();
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') {
    std::string folder = data;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return (folder == "/" ? "" : folder) + "/Tolvane";
  }
  return place::home() + "/.local/share/Tolvane";
#endif
}

inline std::string path() { return folder() + "/index.db"; }

}  // namespace tolvane::IndexFile
