#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tolvane {

// The current user's home folder: $HOME when it is set to an absolute path,
// else the home folder of the user's account entry, else "/". Any thread.
// Inline, so that a program that links nothing of ours (tolvane-cli's
// launcher, through store/IndexPlace.h) can find it too.
inline std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return "/";
}

// The home folder with symbolic links resolved, so that it can be read as
// the folder it is (a folder read through a link is not read at all); the
// home folder as it is when it cannot be resolved.
std::string resolvedHomeFolder();

}  // namespace tolvane
