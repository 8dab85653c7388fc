#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "cli/Commands.h"
#include "cli/Items.h"
#include "cli/Session.h"
#include "cli/Words.h"
#include "cmdline/Arguments.h"
#include "cmdline/Json.h"
#include "match/NameList.h"

namespace tolvane::cli {

namespace {

// What is given goes to the model like a drop, but a path that is not there
// is named with the system's reason (an error) instead of vanishing from the
// drop; when none is there the model is given nothing.
void open(Session& session, const std::vector<std::string>& operands) {
  std::vector<std::string> paths;
  for (const std::string& operand : operands) {
    const std::string path = Session::absolute(operand);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      Message unreadable = Message::failure(Message::Kind::cannotRead, std::strerror(errno));
      unreadable.path = path;
      session.model().setMessage(unreadable);
      continue;
    }
    paths.push_back(path);
  }
  if (!paths.empty()) session.model().open(paths);
}

// The whole of a file, or of standard input for "-"; none when it cannot
// be read, which `why` then says.
std::optional<std::string> contents(const std::string& file, std::string& why) {
  const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  if (fd != STDIN_FILENO) close(fd);
  if (!why.empty()) return std::nullopt;
  return text;
}

// The names of the list in `file` ("-": standard input) go to the model.
// Each line that holds no name is named on stderr, and the names are
// answered all the same; a file that cannot be read, or holds no name at
// all, gives the model nothing. Whether every line gave a name.
bool openList(Session& session, const std::string& file) {
  std::string why;
  const std::optional<std::string> text = contents(file, why);
  const std::string shown = file == "-" ? "standard input" : Session::absolute(file);
  if (!text) {
    Message unreadable = Message::failure(Message::Kind::cannotRead, why);
    unreadable.path = shown;
    session.model().setMessage(unreadable);
    return false;
  }
  const NameList list = NameList::parse(*text);
  for (const NameList::Unread& line : list.unread)
    std::fprintf(stderr, "%s\n", Json::printable(Words::unreadLine(shown, line.line, line.text)).c_str());
  if (list.names.empty()) {
    std::fprintf(stderr, "%s\n", Json::printable(Words::noNames(shown)).c_str());
    return false;
  }
  session.model().openList(list.names);
  return list.unread.empty();
}

// The drives named with --drive, which the run keeps to.
std::set<std::string> keptDrives(const Arguments& parsed, Model& model) {
  const std::vector<std::string> named = parsed.values("--drive");
  std::set<std::string> kept(named.begin(), named.end());
  model.keepTo(kept);
  return kept;
}

void print(const std::vector<Item>& items, bool text) {
  for (const Item& item : items) std::printf("%s\n", (text ? itemText(item) : itemJson(item)).c_str());
}

// The drop is walked, then every drive read that the start of the model
// began and every search it led to is waited for.
std::vector<Item> answered(Session& session, const std::vector<std::string>& operands) {
  open(session, operands);
  session.waitIdle();
  return session.model().items();
}

// One of the model's long looks for the pictures still without a likely
// raw: `start` begins it; while it runs, `progress` (announced by
// `changed`) is shown on a terminal's stderr as `format` with its two
// numbers. Prints the items when it has ended.
struct LongLook {
  void (Model::*start)();
  void (Model::*changed)();
  const std::optional<std::pair<std::int64_t, std::int64_t>>& (Model::*progress)() const;
  const char* format;
};

int lookFurther(const std::vector<std::string>& args, const LongLook& look) {
  const Arguments parsed(args, {"--text"}, {"--index", "--drive"});
  if (parsed.operands.empty()) throw UsageError("give at least one picture or folder");
  Session session(parsed.value("--index"));
  Model& model = session.model();
  const std::set<std::string> kept = keptDrives(parsed, model);
  answered(session, parsed.operands);
  if (unknownDrives(model, kept)) return 1;
  if (isatty(STDERR_FILENO)) {
    QObject::connect(&model, look.changed, [&] {
      if (const auto& progress = (model.*look.progress)())
        std::fprintf(stderr, look.format, static_cast<long long>(progress->first),
                     static_cast<long long>(progress->second));
      else std::fprintf(stderr, "\r\033[K");
    });
  }
  if (!session.interrupted()) {
    (model.*look.start)();
    session.waitIdle();
  }
  print(model.items(), parsed.flag("--text"));
  if (session.interrupted()) return 130;
  return session.failed() || model.items().empty() ? 1 : 0;
}

}  // namespace

