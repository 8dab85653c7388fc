/*
 * Turns the model's typed results, such as matches, drive troubles, copy reports and messages,
 * into English by switching on their kind and filling in names, counts and reasons. message()
 * draws on the most of the others: it calls report(), problem(), behind(), fault() and fetch(),
 * which can also be called on their own. The functions return text, print nothing and keep no
 * state between calls. Some pieces are clauses and others whole sentences with a full stop, so
 * changing how one ends also changes the texts built around it. The switches have no default: a
 * kind without a case drops to the return below the switch.
 */
#include "cli/Words.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

namespace tolvane::cli::Words {

namespace {

// The heading above the lines still gives the full count, so a report with 7 failures says "7
// failed:" and then shows five of them.
constexpr std::size_t listed = 5;

// Takes an errno value; on Linux, 2 gives "No such file or directory".
std::string systemReason(int error) { return std::generic_category().message(error); }

// Each line brings its own newline in front, so the text needs none before the call and ends
// without one. An empty list leaves the text as it was.
void appendLines(std::string& text, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < std::min(lines.size(), listed); ++i) text += "\n" + lines[i];
}

// `hours` matters for clockMoved alone, where 3 gives "clock moved by 3 h" and a negative number
// keeps its sign.
std::string reasonText(Reason reason, std::int64_t hours) {
  switch (reason) {
    case Reason::sameTime:
      return "Same frame number, same capture time";
    case Reason::sameFraction:
      return "Renamed, but taken at the same moment to the fraction of a second";
    case Reason::sameSecond:
      return "Renamed, but taken in the same second";
    case Reason::clockMoved:
      return "Same frame number, clock moved by " + std::to_string(hours) + " h";
    case Reason::sameDay:
      return "Same frame number and day";
    case Reason::sameDayNoTime:
      return "Same frame number and day. The capture time couldn't be read";
    case Reason::noTime:
      return "Same frame number. The capture time couldn't be read";
    case Reason::noJpegTime:
      return "Same frame number. The JPEG has no capture time, so check it by eye";
    case Reason::rawName:
      return "The export keeps the raw's name";
    case Reason::otherMaker:
      return "Same frame number, but another camera maker writes this kind of raw";
    case Reason::looksAlike:
      return "Looks like the same picture; nothing else to go on";
    case Reason::sameShoot:
      return "In the same shoot as the rest of the list";
    case Reason::listedName:
      return "Same frame number as the name on the list";
  }
  return {};
}

// The name of the user this program runs as.
std::string user() {
  // getpwuid_r() puts the entry's strings in this buffer and pw_name points into it, so the buffer
  // has to live until the name is copied into the returned string.
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  // A result of 0 is not enough: the call also returns 0 when the user has no entry, and then
  // leaves `found` null. In that case, or when the call fails, the number stands in for the name,
  // as in "uid 1000".
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) return entry.pw_name;
  return "uid " + std::to_string(geteuid());
}

}  // namespace

std::string why(const Match& match) {
  const std::string text = reasonText(match.reason, match.hours);
  // The note on a small DNG goes in front of the reason and doesn't replace it. When otherMaker()
  // holds, the note is left out and the reason stands alone.
  return match.smallDng && !match.otherMaker() ? "This is a small DNG, not the full raw. " + text : text;
}

std::string drive(const Copy& copy) { return copy.drive.empty() ? "Unknown drive" : copy.drive; }

std::string trouble(const Trouble& trouble) {
  switch (trouble.kind) {
    case Trouble::Kind::blocked:
      // With the access details at hand the sentence shows whose folder or file it is and what its
      // permissions allow, next to the user who was refused. Without them only the system's reason
      // is left to give.
      if (trouble.access)
        return trouble.path + " doesn't let " + user() + " in: it belongs to " + trouble.access->owner + " (group " +
               trouble.access->group + "), with permissions " + trouble.access->permissions();
      return trouble.path + " doesn't let " + user() + " in: " + systemReason(trouble.error);
    case Trouble::Kind::shut:
      return "It wouldn't open: " + systemReason(trouble.error);
    case Trouble::Kind::stopped:
      return "It stopped answering part way through. Look again";
    case Trouble::Kind::index:
      return trouble.detail;
    case Trouble::Kind::disconnected:
      return "Disconnected part way through";
    case Trouble::Kind::silent:
      return "It isn't answering";
  }
  return trouble.detail;
}

