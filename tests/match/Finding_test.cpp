#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "match/RawFinder.h"
#include "samples/PhotoBytes.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using Listing = PhotoIndex::Listing;
using test::PhotoDrive;

constexpr char taken[] = "2020:03:12 10:11:12";

Listing::File file(const std::string& name, const std::string& key, std::int64_t size, std::int64_t day,
                   Kind kind = Kind::raw, std::int64_t mtime = 1'000'000'000) {
  return {name, key, kind, size, mtime, day};
}

Shot shotAt(const std::string& captured) { return Shot{captured, "25", "FUJIFILM", "X-T3", "", ""}; }

class FindingTest : public testing::Test {
 protected:
  // A drive that is not plugged in now, known to the index with these folders.
  Drive away(const std::string& id, const std::vector<Listing>& listings) {
    Drive drive;
    drive.id = drive.name = id;
    drive.mount = "/media/" + id;
    index.saveDrive(drive);
    index.save(listings, id);
    return drive;
  }

  // The row id of the only file of that name.
  std::int64_t idOf(const std::string& name) {
    return std::stoll(test::query(store / "index.db", test::IndexSql::fileId(name)));
  }
  // A file's stored capture text, "NULL" when it was never read.
  std::string capturedOf(const std::string& name) {
    return test::query(store / "index.db", test::IndexSql::captured(name));
  }
  // What an earlier search would have read from the file's header.
  void remembered(const std::string& name, const std::string& captured) {
    index.remember({{idOf(name), shotAt(captured)}});
  }

  // A JPEG dropped from outside every drive.
  std::string drop(const std::string& name, const std::string& bytes) {
    test::writeFile(exports / name, bytes);
    return exports / name;
  }

  test::TempDir store;
  test::TempDir exports;
  PhotoIndex index{store / "index.db"};
  RawFinder finder{index};
};

std::vector<std::string> names(const std::vector<Match>& matches) {
  std::vector<std::string> out;
  for (const Match& match : matches) out.push_back(match.name);
  return out;
}

struct Dropped {
  const char* name;
  const char* rawName;  // preserved in the JPEG's XMP
  Reason reason;
};
// Each case is named by what it shows, in test names as well.
void PrintTo(const Dropped& d, std::ostream* out) {
  *out << d.name << (*d.rawName ? std::string(" naming ") + d.rawName : std::string());
}

class SureMatch : public FindingTest, public testing::WithParamInterface<Dropped> {};

TEST_P(SureMatch, OnAConnectedDriveWithItsPath) {
  PhotoDrive card("card");
  card.put("DCIM/20200312_DSCF7522.RAF", test::raw(taken));
  card.scan(index);
  const std::string jpeg = drop(GetParam().name, test::exported(taken, GetParam().rawName));

  const Answer answer = finder.find(jpeg, {card.drive()});
  ASSERT_EQ(answer.matches.size(), 1u);
  const Match& best = answer.matches[0];
  EXPECT_EQ(best.name, "20200312_DSCF7522.RAF");
  EXPECT_EQ(best.sureness, Sureness::sure);
  EXPECT_EQ(best.reason, GetParam().reason);
  EXPECT_TRUE(best.sameName);
  EXPECT_EQ(best.captured, taken);
  ASSERT_EQ(best.copies.size(), 1u);
  EXPECT_EQ(best.copies[0].drive, "card");
  EXPECT_EQ(best.path(), card / "DCIM/20200312_DSCF7522.RAF");
  EXPECT_EQ(answer.shot.captured, taken);
  EXPECT_EQ(answer.others, 0);
  EXPECT_FALSE(answer.cameraJpeg);
  // What was read is stored for the next search.
  EXPECT_EQ(capturedOf("20200312_DSCF7522.RAF"), taken);
}