int find(const std::vector<std::string>& args) {
  // With --quick, tolvane-cli runs the quick find of cli/QuickFind.cpp instead.
  const Arguments parsed(args, {"--text"}, {"--index", "--drive"});
  if (parsed.operands.empty()) throw UsageError("give at least one picture or folder");
  Session session(parsed.value("--index"));
  const std::set<std::string> kept = keptDrives(parsed, session.model());
  const std::vector<Item> items = answered(session, parsed.operands);
  if (unknownDrives(session.model(), kept)) return 1;
  print(items, parsed.flag("--text"));
  if (session.interrupted()) return 130;
  return session.failed() || items.empty() ? 1 : 0;
}

int findList(const std::vector<std::string>& args) {
  const Arguments parsed(args, {"--text"}, {"--index", "--drive"});
  if (parsed.operands.size() != 1) throw UsageError("give one list of names, a file or - for standard input");
  Session session(parsed.value("--index"));
  Model& model = session.model();
  const std::set<std::string> kept = keptDrives(parsed, model);
  const bool whole = openList(session, parsed.operands.front());
  session.waitIdle();
  if (unknownDrives(model, kept)) return 1;
  print(model.items(), parsed.flag("--text"));
  if (parsed.flag("--text") && !model.items().empty()) {
    const Model::ListCounts counts = model.listCounts();
    std::printf("%s\n", Words::listCounts(counts.inShoot, counts.elsewhere, counts.notFound).c_str());
  }
  if (session.interrupted()) return 130;
  return session.failed() || !whole || model.items().empty() ? 1 : 0;
}

int lookHarder(const std::vector<std::string>& args) {
  return lookFurther(args, {&Model::lookHarder, &Model::harderChanged, &Model::harder,
                            "\r\033[KLooking harder: %lld of %lld raws read"});
}

int lookByPicture(const std::vector<std::string>& args) {
  return lookFurther(args, {&Model::lookByPicture, &Model::byPictureChanged, &Model::byPicture,
                            "\r\033[KLooking by picture: %lld of %lld previews read"});
}

int copy(const std::vector<std::string>& args) {
  const Arguments parsed(args, {}, {"--to", "--index", "--list"});
  const std::string folder = parsed.value("--to");
  const std::string list = parsed.value("--list");
  if (folder.empty()) throw UsageError("--to FOLDER is needed");
  if (parsed.operands.empty() && list.empty()) throw UsageError("give at least one picture or folder, or --list FILE");
  if (!parsed.operands.empty() && !list.empty()) throw UsageError("give pictures and folders or --list FILE, not both");
  Session session(parsed.value("--index"));
  Model& model = session.model();
  std::optional<Message> report;
  bool started = false;
  // The report is the message that ends the copy-out; others go to stderr.
  session.onMessage = [&](const Message& message) {
    if (started && !report && message.report) report = message;
    else std::fprintf(stderr, "%s\n", Words::message(message).c_str());
  };
  if (list.empty()) {
    answered(session, parsed.operands);
  } else {
    openList(session, list);
    session.waitIdle();
  }
  if (!session.interrupted()) {
    model.copyOut(Session::absolute(folder));
    started = model.copying().has_value();
    session.waitUntil([&] { return !model.copying() && model.idle(); });
  }
  // After Ctrl-C during the copy-out its report still says what was done.
  if (started) std::printf("%s\n", report ? Words::message(*report).c_str() : "");
  if (session.interrupted()) return 130;
  if (!started) {
    std::fprintf(stderr, "Nothing to copy: no likely or sure raw on a connected drive was found.\n");
    return 1;
  }
  return report && report->report->failures.empty() ? 0 : 1;
}

}  // namespace tolvane::cli
