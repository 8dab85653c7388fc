/*
 * Writes the sentences the user reads about matches, drives, copies and the index. Each function
 * switches on a kind or step and fills a translated pattern with names made printable by Wording
 * and with the system's own reasons. The larger texts are built from the smaller ones: a message
 * may hold a copy report, an index problem or a note on what is behind, and a report holds its
 * faults and what to fetch. Some helpers give whole sentences and others clauses to put inside
 * one, so their callers depend on the form. Nothing is stored here; the texts follow the
 * translators installed at the time of the call.
 */
#include "ui/Words.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "drives/Drop.h"
#include "platform/linux/Desktop.h"
#include "ui/Wording.h"

namespace tolvane {

namespace {

// The most lines shown under one heading of a report.
constexpr int listed = 5;

// Only clockMoved uses the hours. The switch has no default, so a compiler that checks enum
// switches can point out a reason added without a text.
QString reasonText(Reason reason, std::int64_t hours) {
  switch (reason) {
    case Reason::sameTime:
      return Words::tr("Same frame number, same capture time");
    case Reason::sameFraction:
      return Words::tr("Renamed, but taken at the same moment to the fraction of a second");
    case Reason::sameSecond:
      return Words::tr("Renamed, but taken in the same second");
    case Reason::clockMoved:
      return Words::tr("Same frame number, clock moved by %n h", "the camera's clock was off by whole hours",
                       static_cast<int>(hours));
    case Reason::sameDay:
      return Words::tr("Same frame number and day");
    case Reason::sameDayNoTime:
      return Words::tr("Same frame number and day. The capture time couldn't be read");
    case Reason::noTime:
      return Words::tr("Same frame number. The capture time couldn't be read");
    case Reason::noJpegTime:
      return Words::tr("Same frame number. The JPEG has no capture time, so check it by eye");
    case Reason::rawName:
      return Words::tr("The export keeps the raw's name");
    case Reason::otherMaker:
      return Words::tr("Same frame number, but another camera maker writes this kind of raw");
    case Reason::looksAlike:
      return Words::tr("Looks like the same picture; nothing else to go on");
    case Reason::sameShoot:
      return Words::tr("In the same shoot as the rest of the list");
    case Reason::listedName:
      return Words::tr("Same frame number as the name on the list");
  }
  return {};
}

// Lines past the fifth are left out without a note. The headings above the lists carry the full
// count, so with 8 failures the text says 8 and names 5.
void list(QString& text, const QStringList& lines) {
  for (int i = 0; i < std::min<int>(lines.size(), listed); ++i) text += "\n" + lines[i];
}

}  // namespace

const DesktopWords& Words::desktop() { return Desktop::words(); }

// The desktop's words are looked up at run time in a context of their own, so translations for
// them must be filed under "DesktopWords" and not under this class.
QString Words::desktop(const char* word) { return QCoreApplication::translate("DesktopWords", word); }

QString Words::why(const Match& match) {
  const QString text = reasonText(match.reason, match.hours);
  // The remark about a small DNG goes in front of the reason, except when the match is put down to
  // another camera maker; then the reason stands alone.
  if (!match.smallDng || match.otherMaker()) return text;
  return tr("This is a small DNG, not the full raw. %1", "followed by the reason").arg(text);
}

QString Words::drive(const Drive& drive) {
  // The startup drive is called by the desktop's word for this computer, whatever its own name is.
  return drive.startup ? desktop(desktop().thisComputer) : Wording::shown(drive.name);
}

QString Words::drive(const Copy& copy) {
  // Tested before startup, so a copy without a drive name reads as unknown even when it is marked
  // as being on the startup drive.
  if (copy.drive.empty()) return tr("Unknown drive");
  return copy.startup ? desktop(desktop().thisComputer) : Wording::shown(copy.drive);
}

QString Words::systemError(int error) {
  char buffer[256];
  // This is the GNU form of strerror_r, which returns a pointer and may leave the buffer
  // untouched. The text must be taken from the returned pointer, not from the buffer.
  return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

// Kinds that come from a system call add the system's reason for the error number; the index kind
// passes on the detail it was given.
QString Words::trouble(const Trouble& trouble) {
  switch (trouble.kind) {
    case Trouble::Kind::blocked: {
      const QString blocked = desktop(desktop().blocked);
      // With openSettings the desktop's text goes out as it stands. Otherwise it is a pattern for
      // four values: the folder, its owner, its group and the permissions.
      if (desktop().openSettings) return blocked;
      const QString folder = Wording::shown(trouble.path);
      // Without the folder's access details there is no owner or group to name, so the system's
      // reason is given instead.
      if (!trouble.access)
        return tr("%1 doesn't let you in: %2", "a folder, the system's reason").arg(folder, systemError(trouble.error));
      return blocked.arg(folder, Wording::shown(trouble.access->owner), Wording::shown(trouble.access->group),
                         QString::fromStdString(trouble.access->permissions()));
    }
    case Trouble::Kind::shut:
      return tr("It wouldn't open: %1", "the system's reason").arg(systemError(trouble.error));
    case Trouble::Kind::stopped:
      return tr("It stopped answering part way through. Look again");
    case Trouble::Kind::index:
      return QString::fromStdString(trouble.detail);
    case Trouble::Kind::disconnected:
      return tr("Disconnected part way through");
    case Trouble::Kind::silent:
      return tr("It isn't answering");
  }
  return QString::fromStdString(trouble.detail);
}

// The place means something different from step to step: the folder searched or copied into, the
// new name for a rename or a name already taken, the share when nothing answers. A new step has to
// set it to suit its sentence.
QString Words::fault(const Copier::Fault& fault) {
  using Step = Copier::Fault::Step;
  // Names may contain a percent sign and a digit. Each pattern gets its values in one arg call,
  // which doesn't look for places inside a value already put in; chained calls would.
  const QString name = Wording::shown(fault.name), place = Wording::shown(fault.place);
  const QString why = systemError(fault.error);
  switch (fault.step) {
    case Step::lookThrough:
      return tr("%1: %2 couldn't be looked through: %3", "file, folder, the system's reason").arg(name, place, why);
    case Step::open:
      return tr("%1: it couldn't be opened: %2", "file, the system's reason").arg(name, why);
    case Step::read:
      return tr("%1: it couldn't be read: %2", "file, the system's reason").arg(name, why);
    case Step::notRegular:
      return tr("%1: it isn't a regular file").arg(name);
    case Step::make:
      return tr("%1: the copy couldn't be made in %2: %3", "file, folder, the system's reason").arg(name, place, why);
    case Step::copyInto:
      return tr("%1: it couldn't be copied into %2: %3", "file, folder, the system's reason").arg(name, place, why);
    case Step::attributes:
      return tr("%1: the copy's attributes couldn't be set: %2", "file, the system's reason").arg(name, why);
    case Step::writeOut:
      return tr("%1: the copy couldn't be written out in %2: %3", "file, folder, the system's reason")
          .arg(name, place, why);
    case Step::mismatch:
      return tr("%1: the copy didn't match, so it was thrown away").arg(name);
    case Step::rename:
      return tr("%1: the copy couldn't be named %2: %3", "file, new name, the system's reason").arg(name, place, why);
    case Step::notAnswering:
      return tr("%1: %2 isn't answering", "file, a share").arg(name, place);
    case Step::taken:
      return tr("%1: a different file is already called %2 in the folder", "file, the name it was to have")
          .arg(name, place);
  }
  return name;
}

// Two entries, a drive Archive with 3 raws and a share nas with 2, give "Plug in Archive for 3
// more and connect nas for 2 more." when more is set. An empty list would leave a bare full stop,
// so the callers here test for that first.
QString Words::fetch(const std::vector<CopyReport::Away>& away, bool more) {
  QStringList phrases;
  for (const CopyReport::Away& a : away) {
    const QString drive = Wording::shown(a.drive);
    // Four whole patterns rather than one put together from words, so that each can be translated
    // with its own plural forms. The count is filled in by tr, the name afterwards.
    if (more)
      phrases << (a.network ? tr("connect %1 for %Ln more", "a share", a.raws)
                            : tr("plug in %1 for %Ln more", "a drive", a.raws))
                     .arg(drive);
    else
      phrases << (a.network ? tr("connect %1 for %Ln raws", "a share", a.raws)
                            : tr("plug in %1 for %Ln raws", "a drive", a.raws))
                     .arg(drive);
  }
  // Built from the back: of A, B and C it starts with C, makes "B and C", then "A, B and C". Only
  // the first step uses "and".
  QString text = phrases.isEmpty() ? QString() : phrases.back();
  for (qsizetype i = phrases.size() - 2; i >= 0; --i)
    text = (i == phrases.size() - 2 ? tr("%1 and %2", "the last two of a list") : tr("%1, %2", "two of a list"))
               .arg(phrases[i], text);
  // The phrases start in lower case because any of them may end up inside the sentence; only the
  // finished text gets a capital.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return tr("%1.", "a sentence").arg(text);
}

// The two kinds that harderEnd is written for. message() has its own texts for them, which don't
// mention what was found.
bool Words::harderEnded(const Message& message) {
  return message.kind == Message::Kind::allChecked || message.kind == Message::Kind::checkedPartly;
}

// With a count of 12 and 2 of 3 found: "Look Harder read the capture time of 12 raws. 2 of 3 found
// now." A single picture gets a sentence without numbers, and what is behind is added only after a
// partial check.
QString Words::harderEnd(const Message& message, std::int64_t found, std::int64_t total) {
  QString text = message.count > 0
                     ? tr("Look Harder read the capture time of %Ln raws.", "", static_cast<int>(message.count))
                     : tr("Look Harder is done.");
  text += " " + (total == 1 ? (found == 1 ? tr("It found this one.") : tr("This one is still not found."))
                            : tr("%1 of %2 found now.", "pictures found, pictures dropped")
                                  .arg(QString::number(found), QString::number(total)));
  if (message.kind == Message::Kind::checkedPartly && message.behind) text += " " + behind(*message.behind);
  return text;
}

// The first sentence is there even when nothing was copied; the others appear only when they have
// something to say.
QString Words::report(const CopyReport& report) {
  QStringList sentences{tr("%Ln copied and checked.", "", report.copied)};
  if (report.already > 0) sentences << tr("%Ln already there.", "", report.already);
  if (report.sidecars > 0) sentences << tr("With %Ln sidecars (edits and ratings).", "", report.sidecars);
  if (report.notReached > 0) sentences << tr("Stopped; %Ln not copied.", "", report.notReached);
  if (!report.away.empty()) sentences << fetch(report.away, true);
  // Must stay the last sentence, because it ends in a colon and the failed files are listed right
  // below it.
  if (!report.failures.empty()) sentences << tr("%Ln failed:", "", static_cast<int>(report.failures.size()));
  QString text = sentences.join(' ');
  QStringList lines;
  for (const Copier::Fault& f : report.failures) lines << fault(f);
  list(text, lines);
  if (!report.renamed.empty()) {
    // A name in the folder held another file: say where each raw went.
    text += "\n" + tr("%Ln under other names:", "", static_cast<int>(report.renamed.size()));
    lines.clear();
    for (const CopyReport::Renamed& r : report.renamed)
      lines << tr("%1 as %2", "a raw, the name it has in the folder")
                   .arg(Wording::shown(r.name), Wording::shown(r.landed));
    list(text, lines);
  }
  return text;
}

QString Words::copying(const CopyProgress& progress) {
  return tr("Copying %1 of %2").arg(Wording::count(progress.at), Wording::count(progress.total));
}

// Gives the problem without a closing full stop, since message() puts it after a colon. Some texts
// start in lower case for the same reason.
QString Words::problem(const IndexFile::Problem& problem) {
  using Kind = IndexFile::Problem::Kind;
  const QString path = Wording::shown(problem.path), reason = QString::fromStdString(problem.reason);
  switch (problem.kind) {
    case Kind::newer:
      return tr("The index was made by a newer version of Tolvane, which this one can't read");
    case Kind::full:
      return tr("the disk it is on is full", "the index");
    case Kind::folder:
      return tr("the folder %1 can't be written (%2)", "the system's reason").arg(path, reason);
    case Kind::file:
      return tr("the file %1 can't be written (%2)", "the system's reason").arg(path, reason);
    case Kind::notIndex:
      return tr("%1 is not an index, nor any SQLite file; it was left as it is").arg(path);
    case Kind::stuck:
      return tr("The index at %1 is damaged and can't be set aside: %2", "the system's reason").arg(path, reason);
  }
  return reason;
}

namespace {

// Why the index couldn't take what was read, as a clause.
QString notTaken(const Behind& behind) {
  // These clauses go after a colon or into brackets, so they have no capital and no full stop. The
  // last two causes have no wording of their own and show the detail.
  switch (behind.cause) {
    case DBError::Cause::full:
      return Words::tr("the disk it is on is full", "the index");
    case DBError::Cause::unwritable:
      return Words::tr("it can't be written", "the index");
    case DBError::Cause::damaged:
      return Words::tr("it is damaged", "the index");
    case DBError::Cause::newer:
    case DBError::Cause::other:
      break;
  }
  return QString::fromStdString(behind.detail);
}

}  // namespace

// Gives whole sentences, which harderEnd and message add after a space to text of their own. Only
// the read-only one names no drive.
QString Words::behind(const Behind& behind) {
  const QString drive = Wording::shown(behind.drive);
  switch (behind.kind) {
    case Behind::Kind::readOnly:
      return tr("The index can only be read, so raws added since it was last written aren't in it.");
    case Behind::Kind::notStored:
      return tr("The index couldn't take what was read from %1 (%2), so raws added there since its last good read "
                "aren't in it.",
                "a drive, why")
          .arg(drive, notTaken(behind));
    case Behind::Kind::unread:
      return tr("%1 hasn't been read to the end.", "a drive").arg(drive);
    case Behind::Kind::notAnswering:
      return tr("%1 isn't answering, so what is on it wasn't read.", "a share").arg(drive);
  }
  return {};
}

// The parts a message carries may be absent, so each is tested before use. What is left then is
// the detail, a shorter text or an empty one, depending on the kind.
QString Words::message(const Message& message) {
  using Kind = Message::Kind;
  const QString detail = QString::fromStdString(message.detail);
  const QString path = Wording::shown(message.path);
  switch (message.kind) {
    case Kind::indexWontOpen:
      return tr("The index wouldn't open: %1").arg(message.index ? problem(*message.index) : detail);
    case Kind::indexReadOnly: {
      if (!message.index) return {};
      const IndexFile::Problem& why = *message.index;
      // A newer index gets a sentence of its own, because the text problem() has for it says the
      // index can't be read, while here it is still searched.
      QString text =
          why.kind == IndexFile::Problem::Kind::newer
              ? tr("The index was made by a newer version of Tolvane, so this one only reads it. Searches "
                   "use it as it is; drives aren't read into it.")
              : tr("The index can only be read: %1. Searches use it as it is; drives aren't read into it.", "why")
                    .arg(problem(why));
      // Added after either sentence, when there is a journal whose changes couldn't be read.
      if (!why.unreadJournal.empty())
        text += " " + tr("The last changes, left in %1, can't be read from there.", "a journal file")
                          .arg(Wording::shown(why.unreadJournal));
      return text;
    }
    case Kind::indexReplaced:
      return tr("The index was damaged, so it was set aside as %1 and a fresh one was started. Reading the drives "
                "again fills it; nothing is lost but the time that takes.",
                "a file")
          .arg(path);
    case Kind::notStored:
      return message.behind ? tr("The index couldn't take what was read from %1: %2. Answers come from what it held "
                                 "before, so they may miss raws.",
                                 "a drive, why")
                                  .arg(Wording::shown(message.behind->drive), notTaken(*message.behind))
                            : QString();
    case Kind::checkedPartly:
      // When a drive didn't answer, the first sentence speaks only of those that did; for other
      // causes it warns that the index may not hold every raw.
      if (message.behind && message.behind->kind == Behind::Kind::notAnswering)
        return tr("The raws on the drives that answered have been checked.") + " " + behind(*message.behind);
      return tr("The raws the index holds have been checked, but it may not hold every raw on the connected "
                "drives.") +
             (message.behind ? " " + behind(*message.behind) : QString());
    case Kind::failed:
      return detail;
    case Kind::copied:
      return message.report ? report(*message.report) : QString();
    case Kind::nothingToCopy: {
      // What does not answer, then what to fetch.
      QStringList lines;
      // One line for each failure, without the limit of five that a report has, then a single line
      // on what to connect. Without a report the text is empty.
      if (message.report) {
        for (const Copier::Fault& f : message.report->failures) lines << fault(f);
        if (!message.report->away.empty()) lines << fetch(message.report->away, false);
      }
      return lines.join('\n');
    }
    case Kind::gone:
      return tr("It isn't there any more. Looking again.");
    case Kind::allChecked:
      return tr("Every raw on the connected drives has been checked, or everything was found.");
    case Kind::nothingAlike:
      if (message.behind)
        return tr("Nothing on the drives that answered looks like it.") + " " + behind(*message.behind);
      return tr("Nothing on the connected drives looks like it.");
    case Kind::wontConnect:
      return tr("%1 wouldn't connect: %2", "a share, the desktop's reason").arg(Wording::shown(message.name), detail);
    case Kind::alreadyRaw:
      return tr("That's already a raw. Drop the JPEG instead.");
    case Kind::noPictures:
      return tr("No pictures in there. Drop a JPEG.");
    case Kind::notAnswering:
      return tr("%1 isn't answering.", "a share").arg(Wording::shown(message.name));
    case Kind::droppedNotAnswering:
      return tr("%1 isn't answering, so what was dropped from it was left out.", "a share")
          .arg(Wording::shown(message.name));
    case Kind::cannotRead:
      return tr("Can't read %1: %2", "a path, the system's reason").arg(path, detail);
    case Kind::leftOut:
      // tr fills in the number left out and picks its plural form; arg then puts the limit into
      // %L1, where the L asks for the locale's digit grouping.
      return tr("Only the first %L1 pictures were taken; %Ln more were left out.", "", static_cast<int>(message.count))
          .arg(static_cast<qulonglong>(Drop::mostPictures));
  }
  return detail;
}

}  // namespace tolvane
