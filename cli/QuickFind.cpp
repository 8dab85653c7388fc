// find --quick: the quick search of the plugged-in local drives, without the
// application model, its reads or Qt, so that it answers as soon as the
// index does.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "cli/Commands.h"
#include "cli/Records.h"
#include "cmdline/Arguments.h"
#include "drives/Drives.h"
#include "drives/Drop.h"
#include "match/RawFinder.h"
#include "platform/core/HeadlessPlatform.h"
#include "store/IndexFile.h"

namespace tolvane::cli {

int quickFind(const std::vector<std::string>& args) {
  const Arguments parsed(args, {"--quick", "--text"}, {"--index", "--drive"});
  if (parsed.operands.empty()) throw UsageError("give at least one picture or folder");
  // A path that is not there is named with the system's reason, as the full
  // find names it; when none is there nothing is searched.
  std::vector<std::string> given;
  bool missing = false;
  for (const std::string& operand : parsed.operands) {
    const std::string path = absolute(operand);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      std::fprintf(stderr, "Can't read %s: %s\n", path.c_str(), std::strerror(errno));
      missing = true;
      continue;
    }
    given.push_back(path);
  }
  if (given.empty()) return 1;
  const Drop::Picked picked = Drop::pick(given);
  if (!picked.unanswered.empty()) {
    std::fprintf(stderr, "%s%s\n", picked.unanswered.c_str(),
                 picked.paths.empty() ? "." : ", so what was dropped from it was left out.");
    if (picked.paths.empty()) return 1;
  }
  if (picked.paths.empty()) {
    std::fprintf(stderr, "%s\n",
                 picked.raws > 0 ? "That's already a raw. Drop the JPEG instead." : "No pictures in there. Drop a JPEG.");
    return 1;
  }
  if (picked.leftOut > 0) std::fprintf(stderr, "%s\n", Drop::leftOutText(picked.leftOut).c_str());

  const std::vector<std::string> named = parsed.values("--drive");
  const std::set<std::string> kept(named.begin(), named.end());
  // Opened as the model opens it, saying what the window would say of it.
  IndexFile::Opened opened;
  try {
    std::string path = parsed.value("--index");
    if (path.empty()) {
      IndexFile::makeFolder();
      path = IndexFile::path();
    }
    opened = IndexFile::open(path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The index wouldn't open: %s\n", e.what());
    return 1;
  }
  if (!opened.text.empty()) std::fprintf(stderr, "%s\n", opened.text.c_str());
  const bool readOnly = opened.notice == IndexFile::Opened::Notice::readOnly;
  try {
    PhotoIndex& index = *opened.index;
    index.keepTo(kept);
    const std::vector<Drive> drives = Drives::merge(Drives::connected(HeadlessPlatform()), index);
    bool unknown = false;
    for (const std::string& id : kept) {
      if (std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.id == id; })) continue;
      std::fprintf(stderr, "No drive has the id %s.\n", id.c_str());
      unknown = true;
    }
    if (unknown) return 1;
    RawFinder finder(index);
    for (const std::string& picture : picked.paths) {
      const Answer answer = finder.find(picture, drives, true);
      std::printf("%s\n", (parsed.flag("--text") ? answerText(picture, true, answer)
                                                  : answerJson(picture, true, answer))
                              .c_str());
    }
    return readOnly || missing ? 1 : 0;
  } catch (const DBError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace tolvane::cli
