#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "match/RawFinder.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using Listing = PhotoIndex::Listing;
using Steps = std::vector<std::pair<std::int64_t, std::int64_t>>;  // progress calls: done, total
using test::PhotoDrive;

constexpr char target[] = "2020:03:12 12:00:00";
constexpr char earlier[] = "2020:03:12 11:00:00";  // the same day, but no JPEG's time

class LookingHarderTest : public testing::Test {
 protected:
  // A folder of raws taken at these times ("" for a header without one),
  // named DSCF0001.RAF and on across every folder of the test, on `drive`.
  Listing folder(const PhotoDrive& drive, const std::string& rel, const std::vector<std::string>& times) {
    Listing listing{rel, 1, {}, {}};
    for (const std::string& time : times) {
      char name[32];
      std::snprintf(name, sizeof name, "DSCF%04d.RAF", next++);
      const std::string bytes = test::raw(time);
      drive.put(rel + "/" + name, bytes);
      listing.files.push_back({name, name, Kind::raw, std::int64_t(bytes.size()), 1'000'000'000, 0});
    }
    return listing;
  }
  // Stores the folders as a read of the drive would, in this order.
  void store(const PhotoDrive& drive, std::vector<Listing> folders) {
    Listing top{"", 1, {}, {}};
    for (const Listing& listing : folders) top.subs.push_back(listing.path);
    folders.insert(folders.begin(), top);
    index.saveDrive(drive.drive());
    index.save(folders, drive.drive().id);
  }

  // The progress reported by a run, also kept in `steps` as it comes.
  Steps look(
      const std::vector<std::string>& times, const std::vector<Drive>& drives,
      const RawFinder::Cancelled& cancelled = [] { return false; }) {
    steps.clear();
    finder.lookHarder(times, drives, cancelled,
                      [&](std::int64_t done, std::int64_t total) { steps.emplace_back(done, total); });
    return steps;
  }

  std::string capturedOf(const std::string& name) {
    return test::query(store_ / "index.db", test::IndexSql::captured(name));
  }
  std::string undatedCount() { return test::query(store_ / "index.db", test::IndexSql::undatedCount); }

  test::TempDir store_;
  PhotoIndex index{store_ / "index.db"};
  RawFinder finder{index};
  PhotoDrive card{"card"};
  Steps steps;
  int next = 1;
};

TEST_F(LookingHarderTest, WithNoTimeThatReadsAsSecondsNothingIsReadOrReported) {
  store(card, {folder(card, "a", {target, target})});
  EXPECT_TRUE(look({"", "2020-03-12 12:00:00"}, {card.drive()}).empty());
  EXPECT_EQ(undatedCount(), "2");
}

TEST_F(LookingHarderTest, ReadsLikelyFoldersFirstThenTheOthersInFolderOrder) {
  store(card, {
                  // Ends without a time.
                  folder(card, "a", {"", earlier, ""}),
                  // Ends ten days before.
                  folder(card, "b", {"2020:03:02 12:00:00", earlier, earlier, "2020:03:02 12:00:00"}),
                  // Ends around the target time.
                  folder(card, "c", {"2020:03:12 10:00:00", earlier, earlier, earlier, "2020:03:12 13:00:00"}),
                  // Ends exactly a day after.
                  folder(card, "d", {"2020:03:13 12:00:00", earlier, earlier, earlier, earlier, "2020:03:13 12:00:00"}),
                  // Ends a day and a second after.
                  folder(card, "e",
                         {"2020:03:13 12:00:01", earlier, earlier, earlier, earlier, earlier, "2020:03:13 12:00:01"}),
              });

  // No raw was taken at the target time, so every folder is read: c and d,
  // then a, b and e, as the done counts of 5, 6, 3, 4 and 7 files show.
  EXPECT_EQ(look({target}, {card.drive()}), (Steps{{0, 25}, {5, 25}, {11, 25}, {14, 25}, {18, 25}, {25, 25}}));
  EXPECT_EQ(undatedCount(), "0");
  EXPECT_EQ(capturedOf("DSCF0001.RAF"), "");
}

TEST_F(LookingHarderTest, AFolderEndingInATimeAtTheEdgeOfTheClockIsStillJudgedByItsSpan) {
  // The index is a file on disk: a stored capture text may hold any numbers.
  store(card, {folder(card, "a", {"", earlier, ""}), folder(card, "b", {earlier, earlier})});
  const std::string id = test::query(store_ / "index.db", test::IndexSql::fileId("DSCF0005.RAF"));
  index.remember({{std::stoll(id), Shot{"1970:01:01 00:00:9223372036854775807", "", "", "", "", ""}}});

  // b spans from a day's first hours to the end of time, so it is read first.
  EXPECT_EQ(look({target}, {card.drive()}), (Steps{{0, 5}, {2, 5}, {5, 5}}));
}

TEST_F(LookingHarderTest, StopsAfterTheFolderThatCompletesTheAnswers) {
  const std::string second = "2020:03:12 14:00:00";
  store(card, {folder(card, "p", {earlier, target, earlier}), folder(card, "q", {earlier, second, earlier}),
               folder(card, "r", {earlier, second, earlier})});

  EXPECT_EQ(look({target, second}, {card.drive()}), (Steps{{0, 9}, {3, 9}, {6, 9}}));
  EXPECT_EQ(capturedOf("DSCF0008.RAF"), "NULL");  // r's middle was never read
}

TEST_F(LookingHarderTest, ReadsNoFolderInFullWhenEveryTimeIsKnownAlready) {
  store(card, {folder(card, "p", {earlier, target, earlier}), folder(card, "q", {earlier, earlier, earlier})});
  const std::string id = test::query(store_ / "index.db", test::IndexSql::fileId("DSCF0002.RAF"));
  index.remember({{std::stoll(id), Shot{target, "", "", "", "", ""}}});  // read by an earlier search

  EXPECT_EQ(look({target}, {card.drive()}), (Steps{{0, 6}}));
  EXPECT_EQ(capturedOf("DSCF0005.RAF"), "NULL");
}

// Look harder prints what it opens for the time: every raw it reads gets
// its print row (none here, the test raws carry no preview), a raw whose
// time a search had read is never opened, and one that could not be opened
// is printed on a later run.
TEST_F(LookingHarderTest, PrintsTheRawsItReadsAndNoOther) {
  store(card, {folder(card, "p", {earlier, earlier, earlier, earlier})});
  const std::string known = test::query(store_ / "index.db", test::IndexSql::fileId("DSCF0002.RAF"));
  index.remember({{std::stoll(known), Shot{earlier, "", "", "", "", ""}}});
  ASSERT_TRUE(std::filesystem::remove(card / "p/DSCF0003.RAF"));

  look({target}, {card.drive()});
  std::vector<std::string> unprinted;
  for (const FileRow& row : index.unprinted(index.dirs(card.drive().id).at("p").id)) unprinted.push_back(row.name);
  std::sort(unprinted.begin(), unprinted.end());
  EXPECT_EQ(unprinted, (std::vector<std::string>{"DSCF0002.RAF", "DSCF0003.RAF"}));
  EXPECT_EQ(capturedOf("DSCF0004.RAF"), earlier);
}

TEST_F(LookingHarderTest, AStopPartWayKeepsWhatWasReadAndTheNextRunGoesOnFromThere) {
  store(card,
        {folder(card, "a", {earlier, earlier, earlier}), folder(card, "b", {earlier, earlier, earlier, earlier})});
  // Stop as soon as the first folder has been read.
  const auto read = [&] { return !steps.empty() && steps.back().first > 0; };
  EXPECT_EQ(look({target}, {card.drive()}, read), (Steps{{0, 7}, {3, 7}}));
  EXPECT_EQ(undatedCount(), "2");  // the middle of the second folder

  EXPECT_EQ(look({target}, {card.drive()}), (Steps{{0, 4}, {4, 4}}));
  EXPECT_EQ(undatedCount(), "0");
}

TEST_F(LookingHarderTest, TheTotalGrowsDriveByDriveOverConnectedDrivesNotLeftOut) {
  // 49 folders take two steps of the sorting pass, 48 take one.
  std::vector<Listing> first, second;
  for (int i = 0; i < 49; ++i) first.push_back(folder(card, "f" + std::to_string(i), {earlier, earlier}));
  store(card, first);
  PhotoDrive other("other"), away("away"), leftOut("left-out");
  second.push_back(folder(other, "g0", {earlier, earlier, earlier}));
  for (int i = 1; i < 48; ++i) second.push_back(folder(other, "g" + std::to_string(i), {earlier}));
  store(other, second);
  store(away, {folder(away, "x", {earlier})});
  store(leftOut, {folder(leftOut, "x", {earlier})});
  index.setSkip("left-out", true);
  Drive skipped = leftOut.drive();
  skipped.skip = true;

  look({target}, {card.drive(), away.unplugged(), skipped, other.drive()});
  ASSERT_EQ(steps.size(), 3u + 97u);  // the sorting pass, then each folder read
  EXPECT_EQ(Steps(steps.begin(), steps.begin() + 4), (Steps{{0, 98}, {0, 98}, {0, 148}, {2, 148}}));
  EXPECT_EQ(steps.back(), (std::pair<std::int64_t, std::int64_t>(148, 148)));
  EXPECT_EQ(undatedCount(), "2");  // the unplugged drive's raw and the left-out one's
}

// On a share the next folders are read together; what is kept, and where the
// pass stops, must be what reading them one at a time gives: the same tree,
// on a card and on a share, with several pictures looked for at once.
TEST_F(LookingHarderTest, FoldersOfAShareReadTogetherKeepWhatReadingThemOneAtATimeKeeps) {
  const auto day = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "2020:04:%02d", i % 28 + 1);
    return std::string(text);
  };
  struct Case {
    const char* what;
    std::vector<std::string> times;
    std::size_t stopAfter;  // progress reports before the user stops it; 0 for never
    bool readsAll;
  };
  const std::vector<Case> cases{
      {"each time in a likely folder", {day(2) + " 10:00:00", day(5) + " 11:00:00", day(20) + " 10:00:00"}, 0, false},
      // f13's ends tell nothing, so it is read only after every likely folder.
      {"a time only in a folder whose ends tell nothing", {day(2) + " 10:00:00", day(13) + " 10:00:00"}, 0, false},
      {"a time no raw has", {day(2) + " 10:00:00", day(2) + " 10:30:00"}, 0, true},
      {"stopped part way", {day(2) + " 10:30:00"}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<Steps, std::vector<std::string>>> runs;
    for (const bool network : {false, true}) {
      test::TempDir at;
      PhotoIndex own(at / "index.db");
      RawFinder finder(own);
      PhotoDrive drive(network ? "nas" : "card", network);
      // 40 folders of four raws, a day each; every tenth one's ends have no time.
      next = 1;
      std::vector<Listing> folders{{"", 1, {}, {}}};
      for (int i = 0; i < 40; ++i) {
        std::vector<std::string> times;
        for (const char* hour : {" 09:00:00", " 10:00:00", " 11:00:00", " 12:00:00"}) times.push_back(day(i) + hour);
        if (i % 10 == 3) times.front() = times.back() = "";
        folders.push_back(folder(drive, "f" + std::to_string(i), times));
        folders.front().subs.push_back(folders.back().path);
      }
      own.saveDrive(drive.drive());
      own.save(folders, drive.drive().id);

      Steps seen;
      finder.lookHarder(
          c.times, {drive.drive()}, [&] { return c.stopAfter && seen.size() >= c.stopAfter; },
          [&](std::int64_t done, std::int64_t total) { seen.emplace_back(done, total); });
      runs.emplace_back(seen, test::leftUnread(own, drive.drive().id));
    }
    EXPECT_EQ(runs[0].first, runs[1].first);
    EXPECT_EQ(runs[0].second, runs[1].second) << testing::PrintToString(runs[1].second);
    EXPECT_EQ(runs[1].second.empty(), c.readsAll) << testing::PrintToString(runs[1].second);
  }
}

}  // namespace
}  // namespace tolvane