INSTANTIATE_TEST_SUITE_P(FindingTest, SureMatch,
                         testing::Values(Dropped{"20200312_DSCF7522-41.jpg", "", Reason::sameTime},
                                         // Its name is found only through the name the export keeps.
                                         Dropped{"Holiday.jpg", "20200312_DSCF7522.RAF", Reason::rawName},
                                         // Its own name has the frame number too.
                                         Dropped{"20200312_DSCF7522-41.jpg", "20200312_DSCF7522.RAF",
                                                 Reason::sameTime}));

// A Minolta's MRW, which the index did not hold once, is read and found
// like any raw, sure by its capture time.
TEST_F(FindingTest, AMinoltaExportFindsItsMrw) {
  namespace pb = PhotoBytes;
  const pb::Facts facts{"KONICA MINOLTA", "DYNAX 7D", "", "", "2005:06:07 08:09:10", ""};
  PhotoDrive card("card");
  card.put("2005/PICT0042.MRW", pb::mrw(facts));
  card.scan(index);
  const std::string jpeg = drop("PICT0042-Edit.jpg", pb::jpeg({pb::exifSegment(facts)}));
  const Answer answer = finder.find(jpeg, {card.drive()});
  ASSERT_EQ(names(answer.matches), std::vector<std::string>{"PICT0042.MRW"});
  EXPECT_EQ(answer.matches[0].sureness, Sureness::sure);
  EXPECT_EQ(answer.matches[0].reason, Reason::sameTime);
  EXPECT_EQ(answer.matches[0].kind, Kind::raw);
}

// Raws whose capture times cannot be read are candidates by name alone; of
// those, a raw that the JPEG's camera maker does not write comes last,
// saying why, however large it is, and stays among the candidates.
TEST_F(FindingTest, ANameOnlyRawOfAnotherMakerComesAfterTheOnesTheJpegsCameraCouldHaveWritten) {
  namespace pb = PhotoBytes;
  PhotoDrive archive("archive");
  archive.put("2019/_DSC4502.ARW", std::string(4000, 'x'));
  archive.put("2021/DSC_4502.NEF", std::string(3000, 'x'));
  archive.put("2021/DSC_4502.DNG", std::string(2000, 'x'));
  archive.scan(index);
  const std::string jpeg =
      drop("DSC_4502-Edit.jpg", pb::jpeg({pb::exifSegment({"NIKON CORPORATION", "NIKON Z 6", "Adobe Lightroom", "",
                                                           "2021:07:08 09:10:11", ""})}));
  const Answer answer = finder.find(jpeg, {archive.drive()});
  ASSERT_EQ(names(answer.matches), (std::vector<std::string>{"DSC_4502.NEF", "DSC_4502.DNG", "_DSC4502.ARW"}));
  for (const Match& match : answer.matches) EXPECT_EQ(match.sureness, Sureness::name);
  EXPECT_EQ(answer.matches[0].reason, Reason::noTime);
  EXPECT_EQ(answer.matches[2].reason, Reason::otherMaker);
  EXPECT_TRUE(answer.matches[2].otherMaker());
}

// An uncompressed raw has one size per camera, and a frame counter wraps:
// two photographs of one name and size, taken a year apart on two drives,
// are two candidates, each with its one copy.
TEST_F(FindingTest, TheSameNameAndSizeTakenAtTwoTimesAreTwoCandidates) {
  namespace pb = PhotoBytes;
  PhotoDrive home("home"), usb("usb");
  home.put("2014/DSC05555.ARW", pb::tiff({"SONY", "ILCE-7", "", "", "2014:05:01 10:00:00", ""}));
  usb.put("2015/DSC05555.ARW", pb::tiff({"SONY", "ILCE-7", "", "", "2015:06:01 10:00:00", ""}));
  home.scan(index);
  usb.scan(index);
  // Stripped of its metadata: only the name is left to go on.
  const std::string jpeg = drop("DSC05555.jpg", pb::jpeg({}));
  const Answer answer = finder.find(jpeg, {home.drive(), usb.drive()});
  ASSERT_EQ(answer.matches.size(), 2u);
  std::set<std::string> taken;
  for (const Match& match : answer.matches) {
    EXPECT_EQ(match.copies.size(), 1u);
    taken.insert(match.captured);
  }
  EXPECT_EQ(taken, (std::set<std::string>{"2014:05:01 10:00:00", "2015:06:01 10:00:00"}));
}

