#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/Words.h"
#include "cmdline/Arguments.h"
#include "cmdline/Json.h"

namespace tolvane::cli {

namespace {

// Why a share is not connected: the sentence and its code.
struct Why {
  std::string text;
  std::string code;
};

// Why a named drive is not asked for, or none when it can be.
std::optional<Why> cannot(const Drive* drive) {
  if (!drive) return Why{"The index remembers no drive with this id", "unknown"};
  if (drive->connected) return std::nullopt;
  if (!drive->network) return Why{"It isn't a network share", "notShare"};
  if (drive->skip) return Why{"It is left out", "leftOut"};
  if (drive->remote.empty()) return Why{"There is no address to mount it from", "noAddress"};
  return std::nullopt;
}

}  // namespace

// Asks the desktop to mount the remembered shares again, as "Connect All"
// does (or only the named ones), waits until each is mounted, refused or
// given up on, and prints one line per share.
int connect(const std::vector<std::string>& args) {
  const Arguments parsed(args, {}, {"--index"});
  // The start-up's reads are not this command's business.
  Session session(parsed.value("--index"),
                  [](Scanner&, const Drive&, PhotoIndex&) { return Scanner::Outcome::cancelled(); });
  Model& model = session.model();
  std::vector<Message> messages;
  session.onMessage = [&](const Message& message) {
    messages.push_back(message);
    std::fprintf(stderr, "%s\n", Words::message(message).c_str());
  };
  session.waitUntil([&] { return !model.refreshing(); });
  // Which of the shares were seen mounted at any moment of the command: one
  // that is not at its end went away again; only one never seen was given
  // up on.
  std::set<std::string> seen;
  const auto look = [&] {
    for (const Drive& drive : model.drives())
      if (drive.connected) seen.insert(drive.id);
  };
  look();
  const QMetaObject::Connection watching = QObject::connect(&model, &Model::drivesChanged, &model, look);

  std::vector<std::string> ids;
  std::map<std::string, Why> refused;  // drive id -> why it was not asked for
  if (parsed.operands.empty()) {
    for (const Drive& drive : model.away()) ids.push_back(drive.id);
    if (ids.empty()) {
      const bool shares =
          std::any_of(model.drives().begin(), model.drives().end(), [](const Drive& drive) { return drive.network; });
      std::fprintf(stderr, "%s\n",
                   shares ? "No remembered network share needs connecting: each is mounted, left out, or has no "
                            "address to mount it from."
                          : "The index remembers no network share, so there is nothing to connect.");
    }
  } else {
    for (const std::string& id : parsed.operands) {
      ids.push_back(id);
      if (auto why = cannot(driveWithId(model, id))) refused[id] = *why;
    }
  }
  std::vector<Drive> asked;
  for (const Drive& drive : model.drives())
    if (std::find(ids.begin(), ids.end(), drive.id) != ids.end() && !refused.count(drive.id) && drive.canConnect())
      asked.push_back(drive);
  model.connect(asked);
  // Each id leaves `connecting` once the share is listed as mounted, the
  // desktop refused it, or the model gave up waiting.
  session.waitUntil([&] {
    for (const Drive& drive : asked)
      if (model.connecting().count(drive.id)) return false;
    return true;
  });
  session.waitIdle();
  // `seen` goes before the model does.
  QObject::disconnect(watching);

  bool all = true;
  for (const std::string& id : ids) {
    const Drive* now = driveWithId(model, id);
    std::optional<Why> why;
    if (refused.count(id)) why = refused[id];
    for (const Message& message : messages)
      if (message.kind == Message::Kind::wontConnect && message.drive == id)
        why = Why{Words::message(message), "refused"};
    const bool connected = now && now->connected;
    if (!connected && !why)
      why = seen.count(id) ? Why{"It was mounted, then went away again", "disconnected"}
                           : Why{"It didn't answer in time", "timedOut"};
    all = all && connected;
    Json::Object line;
    line.add("drive", id)
        .add("name", now ? std::optional(now->name) : std::nullopt)
        .add("remote", now ? std::optional(now->remote) : std::nullopt)
        .add("connected", connected)
        .add("mount", connected ? std::optional(now->mount) : std::nullopt)
        .add("message", why ? std::optional(why->text) : std::nullopt)
        .add("reason", why ? std::optional(why->code) : std::nullopt);
    std::printf("%s\n", line.str().c_str());
  }
  if (session.interrupted()) return 130;
  return all ? 0 : 1;
}

}  // namespace tolvane::cli