std::string fault(const Copier::Fault& fault) {
  using Step = Copier::Fault::Step;
  // A step that sets this and breaks gets the system's reason added at the end, as in "A.NEF: it
  // couldn't be read: Input/output error". A step that the error number wouldn't explain, such as
  // a mismatch, returns its whole sentence from the switch instead. A new step that breaks without
  // setting this would leave a gap between two colons.
  std::string what;
  switch (fault.step) {
    case Step::lookThrough:
      what = fault.place + " couldn't be looked through";
      break;
    case Step::open:
      what = "it couldn't be opened";
      break;
    case Step::read:
      what = "it couldn't be read";
      break;
    case Step::notRegular:
      return fault.name + ": it isn't a regular file";
    case Step::make:
      what = "the copy couldn't be made in " + fault.place;
      break;
    case Step::copyInto:
      what = "it couldn't be copied into " + fault.place;
      break;
    case Step::attributes:
      what = "the copy's attributes couldn't be set";
      break;
    case Step::writeOut:
      what = "the copy couldn't be written out in " + fault.place;
      break;
    case Step::mismatch:
      return fault.name + ": the copy didn't match, so it was thrown away";
    case Step::rename:
      what = "the copy couldn't be named " + fault.place;
      break;
    case Step::notAnswering:
      return fault.name + ": " + fault.place + " isn't answering";
    case Step::taken:
      return fault.name + ": a different file is already called " + fault.place + " in the folder";
  }
  return fault.name + ": " + what + ": " + systemReason(fault.error);
}

// `away` must not be empty, or the result is a lone full stop; both callers here test for that
// first.
std::string fetch(const std::vector<CopyReport::Away>& away, bool more) {
  std::string text;
  for (std::size_t i = 0; i < away.size(); ++i) {
    // The last entry is joined with "and", those between with a comma, and only the first verb has
    // a capital: "Plug in A for 2 raws, connect B for 1 raw and plug in C for 3 raws."
    if (i > 0) text += i + 1 == away.size() ? " and " : ", ";
    text += std::string(away[i].network ? (i == 0 ? "Connect " : "connect ") : (i == 0 ? "Plug in " : "plug in ")) +
            away[i].drive;
    const int n = away[i].raws;
    // "more" follows a count of raws already copied, so it replaces the noun and needs no plural.
    text += " for " + std::to_string(n) + (more ? " more" : n == 1 ? " raw" : " raws");
  }
  return text + ".";
}

std::string report(const CopyReport& report) {
  // The number copied is given even when it is 0; each later part appears only when it has
  // something to tell. With 3 copied, 1 already there and 1 sidecar: "3 copied and checked. 1
  // already there. With 1 sidecar (edits and ratings)."
  std::string text = std::to_string(report.copied) + " copied and checked.";
  if (report.already > 0) text += " " + std::to_string(report.already) + " already there.";
  if (report.sidecars > 0)
    text += " With " + std::to_string(report.sidecars) + (report.sidecars == 1 ? " sidecar" : " sidecars") +
            " (edits and ratings).";
  if (report.notReached > 0) text += " Stopped; " + std::to_string(report.notReached) + " not copied.";
  if (!report.away.empty()) text += " " + fetch(report.away, true);
  if (!report.failures.empty()) {
    text += " " + std::to_string(report.failures.size()) + " failed:";
    std::vector<std::string> lines;
    // Every failure is put into words here, and appendLines() then cuts the list short.
    for (const Copier::Fault& f : report.failures) lines.push_back(fault(f));
    appendLines(text, lines);
  }
  if (!report.renamed.empty()) {
    // A name in the folder held another file: say where each raw went.
    text += "\n" + std::to_string(report.renamed.size()) +
            (report.renamed.size() == 1 ? " under another name:" : " under other names:");
    std::vector<std::string> lines;
    for (const CopyReport::Renamed& r : report.renamed) lines.push_back(r.name + " as " + r.landed);
    appendLines(text, lines);
  }
  return text;
}

// Most callers' wording goes in front of this text, so the clauses carry no full stop of their
// own.
std::string problem(const IndexFile::Problem& problem) {
  using Kind = IndexFile::Problem::Kind;
  switch (problem.kind) {
    case Kind::newer:
      return "The index was made by a newer version of Tolvane, which this one can't read";
    case Kind::full:
      return "the disk it is on is full";
    case Kind::folder:
      return "the folder " + problem.path + " can't be written (" + problem.reason + ")";
    case Kind::file:
      return "the file " + problem.path + " can't be written (" + problem.reason + ")";
    case Kind::notIndex:
      return problem.path + " is not an index, nor any SQLite file; it was left as it is";
    case Kind::stuck:
      return "The index at " + problem.path + " is damaged and can't be set aside: " + problem.reason;
  }
  // Reached by a kind that has no case above; the reason as it was recorded is then all there is
  // to say.
  return problem.reason;
}

namespace {

// Why the index couldn't take what was read, as a clause.
std::string notTaken(const Behind& behind) {
  // The clause ends up inside brackets in behind() and after a colon in message(), so it has
  // neither a capital nor a full stop.
  switch (behind.cause) {
    case DBError::Cause::full:
      return "the disk it is on is full";
    case DBError::Cause::unwritable:
      return "it can't be written";
    case DBError::Cause::damaged:
      return "it is damaged";
    case DBError::Cause::newer:
    case DBError::Cause::other:
      // These two causes have no fixed wording here and use the detail that came with them.
      break;
  }
  return behind.detail;
}

}  // namespace