TEST_F(FindingTest, ARawOnAnUnpluggedDriveIsSureWithoutAPathAndOutOfTheQuickSearch) {
  PhotoDrive card("card");
  card.put("DCIM/20200312_DSCF7522.RAF", test::raw(taken));
  card.scan(index);
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));
  finder.find(jpeg, {card.drive()});  // reads and stores the raw's capture time

  const Answer answer = finder.find(jpeg, {card.unplugged()});
  ASSERT_EQ(answer.matches.size(), 1u);
  EXPECT_EQ(answer.matches[0].sureness, Sureness::sure);
  ASSERT_EQ(answer.matches[0].copies.size(), 1u);
  EXPECT_EQ(answer.matches[0].copies[0].drive, "card");
  EXPECT_FALSE(answer.matches[0].copies[0].path);
  EXPECT_TRUE(finder.find(jpeg, {card.unplugged()}, true).matches.empty());
}

TEST_F(FindingTest, ANetworkShareIsSearchedOnlyByTheFullSearch) {
  PhotoDrive nas("nas", true);
  nas.put("2020/20200312_DSCF7522.RAF", test::raw(taken));
  nas.scan(index);
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));

  const Answer quick = finder.find(jpeg, {nas.drive()}, true);
  EXPECT_TRUE(quick.matches.empty());
  EXPECT_EQ(quick.others, 0);
  EXPECT_EQ(capturedOf("20200312_DSCF7522.RAF"), "NULL");  // the share was not touched

  const Answer full = finder.find(jpeg, {nas.drive()});
  ASSERT_EQ(full.matches.size(), 1u);
  EXPECT_EQ(full.matches[0].sureness, Sureness::sure);
  EXPECT_EQ(full.matches[0].path(), nas / "2020/20200312_DSCF7522.RAF");
  EXPECT_TRUE(full.matches[0].copies[0].network);
}

TEST_F(FindingTest, OfTwoThousandRowsForAKeyFifteenHundredAreWeighedThoseOfTheJpegsDaysFirst) {
  // One in four was filed on the JPEG's day; the rest on another.
  std::vector<Listing> folders;
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t day = i % 4 == 3 ? 20200312 : 20190101;
    folders.push_back({"f" + std::to_string(i), 1, {file("DSCF7522.RAF", "DSCF7522", 30'000'000 + i, day)}, {}});
  }
  const Drive vault = away("vault", folders);
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));

  // The JPEG's days first, then the others, each in the order of the lookup.
  std::set<std::int64_t> expected;
  std::size_t otherDays = 0;
  for (const FileRow& row : index.byKey("DSCF7522", false))
    if (row.day == 20200312 || otherDays++ < 1000) expected.insert(row.id);

  const Answer answer = finder.find(jpeg, {vault});
  std::set<std::int64_t> weighed;  // every row without a capture time is a hit here
  for (const Match& match : answer.matches)
    for (const Copy& copy : match.copies) weighed.insert(copy.id);
  EXPECT_EQ(weighed.size(), 1500u);
  EXPECT_EQ(weighed, expected);
  EXPECT_EQ(answer.others, 0);
  EXPECT_EQ(std::count_if(answer.matches.begin(), answer.matches.end(),
                          [](const Match& m) { return m.sureness == Sureness::likely; }),
            500);
}

