#include <cstdio>

#include "cli/Commands.h"
#include "cli/Records.h"
#include "cli/Words.h"
#include "cmdline/Arguments.h"
#include "drives/Drives.h"
#include "platform/core/HeadlessPlatform.h"
#include "store/IndexFile.h"

namespace tolvane::cli {

// The drives mounted now merged with the drives the index remembers, in the
// order the window lists them. Without --index, the index in the support
// folder, which is created when missing. The index is opened as the model
// opens it: one that can only be read is listed with a word on stderr (and
// status 1, since what it says may be behind), a damaged one is set aside.
int drives(const std::vector<std::string>& args) {
  const Arguments parsed(args, {}, {"--index"});
  if (!parsed.operands.empty()) throw UsageError("takes no operands");
  try {
    std::string path = parsed.value("--index");
    if (path.empty()) {
      IndexFile::makeFolder();
      path = IndexFile::path();
    }
    const IndexFile::Opened opened = IndexFile::open(path);
    if (const std::optional<Message> notice = Message::notice(opened))
      std::fprintf(stderr, "%s\n", Words::message(*notice).c_str());
    const HeadlessPlatform platform;
    for (const Drive& drive : Drives::merge(Drives::connected(platform), *opened.index)) {
      std::printf("%s\n", driveJson(drive).c_str());
    }
    return opened.notice == IndexFile::Opened::Notice::readOnly ? 1 : 0;
  } catch (const IndexFile::Refused& e) {
    std::fprintf(stderr, "tolvane-cli drives: %s\n", Words::problem(e.problem).c_str());
    return 1;
  } catch (const Failure& e) {
    std::fprintf(stderr, "tolvane-cli drives: %s\n", e.description.c_str());
    return 1;
  }
}

}  // namespace tolvane::cli
