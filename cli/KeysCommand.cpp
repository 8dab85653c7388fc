#include <cstdio>

#include "base/FrameKey.h"
#include "cli/Commands.h"
#include "cmdline/Arguments.h"
#include "cmdline/Json.h"

namespace tolvane::cli {

// For each file name: its split, the parse of its stem and the stem's day.
int keys(const std::vector<std::string>& args) {
  const Arguments parsed(args, {});
  if (parsed.operands.empty()) throw UsageError("give at least one file name");
  for (const std::string& name : parsed.operands) {
    const FrameKey::Split split = FrameKey::split(name);
    const FrameKey::Parsed stem = FrameKey::parse(split.stem);
    Json::Object line;
    line.add("name", name)
        .add("stem", split.stem)
        .add("ext", split.ext)
        .add("keys", stem.keys)
        .add("best", stem.best)
        .add("bare", stem.bare)
        .add("day", FrameKey::day(split.stem));
    std::printf("%s\n", line.str().c_str());
  }
  return 0;
}

}  // namespace tolvane::cli