TEST_F(FindingTest, ARenamedRawWithTheExactCaptureTimeJoinsNameOnlyHitsAndNoCameraJpegIsSought) {
  const Drive vault = away("vault", {{"old", 1, {file("DSCF7522.RAF", "DSCF7522", 30'000'000, 20190101)}, {}},
                                     {"trip", 1, {file("Holiday-001.RAF", "", 31'000'000, 0)}, {}}});
  remembered("Holiday-001.RAF", taken);
  PhotoDrive card("card");  // the camera's own JPEG, which would qualify
  card.put("DCIM/DSCF7522.JPG", test::jpeg(taken, "Digital Camera X-T3 Ver3.00", 2'000'000));
  card.scan(index);
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));

  const Answer answer = finder.find(jpeg, {vault, card.drive()});
  EXPECT_EQ(names(answer.matches), (std::vector<std::string>{"Holiday-001.RAF", "DSCF7522.RAF"}));
  EXPECT_EQ(answer.matches[0].sureness, Sureness::sure);
  EXPECT_EQ(answer.matches[0].reason, Reason::sameFraction);
  EXPECT_FALSE(answer.matches[0].sameName);
  EXPECT_EQ(answer.matches[1].sureness, Sureness::name);
  EXPECT_EQ(answer.others, 0);
  EXPECT_FALSE(answer.cameraJpeg);
  EXPECT_EQ(capturedOf("DSCF7522.JPG"), "NULL");
}

TEST_F(FindingTest, ARawWhoseModificationTimeIsTheCaptureTimeShiftedByWholeHoursIsReadAndFound) {
  const std::int64_t s = *Shot::seconds(taken);
  PhotoDrive card("card");
  card.put("trip/A.RAF", test::raw(taken), s - 3 * 3600 + 5);  // the window's late end
  // The window's early end, 14 hours on; a byte longer, so not taken for a copy of A.
  card.put("trip/B.RAF", test::raw(taken, "2500"), s + 14 * 3600 - 3);
  card.put("trip/C.RAF", test::raw(taken), s - 2 * 3600 + 6);          // just outside a window
  card.put("trip/D.RAF", test::raw("2020:03:12 09:11:12"), s + 3600);  // in a window, taken at another time
  card.put("trip/E.RAF", test::raw(taken), s - 15 * 3600);             // further off than any time zone
  card.scan(index);
  const std::string jpeg = drop("Export.jpg", test::exported(taken));

  const Answer answer = finder.find(jpeg, {card.drive()});
  std::vector<std::string> found = names(answer.matches);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"A.RAF", "B.RAF"}));
  for (const Match& match : answer.matches) EXPECT_EQ(match.sureness, Sureness::sure);
  EXPECT_EQ(capturedOf("C.RAF"), "NULL");
  EXPECT_EQ(capturedOf("D.RAF"), "2020:03:12 09:11:12");
  EXPECT_EQ(capturedOf("E.RAF"), "NULL");
}

struct DayCase {
  const char* captured;  // the JPEG's
  std::int64_t filed;    // the raw's day in the index
  bool found;
};
void PrintTo(const DayCase& c, std::ostream* out) {
  *out << "taken " << c.captured << ", filed " << c.filed << (c.found ? ", found" : ", not found");
}

class DaySearch : public FindingTest, public testing::WithParamInterface<DayCase> {};

