#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "cli/Commands.h"
#include "cli/Session.h"
#include "cli/Words.h"
#include "cmdline/Arguments.h"
#include "cmdline/Json.h"

namespace tolvane::cli {

namespace {

const char* outcomeName(Scanner::Outcome::Case c) {
  switch (c) {
    case Scanner::Outcome::Case::done:
      return "done";
    case Scanner::Outcome::Case::failed:
      return "failed";
    case Scanner::Outcome::Case::cancelled:
      return "cancelled";
    case Scanner::Outcome::Case::unplugged:
      return "unplugged";
  }
  return "failed";
}

// What trouble a drive's read ended with, if any.
std::optional<Trouble> troubleOf(const Scanner::Outcome& outcome) {
  if (outcome.is() == Scanner::Outcome::Case::failed) return outcome.trouble();
  if (outcome.is() == Scanner::Outcome::Case::unplugged) return Trouble{Trouble::Kind::disconnected, 0, {}, {}, {}};
  return std::nullopt;
}

// "Reading NAME: 120 folders, 3400 raws" for every drive being read, on one
// line written over each time; an empty line once no drive is being read.
void showProgress(Model& model) {
  std::string line;
  for (const auto& [id, progress] : model.scans()) {
    const Drive* drive = driveWithId(model, id);
    const std::string name = drive ? drive->name : id;
    if (!line.empty()) line += "; ";
    line += "Reading " + name + ": " + std::to_string(progress.folders) + " folders, " + std::to_string(progress.raws) +
            " raws";
  }
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
}

}  // namespace

// Reads the drives that need it (every connected drive with --force, only
// the named ones with --drive) and prints one line per drive read.
int scan(const std::vector<std::string>& args) {
  const Arguments parsed(args, {"--force"}, {"--drive", "--index"});
  if (!parsed.operands.empty()) throw UsageError("takes no operands");
  const std::vector<std::string> named = parsed.values("--drive");
  const std::set<std::string> only(named.begin(), named.end());

  struct Read {
    Drive drive;
    Scanner::Outcome outcome;
  };
  std::mutex lock;
  std::vector<Read> reads;
  // Drives that were not named are passed over without a read.
  auto read = [&](Scanner& scanner, const Drive& drive, PhotoIndex& index) {
    if (!only.empty() && !only.count(drive.id)) return Scanner::Outcome::cancelled();
    Scanner::Outcome outcome = scanner.scan(drive, index);
    std::lock_guard<std::mutex> held(lock);
    reads.push_back({drive, outcome});
    return outcome;
  };

  Session session(parsed.value("--index"), read);
  Model& model = session.model();
  if (isatty(STDERR_FILENO)) {
    QObject::connect(&model, &Model::scansChanged, [&] { showProgress(model); });
  }
  if (parsed.flag("--force")) {
    // A forced refresh asked while the first one is in flight would count as
    // an unforced repeat.
    session.waitUntil([&] { return !model.refreshing(); });
    model.refresh(true);
  }
  session.waitIdle();
  if (isatty(STDERR_FILENO)) std::fprintf(stderr, "\r\033[K");

  // A named drive that the model does not know is a mistake to report, not
  // a drive with nothing to read; one that is away or left out could not be
  // read as asked.
  bool failed = session.failed();
  for (const std::string& id : only) {
    const Drive* drive = driveWithId(model, id);
    if (!drive) {
      std::fprintf(stderr, "No drive has the id %s.\n", id.c_str());
    } else if (!drive->connected) {
      std::fprintf(stderr, "%s isn't connected, so it wasn't read.\n", drive->name.c_str());
    } else if (drive->skip) {
      std::fprintf(stderr, "%s is left out, so it wasn't read.\n", drive->name.c_str());
    } else {
      continue;
    }
    failed = true;
  }

  std::lock_guard<std::mutex> held(lock);
  std::map<std::string, Read> last;  // each drive's last read
  for (const Read& r : reads) {
    const std::optional<Trouble> trouble = troubleOf(r.outcome);
    Json::Object line;
    line.add("drive", r.drive.id)
        .add("name", r.drive.name)
        .add("outcome", outcomeName(r.outcome.is()))
        .add("unread", r.outcome.is() == Scanner::Outcome::Case::done ? r.outcome.unread() : 0)
        .add("message", trouble ? std::optional(Words::trouble(*trouble)) : std::nullopt)
        .add("reason", trouble ? std::optional(std::string(trouble->code())) : std::nullopt);
    std::printf("%s\n", line.str().c_str());
    last.insert_or_assign(r.drive.id, r);
  }
  // A read that failed fails the command; so does a named drive's read that
  // did not come to its end and was not done again to the end afterwards. A
  // drive that was not asked for and went away is only reported in its line.
  for (const auto& [id, r] : last) {
    const bool unplugged = r.outcome.is() == Scanner::Outcome::Case::unplugged && only.count(id);
    if (r.outcome.is() != Scanner::Outcome::Case::failed && !unplugged) continue;
    std::fprintf(stderr, "%s: %s\n", r.drive.name.c_str(), Words::trouble(*troubleOf(r.outcome)).c_str());
    failed = true;
  }
  if (session.interrupted()) return 130;
  return failed ? 1 : 0;
}

}  // namespace tolvane::cli
