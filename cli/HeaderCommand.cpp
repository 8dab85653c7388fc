#include <cstdio>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "headers/PhotoHeader.h"

namespace tolvane::cli {

// For each file: the capture facts of its header, or null when it has none.
int header(const std::vector<std::string>& args) {
  const Arguments parsed(args, {});
  if (parsed.operands.empty()) throw UsageError("give at least one file");
  for (const std::string& path : parsed.operands) {
    Json::Object line;
    line.add("path", path);
    if (const auto shot = PhotoHeader::read(path)) {
      Json::Object facts;
      facts.add("captured", shot->captured)
          .add("subsec", shot->subsec)
          .add("make", shot->make)
          .add("model", shot->model)
          .add("software", shot->software)
          .add("rawName", shot->rawName);
      line.raw("shot", facts.str());
    } else {
      line.null("shot");
    }
    std::printf("%s\n", line.str().c_str());
  }
  return 0;
}

}  // namespace tolvane::cli