TEST_P(DaySearch, LooksUpTheDayTheDayBeforeAndMonthAndDaySwappedWhileThatIsADate) {
  const DayCase& c = GetParam();
  PhotoDrive card("card");
  card.put("x/R.RAF", test::raw(c.captured), 1'000'000'000);  // a modification time far from the capture time
  index.saveDrive(card.drive());
  index.save({{"x", 1, {file("R.RAF", "", std::int64_t(test::raw(c.captured).size()), c.filed)}, {}}}, "card");
  const std::string jpeg = drop("Export.jpg", test::exported(c.captured));

  const Answer answer = finder.find(jpeg, {card.drive()});
  if (c.found) {
    EXPECT_EQ(names(answer.matches), std::vector<std::string>{"R.RAF"});
  } else {
    EXPECT_TRUE(answer.matches.empty());
    EXPECT_EQ(capturedOf("R.RAF"), "NULL");
  }
}

INSTANTIATE_TEST_SUITE_P(
    FindingTest, DaySearch,
    testing::Values(DayCase{"2020:03:05 10:00:00", 20200305, true}, DayCase{"2020:03:05 10:00:00", 20200304, true},
                    DayCase{"2020:03:05 10:00:00", 20200503, true}, DayCase{"2020:03:05 10:00:00", 20200306, false},
                    DayCase{"2020:03:13 10:00:00", 20201303, false}, DayCase{"2020:03:01 10:00:00", 20200229, true}));

class SmallDng : public FindingTest, public testing::WithParamInterface<std::int64_t> {};

TEST_P(SmallDng, ThatIsSureStopsTheCaptureTimeSearchOnlyWhenFullSize) {
  const std::int64_t size = GetParam();
  const bool small = size < 4'000'000;
  const Drive vault = away("vault", {{"edits", 1, {file("DSCF7522.dng", "DSCF7522", size, 20200312)}, {}},
                                     {"trip", 1, {file("Holiday-001.RAF", "", 31'000'000, 0)}, {}}});
  remembered("DSCF7522.dng", taken);
  remembered("Holiday-001.RAF", taken);
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));

  const Answer answer = finder.find(jpeg, {vault});
  EXPECT_EQ(names(answer.matches), small ? (std::vector<std::string>{"Holiday-001.RAF", "DSCF7522.dng"})
                                         : (std::vector<std::string>{"DSCF7522.dng"}));
  const Match& dng = answer.matches.back();
  EXPECT_EQ(dng.sureness, small ? Sureness::likely : Sureness::sure);
  EXPECT_EQ(dng.copies.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FindingTest, SmallDng, testing::Values(3'999'999, 4'000'000));

enum class Then { nothing, unplug, vanish, dropItself };

struct CameraCase {
  const char* name;
  const char* captured;  // the camera JPEG's
  const char* software;  // the camera JPEG's
  std::int64_t size;     // the camera JPEG's; the dropped one has 1,200,000 bytes
  Then then;             // what happens after a first search
  bool qualifies;
  friend void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
};

class CameraJpeg : public FindingTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraJpeg, IsFoundWhenNoRawIsLikelyAndRefusedForEachReason) {
  const CameraCase& c = GetParam();
  PhotoDrive card("card");
  const std::string own = "DCIM/DSCF7522.JPG";
  card.put(own, test::jpeg(c.captured, c.software, c.size));
  card.scan(index);
  std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::jpeg(taken, "Adobe Lightroom", 1'200'000));
  Drive drive = card.drive();
  finder.find(jpeg, {drive});  // reads and stores the camera JPEG's capture time
  if (c.then == Then::unplug) drive = card.unplugged();
  if (c.then == Then::vanish) std::filesystem::remove(card / own);
  if (c.then == Then::dropItself) {
    // The camera's JPEG itself, smaller now than when the drive was read.
    card.put(own, test::jpeg(c.captured, c.software, 1'100'000));
    jpeg = card / own;
  }

  const Answer answer = finder.find(jpeg, {drive});
  EXPECT_TRUE(answer.matches.empty());
  if (!c.qualifies) {
    EXPECT_FALSE(answer.cameraJpeg);
    return;
  }
  ASSERT_TRUE(answer.cameraJpeg);
  EXPECT_EQ(answer.cameraJpeg->name, "DSCF7522.JPG");
  EXPECT_EQ(answer.cameraJpeg->kind, Kind::jpeg);
  EXPECT_EQ(answer.cameraJpeg->size, c.size);
  EXPECT_EQ(answer.cameraJpeg->sureness, Sureness::sure);
  EXPECT_EQ(answer.cameraJpeg->path(), card / own);
}

constexpr char camera[] = "Digital Camera X-T3 Ver3.00";

