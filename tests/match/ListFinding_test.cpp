/*
 * Checks how a list of photo names becomes matching raws: first the choice of the shoot alone,
 * then whole searches. The table cases hand rows straight to FinderSteps::shoot, without an index.
 * The other tests save drives and folder listings in a fresh index, parse the list's text and pass
 * its names to RawFinder::findList, whose answers are read by each name's place in the list.
 * Matches in the shoot are expected as likely and come before those known by name alone. The
 * drives are disconnected with made-up mounts, so the tests rest on what the index holds and need
 * no photo files.
 */
#include <gtest/gtest.h>

#include "base/FrameKey.h"
#include "match/FinderSteps.h"
#include "match/RawFinder.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using FinderSteps::Folder;
using Listing = PhotoIndex::Listing;

// A candidate `name` on drive `vol` in folder `dir`, of the given day.
FileRow row(const char* vol, const char* dir, const std::string& name, std::int64_t day = 0,
            std::int64_t size = 25'000'000, const char* captured = nullptr) {
  // The count runs on across all cases, so no two rows share an id, even when they have the same
  // name and size.
  static std::int64_t ids = 0;
  FileRow r;
  r.id = ++ids;
  r.vol = vol;
  r.dir = dir;
  r.name = name;
  // The key is worked out from the name, so a case cannot pair a name with a key that FrameKey
  // would not give it.
  r.key = FrameKey::parse(FrameKey::split(name).stem).best;
  r.size = size;
  r.day = day;
  if (captured) r.captured = captured;
  return r;
}

// One case for FinderSteps::shoot: the rows found for a list and the folders that should come out.
struct ShootCase {
  const char* what;
  // The outer vector has one entry for each listed name, and an empty inner one is a name that
  // found nothing.
  std::vector<std::vector<FileRow>> candidates;  // of each name of the list
  // Each folder is a drive and a directory, so equal paths on two drives stay apart. An empty set
  // means that no shoot can be told.
  std::set<Folder> shoot;
  // GoogleTest finds this by its name and prints the case's words on a failure instead of the
  // struct's bytes.
  friend void PrintTo(const ShootCase& c, std::ostream* os) { *os << c.what; }
};

class Shoot : public testing::TestWithParam<ShootCase> {};

TEST_P(Shoot, IsWhereMostOfTheListsNamesAre) { EXPECT_EQ(FinderSteps::shoot(GetParam().candidates), GetParam().shoot); }

// In the second case 2024/Trip holds three names and each DCIM folder only two, but those two
// share the day 20230612 and hold four together, so they win as a pair. Party has two names of the
// 12th and one of the 13th, so it keeps the 12th, is not joined with Next day and wins by three
// names to two. The backup's files agree in name and size, 11 and 12, so both folders are the
// shoot; Zoo ties with Wedding but its sizes are 21 and 22, so neither is. One name alone is too
// few, even without a rival.
INSTANTIATE_TEST_SUITE_P(
    ListFinding, Shoot,
    testing::Values(
        ShootCase{"the folder with most names, over a wrapped counter's",
                  {{row("a", "2023/Wedding", "DSC_4401.NEF"), row("a", "2021/Zoo", "DSC_4401.NEF")},
                   {row("a", "2023/Wedding", "DSC_4417.NEF")},
                   {row("a", "2023/Wedding", "DSC_4420.NEF"), row("a", "2021/Zoo", "DSC_4420.NEF")}},
                  {{"a", "2023/Wedding"}}},
        ShootCase{
            "the few folders of one day, over a folder with more",
            {{row("a", "DCIM/100NIKON", "DSC_9998.NEF", 20230612)},
             {row("a", "DCIM/100NIKON", "DSC_9999.NEF", 20230612), row("a", "2024/Trip", "DSC_9999.NEF", 20240101)},
             {row("a", "DCIM/101NIKON", "DSC_0001.NEF", 20230612), row("a", "2024/Trip", "DSC_0001.NEF", 20240101)},
             {row("a", "DCIM/101NIKON", "DSC_0002.NEF", 20230612), row("a", "2024/Trip", "DSC_0002.NEF", 20240101)}},
            {{"a", "DCIM/100NIKON"}, {"a", "DCIM/101NIKON"}}},
        ShootCase{"a folder's day from its capture times when its names carry none",
                  {{row("a", "Raws", "DSC_0001.NEF", 0, 1, "2023:06:12 10:00:00")},
                   {row("a", "Wedding extras", "DSC_0002.NEF", 0, 2, "2023:06:12 23:59:59")},
                   {row("a", "Raws", "DSC_0003.NEF", 0, 3)},
                   {row("a", "Other", "DSC_0004.NEF", 0, 4)}},
                  {{"a", "Raws"}, {"a", "Wedding extras"}}},
        ShootCase{"a folder past midnight keeps the day most of it has",
                  {{row("a", "Party", "DSC_0001.NEF", 20230612)},
                   {row("a", "Party", "DSC_0002.NEF", 20230612)},
                   {row("a", "Party", "DSC_0003.NEF", 20230613), row("a", "Next day", "DSC_0003.NEF", 20230613)},
                   {row("a", "Next day", "DSC_0004.NEF", 20230613)}},
                  {{"a", "Party"}}},
        ShootCase{"a backup without days holds the same files: both are the shoot",
                  {{row("a", "2023/06/12", "DSC_0001.NEF", 0, 11), row("b", "backup", "DSC_0001.NEF", 0, 11),
                    row("b", "older", "DSC_0001.NEF", 0, 99)},
                   {row("a", "2023/06/12", "DSC_0002.NEF", 0, 12), row("b", "backup", "DSC_0002.NEF", 0, 12)}},
                  {{"a", "2023/06/12"}, {"b", "backup"}}},
        ShootCase{"two shoots of as many names leave no shoot",
                  {{row("a", "2023/Wedding", "DSC_0001.NEF", 0, 11), row("a", "2021/Zoo", "DSC_0001.NEF", 0, 21)},
                   {row("a", "2023/Wedding", "DSC_0002.NEF", 0, 12), row("a", "2021/Zoo", "DSC_0002.NEF", 0, 22)}},
                  {}},
        ShootCase{"one name in the best folder is no shoot",
                  {{row("a", "2023/Wedding", "DSC_0001.NEF")}, {row("a", "2021/Zoo", "DSC_0902.NEF")}, {}},
                  {}},
        ShootCase{"a list of one name found once", {{row("a", "2023/Wedding", "DSC_0001.NEF")}}, {}},
        ShootCase{"nothing found", {{}, {}}, {}}));

