#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/WorkerPool.h"
#include "match/FinderSteps.h"
#include "match/RawFinder.h"
#include "samples/PhotoBytes.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using test::PhotoDrive;

constexpr char taken[] = "2020:03:12 10:11:12";
constexpr std::int64_t day = 20200312;

class DatingTest : public testing::Test {
 protected:
  std::string query(const std::string& sql) { return test::query(store / "index.db", sql); }
  std::string stored() { return query(test::IndexSql::capturesByName); }

  // `count` raws taken a second apart from 10:10:00, in the day's folder of the card.
  void raws(int count) {
    char name[32], time[32];
    for (int i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, "2020-03-12/DSCF%04d.RAF", i);
      std::snprintf(time, sizeof time, "2020:03:12 10:%02d:%02d", 10 + i / 60, i % 60);
      card.put(name, test::raw(time));
    }
    card.scan(index);
  }

  test::TempDir store;
  PhotoIndex index{store / "index.db"};
  RawFinder finder{index};
  PhotoDrive card{"card"};
};

TEST_F(DatingTest, ReadsAndStoresRowsNeverReadOnConnectedDrivesLeavingTheRestAlone) {
  card.put("2020-03-12/DSCF0001.RAF", test::raw(taken));
  card.put("2020-03-12/DSCF0002.RAF", PhotoBytes::tiff(PhotoBytes::Facts{"FUJIFILM", "X-T3", "", "", "", ""}));
  card.put("2020-03-12/DSCF0003.RAF", test::raw(taken));
  card.put("2020-03-12/DSCF0004.RAF", test::raw(taken));
  card.scan(index);
  std::filesystem::remove(card / "2020-03-12/DSCF0003.RAF");  // gone since the drive was read
  PhotoDrive other("other");                                  // read before, unplugged now
  other.put("2020-03-12/DSCF0005.RAF", test::raw(taken));
  other.scan(index);
  std::vector<FileRow> rows = index.byDay(day);
  ASSERT_EQ(rows.size(), 5u);
  index.remember({{rows[3].id, Shot()}});  // DSCF0004, read before and found without a time
  rows[3].captured = "";

  const std::vector<FileRow> dated = finder.date(rows, RawFinder::driveMap({card.drive(), other.unplugged()}));
  ASSERT_EQ(dated.size(), 5u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(dated[i].id, rows[i].id);
  EXPECT_EQ(dated[0].captured, taken);
  EXPECT_EQ(dated[0].subsec, "25");
  EXPECT_EQ(dated[0].model, "X-T3");
  EXPECT_EQ(dated[1].captured, "");  // read: the header holds no capture time
  EXPECT_EQ(dated[1].model, "X-T3");
  EXPECT_FALSE(dated[2].captured);
  EXPECT_EQ(dated[3].captured, "");
  EXPECT_FALSE(dated[4].captured);
  EXPECT_EQ(stored(), std::string("DSCF0001.RAF=") + taken +
                          "\nDSCF0002.RAF=\nDSCF0003.RAF=NULL\nDSCF0004.RAF=\nDSCF0005.RAF=NULL");
  EXPECT_EQ(query(test::IndexSql::fractionAndModel("DSCF0001.RAF")), "25/X-T3");
}

// Before copies are folded into one file, the capture times of those never
// read are read, so that two photographs that share a name and size are
// told apart; a file no other row would be folded with is not read.
TEST_F(DatingTest, ForGroupingOnlyTheRowsThatWouldBeFoldedAreRead) {
  namespace pb = PhotoBytes;
  PhotoDrive usb("usb");
  card.put("2014/DSC05555.ARW", pb::tiff({"SONY", "ILCE-7", "", "", "2014:05:01 10:00:00", ""}));
  usb.put("2015/DSC05555.ARW", pb::tiff({"SONY", "ILCE-7", "", "", "2015:06:01 10:00:00", ""}));
  card.put("2015/DSC05556.ARW", pb::tiff({"SONY", "ILCE-7", "", "", "2015:06:01 10:00:01", ""}));
  card.scan(index);
  usb.scan(index);
  std::vector<Hit> hits;
  for (const std::string key : {"DSC05555", "DSC05556"})
    for (FileRow& row : index.byKey(key, false))
      hits.push_back(Hit{std::move(row), Sureness::name, Reason::noTime, true});
  ASSERT_EQ(hits.size(), 3u);

  const DriveMap drives = RawFinder::driveMap({card.drive(), usb.drive()});
  const std::vector<Hit> dated = finder.datedForGrouping(hits, drives);
  ASSERT_EQ(dated.size(), 3u);
  std::set<std::string> times;
  for (std::size_t i = 0; i < dated.size(); ++i) {
    EXPECT_EQ(dated[i].row.id, hits[i].row.id);
    if (dated[i].row.name == "DSC05556.ARW") EXPECT_FALSE(dated[i].row.captured);
    else times.insert(dated[i].row.captured.value_or("unread"));
  }
  EXPECT_EQ(times, (std::set<std::string>{"2014:05:01 10:00:00", "2015:06:01 10:00:00"}));
  EXPECT_EQ(FinderSteps::group(dated, drives).size(), 3u);
}

TEST_F(DatingTest, ReadsBatchesOf96AsksBeforeEachWhetherToStopAndStoresWhatWasReadWhenStopped) {
  raws(200);
  const std::vector<FileRow> rows = index.byDay(day);
  ASSERT_EQ(rows.size(), 200u);
  const DriveMap drives = RawFinder::driveMap({card.drive()});

  test::Commits commits(store / "index.db");
  int asked = 0;
  std::vector<FileRow> dated = finder.date(rows, drives, [&] { return ++asked > 2; });
  EXPECT_EQ(asked, 3);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(dated[i].captured.has_value(), i < 192) << i;
  // Both batches go into the index together, before `date` returns.
  EXPECT_EQ(commits.after(test::IndexSql::datedCount), (std::vector<std::string>{"192"}));

  asked = 0;
  dated = finder.date(dated, drives, [&] { return ++asked > 100; });
  EXPECT_EQ(asked, 1);  // only eight rows were left to read
  for (const FileRow& row : dated) EXPECT_TRUE(row.captured);
  EXPECT_EQ(query(test::IndexSql::undatedCount), "0");
}

TEST_F(DatingTest, AFailureToStoreLeavesTheRowsWithWhatWasRead) {
  raws(3);
  Database side(store / "index.db");
  side.run(test::IndexSql::refuseUpdatingFiles);

  const std::vector<FileRow> dated = finder.date(index.byDay(day), RawFinder::driveMap({card.drive()}));
  ASSERT_EQ(dated.size(), 3u);
  EXPECT_EQ(dated[0].captured, "2020:03:12 10:10:00");
  EXPECT_EQ(dated[2].captured, "2020:03:12 10:10:02");
  EXPECT_EQ(query(test::IndexSql::undatedCount), "3");
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// A share's own client as the test makes it: it hands out the bytes of the
// file at the path, or fails as `how` says, and counts what it opens.
class TestClient : public ShareFiles {
 public:
  enum class How { reads, opensNothing, failsEveryRead, givesNoTime, givesZeros, givesZerosThenFails };
  explicit TestClient(How how) : how(how) {}

  std::unique_ptr<ShareFile> open(const std::string& path) const override {
    if (how == How::opensNothing) return nullptr;
    ++opened;
    std::string bytes = how == How::givesNoTime ? test::raw("") : test::readFile(path);
    if (how == How::givesZeros || how == How::givesZerosThenFails) bytes.assign(bytes.size(), '\0');
    const std::int64_t failsFrom =
        how == How::failsEveryRead ? 0 : how == How::givesZerosThenFails ? 16 : INT64_MAX;
    return std::make_unique<File>(std::move(bytes), failsFrom, pastEnd);
  }

  const How how;
  mutable std::atomic<int> opened{0};
  mutable std::atomic<int> pastEnd{0};  // reads that asked for bytes past the file's end

 private:
  struct File : ShareFile {
    File(std::string bytes, std::int64_t failsFrom, std::atomic<int>& pastEnd)
        : bytes(std::move(bytes)), failsFrom(failsFrom), pastEnd(pastEnd) {}
    std::int64_t read(char* into, std::int64_t count, std::int64_t offset) override {
      if (offset + count > static_cast<std::int64_t>(bytes.size())) ++pastEnd;
      if (offset >= failsFrom) return -1;
      if (offset >= static_cast<std::int64_t>(bytes.size())) return 0;
      count = std::min(count, failsFrom - offset);
      return static_cast<std::int64_t>(bytes.copy(into, static_cast<std::size_t>(count), offset));
    }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes.size()); }
    std::string bytes;
    std::int64_t failsFrom;  // every read from here on fails
    std::atomic<int>& pastEnd;
  };
};

