/*
 * Pins the exact wording that the functions in cli::Words give for match reasons, drive troubles,
 * copy faults, copy reports and messages. The tests build values by hand, pass them to one of
 * those functions and compare the returned text, mostly as a whole string, so a changed space or
 * full stop fails a test. The layers build on each other: a fault's line turns up again inside a
 * report, and the fault and fetch wording turn up again in messages about a copy. Reasons such as
 * "Permission denied" are the C library's English texts for the errno values, so the expected
 * strings depend on that wording. The tests share no state and can run in any order.
 */
#include "cli/Words.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tolvane {
namespace {

using cli::Words::why;

// Sets just these three fields and leaves the rest of Match at its defaults, so a sentence checked
// through it can depend on nothing else the caller chose.
Match matchOf(Reason reason, std::int64_t hours = 0, bool smallDng = false) {
  Match match;
  match.reason = reason;
  match.hours = hours;
  match.smallDng = smallDng;
  return match;
}

// The sentences `why` has always given scripts, one per reason, and the one
// the raw name an export keeps now gives.
TEST(CliWords, EveryReasonHasTheSentenceScriptsRead) {
  // clockMoved is kept out of the table because its sentence carries a number of hours; it is
  // checked on its own after the loop. A new Reason needs a row here, since nothing in the loop
  // notices a missing one.
  const struct {
    Reason reason;
    const char* code;
    const char* text;
  } cases[] = {
      {Reason::sameTime, "sameTime", "Same frame number, same capture time"},
      {Reason::sameFraction, "sameFraction", "Renamed, but taken at the same moment to the fraction of a second"},
      {Reason::sameSecond, "sameSecond", "Renamed, but taken in the same second"},
      {Reason::sameDay, "sameDay", "Same frame number and day"},
      {Reason::sameDayNoTime, "sameDayNoTime", "Same frame number and day. The capture time couldn't be read"},
      {Reason::noTime, "noTime", "Same frame number. The capture time couldn't be read"},
      {Reason::noJpegTime, "noJpegTime", "Same frame number. The JPEG has no capture time, so check it by eye"},
      {Reason::rawName, "rawName", "The export keeps the raw's name"},
      {Reason::otherMaker, "otherMaker", "Same frame number, but another camera maker writes this kind of raw"},
      {Reason::looksAlike, "looksAlike", "Looks like the same picture; nothing else to go on"},
  };
  for (const auto& c : cases) {
    // The reason's code is streamed in so that a failure names the row; the loop itself gives no
    // position.
    EXPECT_EQ(why(matchOf(c.reason)), c.text) << c.code;
    // STREQ compares characters. EXPECT_EQ on two C strings would compare their addresses instead.
    EXPECT_STREQ(code(c.reason), c.code);
  }
  // The hours go in as plain digits without padding: 3 gives "3 h" and 14 gives "14 h".
  EXPECT_EQ(why(matchOf(Reason::clockMoved, 3)), "Same frame number, clock moved by 3 h");
  EXPECT_EQ(why(matchOf(Reason::clockMoved, 14)), "Same frame number, clock moved by 14 h");
  EXPECT_STREQ(code(Reason::clockMoved), "clockMoved");
  // The small DNG warning is put in front of the reason's usual sentence and replaces none of it.
  // The noTime case below shows this holds for a reason that is already two sentences long.
  EXPECT_EQ(why(matchOf(Reason::sameTime, 0, true)),
            "This is a small DNG, not the full raw. Same frame number, same capture time");
  EXPECT_EQ(why(matchOf(Reason::noTime, 0, true)),
            "This is a small DNG, not the full raw. Same frame number. The capture time couldn't be read");
}

TEST(CliWords, TroublesSayWhatIsTrueOnLinux) {
  // The expected text names the user running the test, looked up by effective uid, so it passes
  // under any account. "?" stands when that uid has no passwd entry. The name is copied into a
  // string at once because getpwuid returns static storage that a later lookup may overwrite.
  std::string user = "?";
  if (const passwd* me = getpwuid(geteuid())) user = me->pw_name;
  // With an Access present the sentence explains the refusal by owner, group and mode, and the
  // errno text is not shown. The mode reads as ls prints it: S_IFDIR gives d, then octal 7, 5 and
  // 0 give rwx, r-x and ---, hence drwxr-x---.
  const Trouble blocked{
      Trouble::Kind::blocked, EACCES, "/media/card", {}, Trouble::Access{S_IFDIR | 0750, "ann", "photo"}};
  EXPECT_EQ(cli::Words::trouble(blocked),
            "/media/card doesn't let " + user + " in: it belongs to ann (group photo), with permissions drwxr-x---");
  // Without an Access there is no owner or mode to name, so the errno text gives the reason
  // instead.
  EXPECT_EQ(cli::Words::trouble({Trouble::Kind::blocked, EPERM, "/media/card", {}, {}}),
            "/media/card doesn't let " + user + " in: Operation not permitted");
  EXPECT_EQ(cli::Words::trouble({Trouble::Kind::shut, EIO, "/media/card", {}, {}}),
            "It wouldn't open: Input/output error");
  // The errno is 0 here, so the sentence ends without a system reason. The path is set but does
  // not appear either.
  EXPECT_EQ(cli::Words::trouble({Trouble::Kind::stopped, 0, "/media/card", {}, {}}),
            "It stopped answering part way through. Look again");
  // An index failure carries its own finished text, which comes back unchanged.
  EXPECT_EQ(cli::Words::trouble(Trouble::failedIndex("Index error: disk says no")), "Index error: disk says no");
  EXPECT_EQ(cli::Words::trouble({Trouble::Kind::disconnected, 0, {}, {}, {}}), "Disconnected part way through");
  EXPECT_EQ(cli::Words::trouble({Trouble::Kind::silent, 0, "/mnt/nas", {}, {}}), "It isn't answering");
}

TEST(CliWords, EachCopyFaultIsOneLineWithTheSystemsReason) {
  using Step = Copier::Fault::Step;
  // What the third value means depends on the step: the output folder for lookThrough, make,
  // copyInto and writeOut, the new name for rename, the drive for notAnswering, and empty for the
  // others. The last value is an errno. Where it is 0 the line must end without a colon and
  // reason, as for mismatch.
  const struct {
    Copier::Fault fault;
    const char* line;
  } cases[] = {
      {{Step::lookThrough, "A.RAF", "/out", ENOTDIR}, "A.RAF: /out couldn't be looked through: Not a directory"},
      {{Step::open, "A.RAF", "", ENOENT}, "A.RAF: it couldn't be opened: No such file or directory"},
      {{Step::read, "A.RAF", "", EIO}, "A.RAF: it couldn't be read: Input/output error"},
      {{Step::notRegular, "A.RAF", "", 0}, "A.RAF: it isn't a regular file"},
      {{Step::make, "A.RAF", "/out", EROFS}, "A.RAF: the copy couldn't be made in /out: Read-only file system"},
      {{Step::copyInto, "A.RAF", "/out", ENOSPC}, "A.RAF: it couldn't be copied into /out: No space left on device"},
      {{Step::attributes, "A.RAF", "", EPERM}, "A.RAF: the copy's attributes couldn't be set: Operation not permitted"},
      {{Step::writeOut, "A.RAF", "/out", EIO}, "A.RAF: the copy couldn't be written out in /out: Input/output error"},
      {{Step::mismatch, "A.RAF", "", 0}, "A.RAF: the copy didn't match, so it was thrown away"},
      {{Step::rename, "A.RAF", "A_b2.RAF", EEXIST}, "A.RAF: the copy couldn't be named A_b2.RAF: File exists"},
      {{Step::notAnswering, "A.RAF", "NAS", 0}, "A.RAF: NAS isn't answering"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::Words::fault(c.fault), c.line);
}

TEST(CliWords, TheReportCountsListsFiveAndNamesTheDrivesToFetch) {
  using Away = CopyReport::Away;
  using cli::Words::fetch;
  // The flag in the middle picks the verb: false gives "Plug in", true gives "Connect". The last
  // argument of fetch swaps "raw" or "raws" for "more", which reads on from a sentence that has
  // already counted some.
  EXPECT_EQ(fetch({{"card", false, 2}}, false), "Plug in card for 2 raws.");
  EXPECT_EQ(fetch({{"card", false, 1}}, false), "Plug in card for 1 raw.");
  EXPECT_EQ(fetch({{"NAS", true, 1}}, true), "Connect NAS for 1 more.");
  // Only the first verb has a capital. Parts are joined by commas, with "and" before the last.
  EXPECT_EQ(fetch({Away{"card", false, 1}, Away{"NAS", true, 3}, Away{"old disk", false, 1}}, false),
            "Plug in card for 1 raw, connect NAS for 3 raws and plug in old disk for 1 raw.");

  const Copier::Fault silent{Copier::Fault::Step::notAnswering, "DSCF0009.RAF", "NAS", 0};
  // The failure count comes last among the sentences, after the drives to fetch, because its colon
  // leads into the list of lines below it.
  EXPECT_EQ(cli::Words::report({2, 1, {silent}, 0, {}, {{"card", false, 4}}}),
            "2 copied and checked. 1 already there. Plug in card for 4 more. 1 failed:\n"
            "DSCF0009.RAF: NAS isn't answering");
  // The copied count is printed even at 0, while the other parts vanish when they are zero or
  // empty.
  EXPECT_EQ(cli::Words::report({0, 1, {}, 0, {}, {}}), "0 copied and checked. 1 already there.");
  EXPECT_EQ(cli::Words::report({1, 0, {}, 3, {}, {}}), "1 copied and checked. Stopped; 3 not copied.");

  // Seven failures go past the limit of five listed lines. The heading must still give the full
  // count, 7, while DSCF0006 and DSCF0007 get no line of their own.
  CopyReport seven;
  for (int k = 1; k <= 7; ++k)
    seven.failures.push_back({Copier::Fault::Step::mismatch, "DSCF000" + std::to_string(k) + ".RAF", "", 0});
  seven.renamed = {{"A.RAF", "A_b2.RAF"}};
  EXPECT_EQ(cli::Words::report(seven),
            "0 copied and checked. 7 failed:\n"
            "DSCF0001.RAF: the copy didn't match, so it was thrown away\n"
            "DSCF0002.RAF: the copy didn't match, so it was thrown away\n"
            "DSCF0003.RAF: the copy didn't match, so it was thrown away\n"
            "DSCF0004.RAF: the copy didn't match, so it was thrown away\n"
            "DSCF0005.RAF: the copy didn't match, so it was thrown away\n"
            "1 under another name:\n"
            "A.RAF as A_b2.RAF");
  // Adding a second rename to the same report turns the heading plural. The part before it was
  // compared in full above, so finding the tail is enough; the leading newline in the pattern
  // proves that the heading starts its own line.
  seven.renamed.push_back({"B.RAF", "B_b3.RAF"});
  EXPECT_NE(cli::Words::report(seven).find("\n2 under other names:\nA.RAF as A_b2.RAF\nB.RAF as B_b3.RAF"),
            std::string::npos);
}

TEST(CliWords, EveryMessageKindReadsAsTheCommandsHaveAlwaysPrintedIt) {
  using Kind = Message::Kind;
  // Starts from Message::of so that fields not named here keep what that gives them for the kind.
  const auto with = [](Kind kind, std::string name, std::string path, std::string detail, std::int64_t count = 0) {
    Message m = Message::of(kind);
    m.name = std::move(name);
    m.path = std::move(path);
    m.detail = std::move(detail);
    m.count = count;
    return m;
  };
  using Problem = IndexFile::Problem;
  // Problem holds its kind, a path, a reason and a second path. When that second path is set, as
  // with the -wal row, a sentence about the last changes is added.
  const auto withIndex = [](Kind kind, Problem problem) {
    Message m = Message::of(kind);
    m.index = std::move(problem);
    return m;
  };
  // Behind holds its kind, a drive's name, a cause and a detail. A known cause such as full has
  // its own phrase and the detail is dropped; with the cause other, the detail is shown.
  const auto withBehind = [](Kind kind, Behind behind) {
    Message m = Message::of(kind);
    m.behind = std::move(behind);
    return m;
  };
  // The same problem reads differently by message kind: newer under indexReadOnly says searches
  // still work, while under indexWontOpen it says the index can't be read. A checkedPartly message
  // with an empty Behind is the read-only index case. The nothingToCopy rows print no counts, only
  // the faults and the drives to fetch.
  const struct {
    Message message;
    const char* text;
    bool error;
  } cases[] = {
      {with(Kind::indexWontOpen, "", "", "Can't open the index at /x/index.db"),
       "The index wouldn't open: Can't open the index at /x/index.db", true},
      {withIndex(Kind::indexReadOnly, {Problem::Kind::folder, "/x", "Permission denied", ""}),
       "The index can only be read: the folder /x can't be written (Permission denied). Searches use it as it is; "
       "drives aren't read into it.",
       true},
      {withIndex(Kind::indexReadOnly, {Problem::Kind::file, "/x/index.db", "Permission denied", "/x/index.db-wal"}),
       "The index can only be read: the file /x/index.db can't be written (Permission denied). Searches use it as it "
       "is; drives aren't read into it. The last changes, left in /x/index.db-wal, can't be read from there.",
       true},
      {withIndex(Kind::indexReadOnly, {Problem::Kind::full, "/x/index.db", "", ""}),
       "The index can only be read: the disk it is on is full. Searches use it as it is; drives aren't read into it.",
       true},
      {withIndex(Kind::indexReadOnly, {Problem::Kind::newer, "/x/index.db", "", ""}),
       "The index was made by a newer version of Tolvane, so this one only reads it. Searches use it as it is; drives "
       "aren't read into it.",
       true},
      {withIndex(Kind::indexWontOpen, {Problem::Kind::folder, "/x", "Read-only file system", ""}),
       "The index wouldn't open: the folder /x can't be written (Read-only file system)", true},
      {withIndex(Kind::indexWontOpen, {Problem::Kind::newer, "/x/index.db", "", ""}),
       "The index wouldn't open: The index was made by a newer version of Tolvane, which this one can't read", true},
      {withIndex(Kind::indexWontOpen, {Problem::Kind::notIndex, "/x/notes.db", "", ""}),
       "The index wouldn't open: /x/notes.db is not an index, nor any SQLite file; it was left as it is", true},
      {withIndex(Kind::indexWontOpen, {Problem::Kind::stuck, "/x/index.db", "Permission denied", ""}),
       "The index wouldn't open: The index at /x/index.db is damaged and can't be set aside: Permission denied", true},
      {with(Kind::indexReplaced, "", "/x/index-damaged-2024-05-06-070809.db", ""),
       "The index was damaged, so it was set aside as /x/index-damaged-2024-05-06-070809.db and a fresh one was "
       "started. Reading the drives again fills it; nothing is lost but the time that takes.",
       false},
      {withBehind(Kind::notStored, {Behind::Kind::notStored, "Card", DBError::Cause::full, "Index error: full"}),
       "The index couldn't take what was read from Card: the disk it is on is full. Answers come from what it held "
       "before, so they may miss raws.",
       true},
      {withBehind(Kind::notStored, {Behind::Kind::notStored, "Card", DBError::Cause::other, "Index error: I/O"}),
       "The index couldn't take what was read from Card: Index error: I/O. Answers come from what it held before, so "
       "they may miss raws.",
       true},
      {withBehind(Kind::checkedPartly, {Behind::Kind::unread, "Card", {}, {}}),
       "The raws the index holds have been checked, but it may not hold every raw on the connected drives. Card "
       "hasn't been read to the end.",
       true},
      {withBehind(Kind::checkedPartly, {Behind::Kind::notAnswering, "nas", {}, {}}),
       "The raws on the drives that answered have been checked. nas isn't answering, so what is on it wasn't read.",
       true},
      {withBehind(Kind::checkedPartly, {}),
       "The raws the index holds have been checked, but it may not hold every raw on the connected drives. The index "
       "can only be read, so raws added since it was last written aren't in it.",
       true},
      {withBehind(Kind::checkedPartly, {Behind::Kind::notStored, "Card", DBError::Cause::unwritable, ""}),
       "The raws the index holds have been checked, but it may not hold every raw on the connected drives. The index "
       "couldn't take what was read from Card (it can't be written), so raws added there since its last good read "
       "aren't in it.",
       true},
      {with(Kind::failed, "", "", "Index error: disk says no"), "Index error: disk says no", true},
      {Message::of(Kind::gone), "It isn't there any more. Looking again.", false},
      {Message::of(Kind::allChecked), "Every raw on the connected drives has been checked, or everything was found.",
       false},
      {Message::of(Kind::nothingAlike), "Nothing on the connected drives looks like it.", false},
      {withBehind(Kind::nothingAlike, {Behind::Kind::notAnswering, "nas", {}, {}}),
       "Nothing on the drives that answered looks like it. nas isn't answering, so what is on it wasn't read.", true},
      {with(Kind::wontConnect, "Photos", "", "The server refused the login"),
       "Photos wouldn't connect: The server refused the login", true},
      {Message::of(Kind::alreadyRaw), "That's already a raw. Drop the JPEG instead.", true},
      {Message::of(Kind::noPictures), "No pictures in there. Drop a JPEG.", true},
      {with(Kind::leftOut, "", "", "", 1), "Only the first 2,000 pictures were taken; 1 more was left out.", false},
      {with(Kind::leftOut, "", "", "", 3000), "Only the first 2,000 pictures were taken; 3000 more were left out.",
       false},
      {with(Kind::notAnswering, "nas", "", ""), "nas isn't answering.", true},
      {with(Kind::droppedNotAnswering, "nas", "", ""), "nas isn't answering, so what was dropped from it was left out.",
       true},
      {with(Kind::cannotRead, "", "/x/a.jpg", "No such file or directory"),
       "Can't read /x/a.jpg: No such file or directory", true},
      {Message::copiedOut({1, 0, {}, 0, {}, {}}), "1 copied and checked.", false},
      {Message::copiedOut({0, 0, {{Copier::Fault::Step::notAnswering, "A.RAF", "nas", 0}}, 0, {}, {{"card", false, 1}}},
                          Kind::nothingToCopy),
       "A.RAF: nas isn't answering\nPlug in card for 1 raw.", true},
      {Message::copiedOut({0, 0, {}, 0, {}, {{"card", false, 2}}}, Kind::nothingToCopy), "Plug in card for 2 raws.",
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::Words::message(c.message), c.text);
    // The flag is not fixed by the kind alone. nothingAlike is an error only in the row where a
    // drive didn't answer, and nothingToCopy only in the row with a fault, not in the one that
    // just asks for a drive.
    EXPECT_EQ(c.message.error(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace tolvane
