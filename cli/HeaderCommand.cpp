#include <cstdio>

#include "capture/PhotoHeader.h"
#include "cli/Commands.h"
#include "cli/Records.h"
#include "cmdline/Arguments.h"
#include "cmdline/Json.h"

namespace tolvane::cli {

// For each file: the capture facts of its header, or null when it has none.
int header(const std::vector<std::string>& args) {
  const Arguments parsed(args, {});
  if (parsed.operands.empty()) throw UsageError("give at least one file");
  for (const std::string& path : parsed.operands) {
    Json::Object line;
    line.add("path", path);
    if (const auto shot = PhotoHeader::read(path)) {
      line.raw("shot", shotJson(*shot));
    } else {
      line.null("shot");
    }
    std::printf("%s\n", line.str().c_str());
  }
  return 0;
}

}  // namespace tolvane::cli