// Whatever the client does, a share's rows get what reading them through the
// file system gives: where it opens nothing, fails or gives a file no time,
// the file system reads the file; a local drive's files never go to it.
TEST_F(DatingTest, AShareReadThroughItsOwnClientGetsWhatTheFileSystemGives) {
  struct Case {
    TestClient::How how;
    bool network;
    bool opened;
  };
  for (const Case& c : {Case{TestClient::How::reads, true, true}, Case{TestClient::How::opensNothing, true, false},
                        Case{TestClient::How::failsEveryRead, true, true},
                        Case{TestClient::How::givesNoTime, true, true}, Case{TestClient::How::reads, false, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.how)) + (c.network ? " on a share" : " on a local drive"));
    test::TempDir folder;
    PhotoIndex own(folder / "index.db");
    PhotoDrive drive("nas", c.network);
    for (int i = 0; i < 40; ++i) {
      char name[40], time[32];
      std::snprintf(name, sizeof name, "2020-03-12/DSCF%04d.RAF", i);
      std::snprintf(time, sizeof time, "2020:03:12 10:11:%02d", i);
      drive.put(name, test::raw(time));
    }
    drive.put("2020-03-12/DSCF0099.RAF", PhotoBytes::tiff(PhotoBytes::Facts{"FUJIFILM", "X-T3", "", "", "", ""}));
    drive.scan(own);
    const auto client = std::make_shared<TestClient>(c.how);
    RawFinder(own, client).date(own.byDay(day), RawFinder::driveMap({drive.drive()}));

    std::string expected;
    for (int i = 0; i < 40; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "DSCF%04d.RAF=2020:03:12 10:11:%02d\n", i, i);
      expected += line;
    }
    EXPECT_EQ(test::query(folder / "index.db", test::IndexSql::capturesByName), expected + "DSCF0099.RAF=");
    EXPECT_EQ(client->opened > 0, c.opened);
    // Each asking past the end would be a round trip on a share to hear that the file ends.
    if (c.how == TestClient::How::reads) {
      EXPECT_EQ(client->pastEnd, 0) << "a read asked past a file's listed end";
    }
  }
}

