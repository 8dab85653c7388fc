// find --quick: the quick search of the plugged-in local drives, without the
// application model, its reads or Qt. It opens the index itself rather than
// going through the model because of what starting costs: loading Qt and
// building the model (its pools, mailbox, mount watch and drive discovery)
// takes longer than the whole quick find, which a script calls once per
// picture and which answers from the index in a few milliseconds
// (bench/startup_bench). No model runs in this process, so this is the one
// PhotoIndex on the file here; every other search of tolvane-cli goes
// through the model's.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "cli/Commands.h"
#include "cli/Records.h"
#include "cli/Words.h"
#include "cmdline/Arguments.h"
#include "drives/Drives.h"
#include "drives/Drop.h"
#include "match/RawFinder.h"
#include "platform/core/HeadlessPlatform.h"
#include "store/IndexFile.h"

namespace tolvane::cli {

namespace {

// A message as the model would give it, said on stderr.
void say(const Message& message) { std::fprintf(stderr, "%s\n", Words::message(message).c_str()); }

}  // namespace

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
      Message unreadable = Message::failure(Message::Kind::cannotRead, std::strerror(errno));
      unreadable.path = path;
      say(unreadable);
      missing = true;
      continue;
    }
    given.push_back(path);
  }
  if (given.empty()) return 1;
  const Drop::Picked picked = Drop::pick(given);
  if (!picked.unanswered.empty()) {
    Message silent =
        Message::of(picked.paths.empty() ? Message::Kind::notAnswering : Message::Kind::droppedNotAnswering);
    silent.name = picked.unanswered;
    say(silent);
    if (picked.paths.empty()) return 1;
  }
  if (picked.paths.empty()) {
    say(Message::of(picked.raws > 0 ? Message::Kind::alreadyRaw : Message::Kind::noPictures));
    return 1;
  }
  if (picked.leftOut > 0) {
    Message leftOut = Message::of(Message::Kind::leftOut);
    leftOut.count = static_cast<std::int64_t>(picked.leftOut);
    say(leftOut);
  }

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
  } catch (const IndexFile::Refused& e) {
    Message wontOpen = Message::of(Message::Kind::indexWontOpen);
    wontOpen.index = e.problem;
    say(wontOpen);
    return 1;
  } catch (const std::exception& e) {
    say(Message::failure(Message::Kind::indexWontOpen, e.what()));
    return 1;
  }
  if (const std::optional<Message> notice = Message::notice(opened)) say(*notice);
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
      std::printf(
          "%s\n",
          (parsed.flag("--text") ? answerText(picture, true, answer) : answerJson(picture, true, answer)).c_str());
    }
    return readOnly || missing ? 1 : 0;
  } catch (const DBError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace tolvane::cli