class ListFindingTest : public testing::Test {
 protected:
  // Also stores the drive in the index, so a test calls this before it saves folders under the
  // drive's id.
  Drive drive(const std::string& id, const std::string& mount, bool connected) {
    Drive d;
    d.id = d.name = id;
    d.mount = mount;
    d.connected = connected;
    index.saveDrive(d);
    return d;
  }

  // Builds the key from the name in the same way as row() does. A day of 0 means that the test
  // gives the file none.
  static Listing::File raw(const std::string& name, std::int64_t size, std::int64_t day = 0) {
    return {name, FrameKey::parse(FrameKey::split(name).stem).best, Kind::raw, size, 1'000'000'000, day};
  }

  // Only the names go on to the finder; lines of the text that gave none are dropped here.
  std::vector<Answer> find(const std::string& text, const std::vector<Drive>& drives) {
    return finder.findList(NameList::parse(text).names, drives);
  }

  // The order of these three matters: the index opens its file inside the directory and the finder
  // is built on the index. Members are destroyed in reverse, so the directory outlives both.
  test::TempDir store;
  PhotoIndex index{store / "index.db"};
  RawFinder finder{index};
};

TEST_F(ListFindingTest, KeysEndingInACounterAreThoseOfEveryCameraThatWroteIt) {
  const Drive home = drive("home", "/nowhere", false);
  index.save({{"a",
               0,
               {raw("DSC_4401.NEF", 1), raw("DSC_4401 copy.NEF", 1), raw("DSC04401.ARW", 1), raw("DSC14401.ARW", 1),
                raw("P1004401.RW2", 1), raw("4401.NEF", 1), raw("_MG_4402.CR2", 1), raw("IMG_0401.CR3", 1)},
               {}}},
             home.id);
  using Keys = std::map<std::string, std::vector<std::string>>;
  // Each counter is matched as the end of a key: P1004401 ends in 4401 and in 04401, but DSC14401
  // only in 4401. The two files with the key DSC4401 give it once, and 7777, which no key ends in,
  // gets no entry at all.
  EXPECT_EQ(
      index.keysEndingIn({"4401", "04401", "7777"}),
      (Keys{{"4401", {"4401", "DSC04401", "DSC14401", "DSC4401", "P1004401"}}, {"04401", {"DSC04401", "P1004401"}}}));
  // Asking for no counters must give nothing, not every key in the index.
  EXPECT_TRUE(index.keysEndingIn({}).empty());
}

TEST_F(ListFindingTest, ACounterAloneIsFoundBehindAnyCamerasLetters) {
  const Drive home = drive("home", "/nowhere", false);
  // The wedding folder holds four of the five numbers looked for below and the zoo folder one,
  // which makes the wedding the shoot.
  index.save({{"2023/Wedding",
               0,
               {raw("DSC_4401.NEF", 1), raw("_MG_4417.CR2", 2), raw("4420.NEF", 3), raw("P1004421.ORF", 5)},
               {}},
              {"2021/Zoo", 0, {raw("DSCF4401.RAF", 4)}, {}}},
             home.id);
  // No raw has the number 2015, yet it keeps an empty answer of its own, so the answers stay in
  // step with the list.
  const std::vector<Answer> answers = find("4401 4417 4420 2015 4421", {home});
  ASSERT_EQ(answers.size(), 5u);
  ASSERT_EQ(answers[0].matches.size(), 2u);
  EXPECT_EQ(answers[0].matches[0].name, "DSC_4401.NEF");
  EXPECT_EQ(answers[0].matches[0].sureness, Sureness::likely);
  EXPECT_EQ(answers[0].matches[0].reason, Reason::sameShoot);
  // The same number from another camera, outside the shoot, is still offered, but second and with
  // the lower sureness.
  EXPECT_EQ(answers[0].matches[1].name, "DSCF4401.RAF");
  EXPECT_EQ(answers[0].matches[1].sureness, Sureness::name);
  EXPECT_EQ(answers[0].matches[1].reason, Reason::listedName);
  ASSERT_EQ(answers[1].matches.size(), 1u);
  EXPECT_EQ(answers[1].matches[0].name, "_MG_4417.CR2");
  ASSERT_EQ(answers[2].matches.size(), 1u);
  EXPECT_EQ(answers[2].matches[0].name, "4420.NEF");
  EXPECT_TRUE(answers[3].matches.empty());
  // A camera that puts the date in front of its counter: P1004421 is 4421.
  ASSERT_EQ(answers[4].matches.size(), 1u);
  EXPECT_EQ(answers[4].matches[0].name, "P1004421.ORF");
  EXPECT_EQ(answers[4].matches[0].sureness, Sureness::likely);
}

// Outside the shoot, the raw of the very name the list writes comes before
// those that only share its frame number, whatever their size; another case
// of the letters is the same name.
TEST_F(ListFindingTest, OutsideTheShootTheNameAsWrittenComesFirst) {
  const Drive home = drive("home", "/nowhere", false);
  // The first folder holds two names of the list and so is the shoot. It has no raw for the third
  // name, whose matches must all come from the other two folders.
  index.save({{"2023/Wedding", 0, {raw("DSC_4401.NEF", 1), raw("DSC_4417.NEF", 1)}, {}},
              {"2006/20060827", 0, {raw("_DSC2060.ARW", 9), raw("DSC_2060.NEF", 8)}, {}},
              {"2007/2007-04-26", 0, {raw("20070426__dsc2060.arw", 2)}, {}}},
             home.id);
  const std::vector<Answer> answers = find("DSC_4401.jpg DSC_4417.jpg 20070426__DSC2060.jpg", {home});
  ASSERT_EQ(answers.size(), 3u);
  ASSERT_EQ(answers[2].matches.size(), 3u);
  // This raw is the smallest of the three, 2 against 9 and 8, so an order from the largest size
  // down would have put it last.
  EXPECT_EQ(answers[2].matches[0].name, "20070426__dsc2060.arw");
  EXPECT_EQ(answers[2].matches[0].sureness, Sureness::name);
  EXPECT_EQ(answers[2].matches[1].name, "_DSC2060.ARW");
  EXPECT_EQ(answers[2].matches[2].name, "DSC_2060.NEF");
}

// A camera whose raws all have one size wrapped its counter: the second
// DSC_0002.NEF is another photograph of the same name and size. While the
// capture times cannot tell them apart they stay two matches, so the
// shoot's is never copied out from the other's copy.
TEST_F(ListFindingTest, AnotherPhotographOfTheSameNameAndSizeIsNeverACopyOfTheShoots) {
  const Drive card = drive("card", "/nowhere/card", false);
  const Drive archive = drive("archive", "/nowhere/archive", false);
  index.save({{"2023-06-12",
               0,
               {raw("DSC_0001.NEF", 24'000'000, 20230612), raw("DSC_0002.NEF", 24'000'000, 20230612),
                raw("DSC_0003.NEF", 24'000'000, 20230612)},
               {}}},
             card.id);
  // Only the day differs from the card's file. The archive has one of the three names and the card
  // all of them, so the card's folder is the shoot.
  index.save({{"2019-01-05", 0, {raw("DSC_0002.NEF", 24'000'000, 20190105)}, {}}}, archive.id);
  const std::vector<Answer> answers = find("DSC_0001.jpg\nDSC_0002.jpg\nDSC_0003.jpg", {card, archive});
  // Name and size agree, so joining on those alone would give one match with two copies here.
  ASSERT_EQ(answers[1].matches.size(), 2u);
  EXPECT_EQ(answers[1].matches[0].sureness, Sureness::likely);
  ASSERT_EQ(answers[1].matches[0].copies.size(), 1u);
  EXPECT_EQ(answers[1].matches[0].copies[0].driveID, "card");
  EXPECT_EQ(answers[1].matches[1].sureness, Sureness::name);
  EXPECT_EQ(answers[1].matches[1].copies[0].driveID, "archive");
}

}  // namespace
}  // namespace tolvane