// A file whose client gives only zeros at its start is of no format any
// reader knows, so what the client read is kept: it is not read once more
// through the file system (which here holds times, to tell the two apart).
// Zeros the client then fails to read past are not known to be all there
// is, so the file system reads the file.
TEST_F(DatingTest, AFileTheClientGivesAsZerosIsNotReadAgainThroughTheFileSystem) {
  struct Case {
    TestClient::How how;
    const char* stored;
  };
  for (const Case& c : {Case{TestClient::How::givesZeros, "DSCF0001.RAF=\nDSC_0002.NEF="},
                        Case{TestClient::How::givesZerosThenFails,
                             "DSCF0001.RAF=2020:03:12 10:11:01\nDSC_0002.NEF=2020:03:12 10:11:02"}}) {
    SCOPED_TRACE(static_cast<int>(c.how));
    test::TempDir folder;
    PhotoIndex own(folder / "index.db");
    PhotoDrive drive("nas", true);
    drive.put("2020-03-12/DSCF0001.RAF", test::raw("2020:03:12 10:11:01"));
    drive.put("2020-03-12/DSC_0002.NEF",
              PhotoBytes::tiff(PhotoBytes::Facts{"NIKON", "Z 6", "", "", "2020:03:12 10:11:02", ""}));
    drive.scan(own);
    const auto zeros = std::make_shared<TestClient>(c.how);
    RawFinder(own, zeros).date(own.byDay(day), RawFinder::driveMap({drive.drive()}));
    EXPECT_EQ(test::query(folder / "index.db", test::IndexSql::capturesByName), c.stored);
    EXPECT_EQ(zeros->opened, 2);
  }
}

}  // namespace
}  // namespace tolvane
