#include "base/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tolvane {

std::string homeFolder() {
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

std::string resolvedHomeFolder() {
  const std::string home = homeFolder();
  std::unique_ptr<char, decltype(&free)> real(realpath(home.c_str(), nullptr), &free);
  return real ? std::string(real.get()) : home;
}

}  // namespace tolvane
