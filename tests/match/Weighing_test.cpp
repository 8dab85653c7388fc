/*
 * Pins the verdict FinderSteps gives when one indexed raw is weighed against one JPEG: how sure
 * the match is, for what reason, or that there is none. A table of cases is turned into a FileRow
 * and a Shot, passed through hit, and for rows that are not small through weigh as well, which
 * must agree. Further tests build their rows by hand to check how a raw name kept by an export and
 * a raw of another camera maker change the reason. Everything is in memory, and each test builds
 * its own rows and shots.
 */
#include <gtest/gtest.h>

#include "match/FinderSteps.h"
#include "match/RawFinder.h"

namespace tolvane {
namespace {

// The clock cases below are written as offsets from this text, so 07:11:12 is 3 hours behind it.
// Its day is also the default day of the row; changing one without the other would turn the
// same-day cases into different-day ones.
constexpr const char* noon = "2020:03:12 10:11:12";

// One row weighed against one JPEG whose keys are {DSCF7522}. The defaults
// are a full raw of that key taken by the same camera, and a JPEG with a
// valid capture time and no day in its name.
struct WeighCase {
  // Has no default, so each case must set it: it is streamed into the failure messages, and left
  // out it would be a null pointer.
  const char* what;
  // the row
  const char* key = "DSCF7522";
  // Unset and empty are different states of a row, but both count as no capture time: with the day
  // agreeing, either one gives likely with sameDayNoTime.
  std::optional<std::string> captured = std::nullopt;
  // Compared as the digits after a decimal point, so "5" equals "50" but not "05". If either side
  // is empty the fractions cannot decide, and a renamed raw of the same second stays at likely.
  const char* subsec = "";
  const char* model = "X-T3";
  // Stands in when the row has no capture time; 0 means no day. A capture time in the row goes
  // before it: with the time on the 13th and this still on the 12th, a JPEG named for the 12th
  // gets no hit.
  std::int64_t day = 20200312;
  const char* name = "DSCF7522.RAF";
  // Far above the 4,000,000 bytes under which a DNG counts as small, so cases that only change the
  // name's extension are not lowered by size.
  std::int64_t size = 50'000'000;
  // the JPEG
  const char* shotTime = noon;
  const char* shotSubsec = "";
  const char* shotModel = "X-T3";
  // The day read from the JPEG's file name, 0 for none. It matters when the JPEG's capture time is
  // missing or invalid, as with 0000:00:00 00:00:00.
  std::int64_t nameDay = 0;
  // the verdict of `hit`
  std::optional<Sureness> sure = std::nullopt;
  // This and the fields after it are compared only when a hit is expected; in a case that leaves
  // sure unset they are ignored.
  Reason reason = Reason::noTime;
  bool sameName = false;
  // A distance without direction: a raw clock 14 hours behind and one 14 hours ahead both give 14.
  std::int64_t hours = 0;
  bool smallDng = false;
  // GoogleTest finds this through the parameter's type and prints the case's description instead
  // of the raw bytes of the struct.
  friend void PrintTo(const WeighCase& c, std::ostream* os) { *os << c.what; }
};

// Needs no state of its own; it exists to hand a WeighCase to each run of the test.
class Weigh : public testing::TestWithParam<WeighCase> {};

TEST_P(Weigh, Verdict) {
  const WeighCase& c = GetParam();
  FileRow row;
  row.id = 1;
  row.vol = "card";
  row.name = c.name;
  row.key = c.key;
  row.size = c.size;
  row.day = c.day;
  row.captured = c.captured;
  row.subsec = c.subsec;
  row.model = c.model;
  // Filled by position: capture time, fraction, make, model, software and the raw name an export
  // keeps. The last two are empty here, so the kept-name reason stays out of this table.
  const Shot shot{c.shotTime, c.shotSubsec, "FUJIFILM", c.shotModel, "", ""};
  // The one key the JPEG offers. A case that gives its row another key, or an empty one, is
  // therefore a renamed raw that needs its capture time to match.
  const std::vector<std::string> keys{"DSCF7522"};

  const std::optional<Hit> hit = FinderSteps::hit(row, shot, c.nameDay, keys);
  if (!c.sure) {
    // Comparing with nullopt rather than testing for false lets a failure print the unexpected
    // hit.
    EXPECT_EQ(hit, std::nullopt) << c.what;
  } else {
    // Must be an ASSERT, since the lines after it dereference the hit.
    ASSERT_TRUE(hit) << c.what;
    // The hit has to carry the whole row back unchanged, not just its id.
    EXPECT_EQ(hit->row, row);
    EXPECT_EQ(hit->sure, *c.sure) << c.what;
    EXPECT_EQ(hit->reason, c.reason) << c.what;
    EXPECT_EQ(hit->sameName, c.sameName) << c.what;
    EXPECT_EQ(hit->hours, c.hours) << c.what;
    EXPECT_EQ(hit->smallDng, c.smallDng) << c.what;
  }
  // For other rows both calls must give the same answer, no hit included. Small rows are left out
  // because hit treats them specially: a DNG of 3,999,999 bytes that would be sure is expected at
  // likely with smallDng set.
  if (!FinderSteps::small(row)) {
    EXPECT_EQ(FinderSteps::weigh(row, shot, c.nameDay, keys), hit) << c.what;
  }
}

// A case that does not set sure expects no hit. The clock cases mark the edges of the rule:
// 20:11:12 the day before is exactly 14 hours off and passes, 15 hours does not, and 07:11:11 is
// 10,801 seconds off, no multiple of 3,600, so it fails too. The huge negative seconds check that
// a time which cannot be subtracted gives no hit instead of overflowing. Designated initializers
// must follow the order of the fields in WeighCase, so moving a field there means reordering the
// cases.
INSTANTIATE_TEST_SUITE_P(
    RawFinder, Weigh,
    testing::Values(
        // Both capture times known: the models must agree.
        WeighCase{.what = "same key and time",
                  .captured = noon,
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "maker in front of the row's model",
                  .captured = noon,
                  .model = "FUJIFILM X-T3",
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "maker in front of the JPEG's model",
                  .captured = noon,
                  .shotModel = "Fujifilm X-T3",
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "row model empty",
                  .captured = noon,
                  .model = "",
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "JPEG model empty",
                  .captured = noon,
                  .shotModel = "",
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "case and punctuation",
                  .captured = noon,
                  .model = "x t-3.",
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "full case mapping",
                  .captured = noon,
                  .model = "Straße 1",
                  .shotModel = "STRASSE-1",
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "another model", .captured = noon, .model = "X-T4"},
        WeighCase{.what = "a model that only begins alike", .captured = noon, .model = "X-T30"},
        // Renamed: the same capture text, then the fractions decide.
        WeighCase{.what = "renamed, fractions 5 and 50",
                  .key = "IMG0001",
                  .captured = noon,
                  .subsec = "50",
                  .shotSubsec = "5",
                  .sure = Sureness::sure,
                  .reason = Reason::sameFraction},
        WeighCase{.what = "renamed, fractions 05 and 5",
                  .key = "IMG0001",
                  .captured = noon,
                  .subsec = "05",
                  .shotSubsec = "5"},
        WeighCase{.what = "renamed, only the digits of a fraction count",
                  .key = "IMG0001",
                  .captured = noon,
                  .subsec = ".50",
                  .shotSubsec = "5",
                  .sure = Sureness::sure,
                  .reason = Reason::sameFraction},
        WeighCase{.what = "renamed, row fraction missing",
                  .key = "IMG0001",
                  .captured = noon,
                  .shotSubsec = "5",
                  .sure = Sureness::likely,
                  .reason = Reason::sameSecond},
        WeighCase{.what = "renamed, JPEG fraction missing",
                  .key = "",
                  .captured = noon,
                  .subsec = "5",
                  .sure = Sureness::likely,
                  .reason = Reason::sameSecond},
        WeighCase{.what = "renamed, another time", .key = "IMG0001", .captured = "2020:03:12 10:11:13"},
        // Same key, another time: a clock moved by whole hours, up to 14.
        WeighCase{.what = "clock 3 hours behind",
                  .captured = "2020:03:12 07:11:12",
                  .sure = Sureness::likely,
                  .reason = Reason::clockMoved,
                  .sameName = true,
                  .hours = 3},
        WeighCase{.what = "clock 14 hours behind",
                  .captured = "2020:03:11 20:11:12",
                  .sure = Sureness::likely,
                  .reason = Reason::clockMoved,
                  .sameName = true,
                  .hours = 14},
        WeighCase{.what = "clock 14 hours ahead",
                  .captured = "2020:03:13 00:11:12",
                  .sure = Sureness::likely,
                  .reason = Reason::clockMoved,
                  .sameName = true,
                  .hours = 14},
        WeighCase{.what = "clock 15 hours behind", .captured = "2020:03:11 19:11:12"},
        WeighCase{.what = "3 hours and a second", .captured = "2020:03:12 07:11:11"},
        WeighCase{.what = "row time unreadable", .captured = "not a time"},
        WeighCase{.what = "row time too far off to subtract", .captured = "2020:03:12 10:11:-9223372036854775807"},
        // One capture time unknown: only the key can carry a hit.
        WeighCase{
            .what = "renamed, no JPEG time", .key = "IMG0001", .captured = noon, .shotTime = "", .nameDay = 20200312},
        WeighCase{.what = "renamed, no row time", .key = "IMG0001"},
        // Same key with the JPEG's capture time: the row's day.
        WeighCase{.what = "no row time, same day",
                  .sure = Sureness::likely,
                  .reason = Reason::sameDayNoTime,
                  .sameName = true},
        WeighCase{.what = "no row time, another day",
                  .day = 20200311,
                  .sure = Sureness::name,
                  .reason = Reason::noTime,
                  .sameName = true},
        WeighCase{.what = "row read without a time, no day",
                  .captured = "",
                  .day = 0,
                  .sure = Sureness::name,
                  .reason = Reason::noTime,
                  .sameName = true},
        WeighCase{.what = "row read without a time, same day",
                  .captured = "",
                  .sure = Sureness::likely,
                  .reason = Reason::sameDayNoTime,
                  .sameName = true},
        // Same key without the JPEG's capture time: the day in its name.
        WeighCase{.what = "no JPEG time, row time on the name day",
                  .captured = "2020:03:12 08:00:00",
                  .model = "X-T4",
                  .shotTime = "",
                  .nameDay = 20200312,
                  .sure = Sureness::likely,
                  .reason = Reason::sameDay,
                  .sameName = true},
        WeighCase{.what = "no JPEG time, row time on another day",
                  .captured = "2020:03:13 08:00:00",
                  .shotTime = "",
                  .nameDay = 20200312},
        WeighCase{.what = "no JPEG time, no row time, same day",
                  .shotTime = "",
                  .nameDay = 20200312,
                  .sure = Sureness::likely,
                  .reason = Reason::sameDayNoTime,
                  .sameName = true},
        WeighCase{.what = "no JPEG time, no row time, another day",
                  .day = 20200311,
                  .shotTime = "",
                  .nameDay = 20200312,
                  .sure = Sureness::name,
                  .reason = Reason::noJpegTime,
                  .sameName = true},
        WeighCase{.what = "invalid JPEG time, the name day counts",
                  .shotTime = "0000:00:00 00:00:00",
                  .nameDay = 20200312,
                  .sure = Sureness::likely,
                  .reason = Reason::sameDayNoTime,
                  .sameName = true},
        WeighCase{.what = "no JPEG time, no name day",
                  .captured = noon,
                  .shotTime = "",
                  .sure = Sureness::name,
                  .reason = Reason::noJpegTime,
                  .sameName = true},
        // A small DNG is never more than likely.
        WeighCase{.what = "3,999,999-byte DNG, sure",
                  .captured = noon,
                  .name = "DSCF7522.DNG",
                  .size = 3'999'999,
                  .sure = Sureness::likely,
                  .reason = Reason::sameTime,
                  .sameName = true,
                  .smallDng = true},
        WeighCase{.what = "4,000,000-byte DNG, sure",
                  .captured = noon,
                  .name = "DSCF7522.dng",
                  .size = 4'000'000,
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true},
        WeighCase{.what = "small DNG at name",
                  .day = 20200311,
                  .name = "DSCF7522.Dng",
                  .size = 3'999'999,
                  .sure = Sureness::name,
                  .reason = Reason::noTime,
                  .sameName = true,
                  .smallDng = true},
        WeighCase{.what = "small file that is not a DNG",
                  .captured = noon,
                  .size = 1000,
                  .sure = Sureness::sure,
                  .reason = Reason::sameTime,
                  .sameName = true}));

// A frame number found only through the raw name the export keeps says so,
// whatever the capture times make of it; one the JPEG's own name carries
// too is a frame-number match, and a renamed raw found by its capture time
// keeps its reason.
TEST(RawNameTest, OnlyAKeyOfTheKeptNameAloneGivesTheRawNameReason) {
  // The last field is the raw name the export kept; its key is DSCF7522, the one passed to hit
  // below.
  const Shot shot{noon, "25", "FUJIFILM", "X-T3", "Adobe Lightroom", "DSCF7522.RAF"};
  const struct {
    const char* what;
    const char* key;
    std::optional<std::string> captured;
    // Keys that come from the JPEG's own file name. Empty means that a matching key can only have
    // come from the kept name.
    std::vector<std::string> ownKeys;
    Sureness sure;
    Reason reason;
  } cases[] = {
      {"kept name only, same time", "DSCF7522", noon, {}, Sureness::sure, Reason::rawName},
      {"kept name only, clock moved", "DSCF7522", "2020:03:12 07:11:12", {}, Sureness::likely, Reason::rawName},
      {"kept name only, no raw time", "DSCF7522", std::nullopt, {}, Sureness::likely, Reason::rawName},
      {"own name too", "DSCF7522", noon, {"DSCF7522"}, Sureness::sure, Reason::sameTime},
      {"renamed raw, same moment", "IMG0001", noon, {}, Sureness::sure, Reason::sameFraction},
  };
  for (const auto& c : cases) {
    FileRow row;
    row.id = 1;
    row.name = std::string(c.key) + ".RAF";
    row.key = c.key;
    row.size = 50'000'000;
    // The day of the shot, so the case without a raw time still reaches likely through the day,
    // while its reason is rawName and not sameDayNoTime.
    row.day = 20200312;
    row.captured = c.captured;
    // Equal to the shot's fraction, which is what lets the renamed raw reach sure with
    // sameFraction.
    row.subsec = "25";
    row.model = "X-T3";
    // The fourth argument holds all the keys to look for, the fifth those among them that the
    // JPEG's own name carries.
    const std::optional<Hit> hit = FinderSteps::hit(row, shot, 0, {"DSCF7522"}, c.ownKeys);
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->sure, c.sure) << c.what;
    EXPECT_EQ(hit->reason, c.reason) << c.what;
    // Holds for the clock-moved case as well: the times are 3 hours apart, but hours belongs with
    // the clockMoved reason, which rawName has replaced.
    EXPECT_EQ(hit->hours, 0) << c.what;
  }
}

// Which raws a JPEG's camera maker could have written, by the extension.
TEST(OtherMakerTest, ByTheExtensionAndTheMakeTheJpegNames) {
  const struct {
    // The make as the JPEG spells it. Long and short forms must be recognised alike, such as NIKON
    // CORPORATION and NIKON, and a make of blanks counts as none.
    const char* make;
    const char* name;
    // True needs both sides known: an extension tied to some maker and a make that is not one of
    // those it is tied to. One extension can belong to several makes, as PEF does to Pentax, Ricoh
    // and Samsung, so a new pairing belongs in this table too.
    bool other;
  } cases[] = {
      {"NIKON CORPORATION", "_DSC4502.ARW", true},
      {"NIKON", "DSC_4502.NEF", false},
      {"NIKON CORPORATION", "DSCN4502.nrw", false},
      {"NIKON", "DSC_4502.DNG", false},  // anyone's
      {"NIKON", "DSC_4502.MRW", false},  // tied to no maker here
      {"NIKON", "DSC_4502.CR2", true},
      {"", "_DSC4502.ARW", false},  // the JPEG names no maker
      {" \t", "_DSC4502.ARW", false},
      {"Apple", "IMG_4502.CR3", true},  // a phone writes no camera maker's raw
      {"Canon", "IMG_4502.CR3", false},
      {"FUJIFILM", "DSCF4502.RAF", false},
      {"OLYMPUS IMAGING CORP.", "P4502.ORF", false},
      {"OM Digital Solutions", "P4502.ORF", false},
      {"RICOH IMAGING COMPANY, LTD.", "IMGP4502.PEF", false},  // Pentax's bodies since 2013
      {"PENTAX", "IMGP4502.PEF", false},
      {"SAMSUNG", "SAM_4502.PEF", false},  // Samsung's GX bodies
      {"SAMSUNG", "SAM_4502.SRW", false},
      {"Hasselblad", "DSC04502.ARW", false},  // Sony bodies sold as Hasselblads
      {"Hasselblad", "B0004502.3FR", false},
      {"Phase One", "CF004502.IIQ", false},
      {"Leaf", "CF004502.IIQ", false},
      {"LEICA", "L1004502.RWL", false},
      {"Panasonic", "P1004502.RWL", true},
      {"Panasonic", "P1004502.RW2", false},
      {"SIGMA", "SDIM4502.X3F", false},
      {"SONY", "DSC04502.SR2", false},
      {"SONY", "DSCF4502.RAF", true},
  };
  // Makes and names repeat across the table, so both are printed to tell which pair failed.
  for (const auto& c : cases) EXPECT_EQ(FinderSteps::otherMaker(c.make, c.name), c.other) << c.make << " " << c.name;
}

// A name-only candidate of another maker says so; anything surer, for which
// the capture time or day agree, keeps its own reason.
TEST(OtherMakerTest, MarksOnlyNameHits) {
  // No capture time or day is given to the row, which leaves the key as the only thing that can
  // carry a hit.
  FileRow row;
  row.id = 1;
  row.name = "_DSC4502.ARW";
  row.key = "DSC4502";
  row.size = 25'000'000;
  const Shot nikon{"2021:07:08 09:10:11", "", "NIKON CORPORATION", "NIKON Z 6", "", ""};

  const std::optional<Hit> byName = FinderSteps::hit(row, nikon, 0, {"DSC4502"});
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->sure, Sureness::name);
  // The key matches but a Nikon does not write ARW, so this reason takes the place of noTime; the
  // hit itself is kept.
  EXPECT_EQ(byName->reason, Reason::otherMaker);

  // The day of the shot's capture time. It lifts the same row from name to likely, and although
  // the extension is still ARW the maker no longer shows in the reason.
  row.day = 20210708;
  const std::optional<Hit> byDay = FinderSteps::hit(row, nikon, 0, {"DSC4502"});
  ASSERT_TRUE(byDay);
  EXPECT_EQ(byDay->sure, Sureness::likely);
  EXPECT_EQ(byDay->reason, Reason::sameDayNoTime);

  // The day has to be cleared again, or the hit would stay at likely and the name-only reason
  // would not be reached.
  row.day = 0;
  // Only the name changes. The key was set by hand and still matches, so the difference in the
  // reason comes from the extension alone.
  row.name = "DSC_4502.NEF";
  const std::optional<Hit> own = FinderSteps::hit(row, nikon, 0, {"DSC4502"});
  ASSERT_TRUE(own);
  EXPECT_EQ(own->reason, Reason::noTime);
}

}  // namespace
}  // namespace tolvane