// Gives whole sentences with their full stop, because message() sets them after another sentence.
// For notStored with a full disk the middle reads "(the disk it is on is full)".
std::string behind(const Behind& behind) {
  switch (behind.kind) {
    case Behind::Kind::readOnly:
      return "The index can only be read, so raws added since it was last written aren't in it.";
    case Behind::Kind::notStored:
      return "The index couldn't take what was read from " + behind.drive + " (" + notTaken(behind) +
             "), so raws added there since its last good read aren't in it.";
    case Behind::Kind::unread:
      return behind.drive + " hasn't been read to the end.";
    case Behind::Kind::notAnswering:
      return behind.drive + " isn't answering, so what is on it wasn't read.";
  }
  return {};
}

std::string message(const Message& message) {
  using Kind = Message::Kind;
  switch (message.kind) {
    case Kind::indexWontOpen:
      // The typed problem is preferred; the plain detail serves when the message carries none.
      return "The index wouldn't open: " + (message.index ? problem(*message.index) : message.detail);
    case Kind::indexReadOnly: {
      // Without the problem there is no reason to give, so the text is empty.
      if (!message.index) return {};
      const IndexFile::Problem& why = *message.index;
      // A newer index gets its own wording because problem() would say that this version can't
      // read it, while here it is still read and searched. Neither branch ends in a full stop, as
      // the next line adds it.
      std::string text = why.kind == IndexFile::Problem::Kind::newer
                             ? "The index was made by a newer version of Tolvane, so this one only reads it"
                             : "The index can only be read: " + problem(why);
      text += ". Searches use it as it is; drives aren't read into it.";
      if (!why.unreadJournal.empty())
        text += " The last changes, left in " + why.unreadJournal + ", can't be read from there.";
      return text;
    }
    case Kind::indexReplaced:
      return "The index was damaged, so it was set aside as " + message.path +
             " and a fresh one was started. Reading the drives again fills it; nothing is lost but the time that "
             "takes.";
    case Kind::notStored:
      // The drive and the cause both come from `behind`; without it the text is empty.
      return message.behind
                 ? "The index couldn't take what was read from " + message.behind->drive + ": " +
                       notTaken(*message.behind) + ". Answers come from what it held before, so they may miss raws."
                 : std::string();
    case Kind::checkedPartly:
      // A silent drive has its own opening, since the raws on the other drives were checked and
      // the gap is that drive alone. For the other kinds the index itself may be short of raws.
      if (message.behind && message.behind->kind == Behind::Kind::notAnswering)
        return "The raws on the drives that answered have been checked. " + behind(*message.behind);
      return "The raws the index holds have been checked, but it may not hold every raw on the connected drives. " +
             (message.behind ? behind(*message.behind) : std::string());
    case Kind::failed:
      return message.detail;
    case Kind::copied:
      return message.report ? report(*message.report) : std::string();
    case Kind::nothingToCopy: {
      // What does not answer, then what to fetch.
      std::string text;
      if (!message.report) return text;
      // Unlike report(), this lists all the failures, each on its own line. The newline goes in
      // only once there is text, so the message never starts with an empty line.
      for (const Copier::Fault& f : message.report->failures) text += (text.empty() ? "" : "\n") + fault(f);
      // Passes false because no count of copied raws comes before it, so the text says "for 2
      // raws" and not "for 2 more".
      if (!message.report->away.empty()) text += (text.empty() ? "" : "\n") + fetch(message.report->away, false);
      return text;
    }
    case Kind::gone:
      return "It isn't there any more. Looking again.";
    case Kind::allChecked:
      return "Every raw on the connected drives has been checked, or everything was found.";
    case Kind::nothingAlike:
      if (message.behind) return "Nothing on the drives that answered looks like it. " + behind(*message.behind);
      return "Nothing on the connected drives looks like it.";
    case Kind::wontConnect:
      return message.name + " wouldn't connect: " + message.detail;
    case Kind::alreadyRaw:
      return "That's already a raw. Drop the JPEG instead.";
    case Kind::noPictures:
      return "No pictures in there. Drop a JPEG.";
    case Kind::notAnswering:
      return message.name + " isn't answering.";
    case Kind::droppedNotAnswering:
      return message.name + " isn't answering, so what was dropped from it was left out.";
    case Kind::cannotRead:
      return "Can't read " + message.path + ": " + message.detail;
    case Kind::leftOut:
      // The 2,000 is fixed text and only the number left out comes from the message, so a change
      // of the limit has to be made here too.
      return "Only the first 2,000 pictures were taken; " + std::to_string(message.count) +
             (message.count == 1 ? " more was left out." : " more were left out.");
  }
  return message.detail;
}

std::string unreadLine(const std::string& list, std::size_t line, const std::string& text) {
  // The line number is printed as it is given, with nothing added, so it must already count the
  // way a reader would.
  return "Line " + std::to_string(line) + " of " + list + " holds no file name: " + text;
}

std::string noNames(const std::string& list) { return "No file names in " + list + "."; }

std::string listCounts(std::int64_t inShoot, std::int64_t elsewhere, std::int64_t notFound) {
  // Zeros are written too, unlike in report(), so the three counts keep their places in the
  // sentence.
  return std::to_string(inShoot) + " found in the shoot, " + std::to_string(elsewhere) + " only elsewhere, " +
         std::to_string(notFound) + " not found";
}

}  // namespace tolvane::cli::Words
