/*
 * Makes Volume values for tests without mounting anything: each function creates a plain folder at
 * the path and describes it as a mounted drive or share; fields not set keep Volume's defaults.
 */
#include "support/Volumes.h"

#include <filesystem>

namespace tolvane::test {

Volume localVolume(const std::string& path, const std::string& uuid) {
  std::filesystem::create_directories(path);
  Volume v;
  v.path = path;
  v.uuid = uuid;
  v.name = uuid;
  v.local = true;
  v.browsable = true;
  v.rootFileSystem = false;
  v.capacity = 1'000'000'000;
  return v;
}

Volume shareVolume(const std::string& path, const std::string& name) {
  std::filesystem::create_directories(path);
  Volume v;
  v.path = path;
  v.name = name;
  v.local = false;
  v.remountUrl = "smb://nas/" + name;
  return v;
}

}  // namespace tolvane::test