INSTANTIATE_TEST_SUITE_P(
    FindingTest, CameraJpeg,
    testing::Values(CameraCase{"qualifies", taken, camera, 2'000'000, Then::nothing, true},
                    CameraCase{"an hour off, so only likely", "2020:03:12 11:11:12", camera, 2'000'000, Then::nothing,
                               false},
                    CameraCase{"unplugged", taken, camera, 2'000'000, Then::unplug, false},
                    CameraCase{"no bigger than the dropped JPEG", taken, camera, 1'200'000, Then::nothing, false},
                    CameraCase{"written by an editor", taken, "Adobe Photoshop 24.0", 2'000'000, Then::nothing, false},
                    CameraCase{"gone since the drive was read", taken, camera, 2'000'000, Then::vanish, false},
                    CameraCase{"the dropped JPEG itself", taken, camera, 2'000'000, Then::dropItself, false}));

TEST_F(FindingTest, TheCameraJpegIsTheLargestOfTheQualifyingOnes) {
  PhotoDrive card("card");
  card.put("DCIM/DSCF7522.JPG", test::jpeg(taken, camera, 2'000'000));
  card.put("Backup/DSCF7522.JPG", test::jpeg(taken, camera, 3'000'000));
  card.scan(index);
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));

  const Answer answer = finder.find(jpeg, {card.drive()});
  ASSERT_TRUE(answer.cameraJpeg);
  EXPECT_EQ(answer.cameraJpeg->path(), card / "Backup/DSCF7522.JPG");
}

TEST_F(FindingTest, OthersCountsUnmatchedFilesWithTheSameNameAndSizeOnce) {
  const std::string other = "2020:03:12 10:11:13";  // a second off: no hit
  const Drive one = away("one", {{"a",
                                  1,
                                  {file("DSCF7522.RAF", "DSCF7522", 30'000'000, 20200312),
                                   file("20200312_DSCF7522.RAF", "DSCF7522", 32'000'000, 20200312)},
                                  {}},
                                 {"b", 1, {file("DSCF7522.RAF", "DSCF7522", 31'000'000, 20200312)}, {}}});
  const Drive two = away("two", {{"copy", 1, {file("DSCF7522.RAF", "DSCF7522", 30'000'000, 20200312)}, {}}});
  for (const FileRow& row : index.byKey("DSCF7522", false))
    index.remember({{row.id, shotAt(row.name == "20200312_DSCF7522.RAF" ? taken : other)}});
  const std::string jpeg = drop("20200312_DSCF7522-41.jpg", test::exported(taken));

  const Answer answer = finder.find(jpeg, {one, two});
  EXPECT_EQ(names(answer.matches), std::vector<std::string>{"20200312_DSCF7522.RAF"});
  EXPECT_EQ(answer.others, 2);
}

class UnreadableJpeg : public FindingTest, public testing::WithParamInterface<bool> {};

TEST_P(UnreadableJpeg, IsSearchedByItsNameWithAnEmptyShotAndNoCameraJpeg) {
  // Filed on another day, so that only the frame number agrees and the
  // camera's JPEG is looked for; it needs the JPEG's capture time to qualify.
  const Drive vault = away("vault", {{"2019", 1, {file("DSCF7522.RAF", "DSCF7522", 30'000'000, 20190101)}, {}}});
  PhotoDrive card("card");
  card.put("DCIM/DSCF7522.JPG", test::jpeg(taken, camera, 2'000'000));
  card.scan(index);
  const std::string jpeg = exports / "20200312_DSCF7522-41.jpg";
  if (GetParam()) test::writeFile(jpeg, "\xFF\xD8 too short");

  const Answer answer = finder.find(jpeg, {vault, card.drive()});
  EXPECT_EQ(answer.shot, Shot());
  ASSERT_EQ(answer.matches.size(), 1u);
  EXPECT_EQ(answer.matches[0].sureness, Sureness::name);
  EXPECT_EQ(answer.matches[0].reason, Reason::noJpegTime);
  EXPECT_EQ(capturedOf("DSCF7522.JPG"), taken);  // looked at, and refused
  EXPECT_FALSE(answer.cameraJpeg);
}

INSTANTIATE_TEST_SUITE_P(FindingTest, UnreadableJpeg, testing::Bool());

}  // namespace
}  // namespace tolvane
