#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tolvane::test {

// A platform that lists the volumes and mount sources the test put in it.
// The desktop's calls do nothing. Not thread-safe: tests set it up before
// handing it out.
class ScriptedPlatform : public Platform {
 public:
  std::vector<Volume> mounted;                 // what volumes() lists
  std::map<std::string, std::string> sources;  // mount point -> mount source

  std::vector<Volume> volumes() const override { return mounted; }
  std::optional<std::string> mountSource(const std::string& path) const override {
    auto found = sources.find(path);
    if (found == sources.end()) return std::nullopt;
    return found->second;
  }
  void watchVolumes(std::function<void(const VolumeEvent&)>) override {}
  void reveal(const std::vector<std::string>&) override {}
  void connect(const std::string&, std::function<void(const std::optional<std::string>&)>) override {}
  void openPrivacy() override {}
};

}  // namespace tolvane::test
