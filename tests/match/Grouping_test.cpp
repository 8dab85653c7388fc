/*
 * Checks how hits on files spread over several drives become matches with ordered copies. A fixed
 * drive map feeds the path tests directly, while a table of cases runs hits through
 * FinderSteps::group and compares the matches, with each copy flattened to one line of text. The
 * last test groups once, then runs RawFinder::relocate on that result against a drive map that
 * changes step by step. The shared map is constant, so a test that needs other drives edits its
 * own copy.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/FrameKey.h"
#include "match/FinderSteps.h"
#include "match/RawFinder.h"

namespace tolvane {
namespace {

// Network and startup are trailing flags that default to false, so a plain local drive needs just
// the first four arguments. In the calls below, a lone fifth `true` therefore means a network
// drive, and the startup disk has to spell out `false, true`.
Drive drive(const char* id, const char* name, const char* mount, bool connected, bool network = false,
            bool startup = false) {
  Drive d;
  d.startup = startup;
  d.id = id;
  d.name = name;
  d.mount = mount;
  d.connected = connected;
  d.network = network;
  return d;
}

// A card and the startup disk (its home folder) plugged in, a NAS and an old disk away, and
// drives whose names test the text order.
const DriveMap& drives() {
  // Built once, on the first call, and handed out by const reference, so every case sees the same
  // drives.
  static const DriveMap map = [] {
    DriveMap m;
    // The names are picked so that a wrong text order shows. "Zulu" has to come before "alpha",
    // because capital Z (U+005A) is below small a (U+0061); an order that ignored case would swap
    // them. The two Café drives spell one name as a single é and as e plus a combining accent.
    // Their mounts differ, so the path can decide once the names count as equal.
    for (Drive d :
         {drive("card", "Card", "/Volumes/Card", true), drive("home", "Macintosh HD", "/", true, false, true),
          drive("nas", "NAS", "/Volumes/NAS", false, true), drive("old", "Old disk", "/Volumes/Old", false),
          drive("zulu", "Zulu", "/Volumes/Zulu", true), drive("alpha", "alpha", "/Volumes/alpha", true),
          drive("nfc", "Caf\u00e9", "/Volumes/Cafe1", true), drive("nfd", "Cafe\u0301", "/Volumes/Cafe2", true)})
      m.emplace(d.id, d);
    return m;
  }();
  return map;
}

TEST(PathTest, OnlyWhenTheDriveIsConnected) {
  // Fills in just the drive id, folder and name, which is all these expectations depend on.
  const auto path = [](const char* vol, const char* dir, const char* name) {
    FileRow row;
    row.vol = vol;
    row.dir = dir;
    row.name = name;
    return RawFinder::path(row, drives());
  };
  EXPECT_EQ(path("card", "DCIM/100_FUJI", "DSCF7522.RAF"), "/Volumes/Card/DCIM/100_FUJI/DSCF7522.RAF");
  // An empty folder must not leave a double slash between mount and name. The next check asks the
  // same of a mount that is itself "/": "/" plus "Users/ann" gives "/Users/ann", not
  // "//Users/ann".
  EXPECT_EQ(path("card", "", "DSCF7522.RAF"), "/Volumes/Card/DSCF7522.RAF");
  EXPECT_EQ(path("home", "Users/ann", "DSCF7522.RAF"), "/Users/ann/DSCF7522.RAF");
  // No path comes back for either kind of absence: "nas" is in the map but not connected, and
  // "gone" is not in the map at all.
  EXPECT_EQ(path("nas", "Photos", "DSCF7522.RAF"), std::nullopt);
  EXPECT_EQ(path("gone", "", "DSCF7522.RAF"), std::nullopt);
}

// A hit for the file `relative` on drive `vol`, with the key of its name.
Hit hit(std::int64_t id, const char* vol, const std::string& relative, std::int64_t size, Sureness sure,
        Reason reason = Reason::noTime, bool sameName = true, Kind kind = Kind::raw, const char* captured = nullptr) {
  FileRow row;
  row.id = id;
  // The id need not exist in drives(); the cases use "gone" to get a hit on an unknown drive.
  row.vol = vol;
  row.dir = Path::parent(relative);
  row.name = Path::last(relative);
  // The key comes from the name without its extension, by way of FrameKey, so a case can't give a
  // row a key that disagrees with its name.
  row.key = FrameKey::parse(FrameKey::split(row.name).stem).best;
  row.kind = kind;
  row.size = size;
  // Null leaves the field as FileRow creates it, while "" stores an empty text. One case below
  // uses both and expects both to count as an unknown time.
  if (captured) row.captured = captured;
  return Hit{row, sure, reason, sameName};
}

// The same hit on a raw of another maker than the JPEG's.
Hit otherMakers(Hit hit) {
  // The hit is taken by value, so the change affects just this copy; sureness and sameName stay as
  // they were given.
  hit.reason = Reason::otherMaker;
  return hit;
}

// Used both as input to hit() and as the expected capture text, so the two sides can't drift
// apart.
constexpr char in2014[] = "2014:05:01 10:00:00";
constexpr char in2015[] = "2015:06:01 10:00:00";

// A match as its name, size, sureness, reason, capture text and copies, each
// copy as "id drive path" ("-" without a path), with " network" on shares.
struct Expected {
  // Follows the first copy in the sorted list, not the first hit: in the first case the NAS hit
  // comes first, but the match is called "20200312_DSCF7522.RAF" after the connected card's copy.
  std::string name;
  std::int64_t size;
  // The best sureness among the hits of the match: one `name` hit and one `sure` hit give `sure`.
  // In the cases here the reason is that of the first hit having that sureness.
  Sureness sure;
  Reason reason = Reason::noTime;
  // Stays empty when none of the copies in the match has a known time.
  std::string captured = "";
  std::vector<std::string> copies = {};
};

// An empty drive name, which is what a copy on a drive missing from the map has, is shown as
// "(unknown)". A copy-out's file ends in " delivered", after " network" if both apply.
std::string describe(const Copy& c) {
  return std::to_string(c.id) + " " + (c.drive.empty() ? "(unknown)" : c.drive) + " " + c.path.value_or("-") +
         (c.network ? " network" : "") + (c.delivered ? " delivered" : "");
}

struct GroupCase {
  const char* what;
  // Order matters here: when a row id repeats, the first hit wins even if a later one is surer.
  std::vector<Hit> hits;
  // In the order group() must return them. Surer matches come first; within one sureness another
  // maker's raw goes last, and a hit by full name goes before one by frame number. A raw precedes
  // a HEIC or DNG even when smaller. Otherwise the larger file leads, and equal files taken at
  // different times follow their capture text, with the empty text first.
  std::vector<Expected> matches;
  // Holds row ids, not positions in `hits`. With {1, 3}, row 1 sits on the connected startup disk
  // and still lands behind row 2 on the unplugged NAS.
  std::set<std::int64_t> delivered = {};  // rows that are files a copy-out made
  // GoogleTest finds this by argument-dependent lookup and prints the case's description instead
  // of the raw bytes of the struct.
  friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.what; }
};

class Group : public testing::TestWithParam<GroupCase> {};

TEST_P(Group, MatchesAndCopiesInOrder) {
  const GroupCase& c = GetParam();
  const std::vector<Match> matches = FinderSteps::group(c.hits, drives(), c.delivered);
  // Has to be an ASSERT: the loop indexes c.matches by the position in the result, so a longer
  // result would read past its end.
  ASSERT_EQ(matches.size(), c.matches.size()) << c.what;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const Match& got = matches[i];
    const Expected& want = c.matches[i];
    EXPECT_EQ(got.name, want.name) << c.what << ", match " << i;
    EXPECT_EQ(got.size, want.size) << c.what << ", match " << i;
    EXPECT_EQ(got.sureness, want.sure) << c.what << ", match " << i;
    EXPECT_EQ(got.reason, want.reason) << c.what << ", match " << i;
    EXPECT_EQ(got.captured, want.captured) << c.what << ", match " << i;
    // Comparing whole lists checks order and number as well as content. Copies sort by: not
    // delivered before delivered, connected before unplugged, local before network, startup disk
    // first, then drive name and path.
    std::vector<std::string> copies;
    for (const Copy& copy : got.copies) copies.push_back(describe(copy));
    EXPECT_EQ(copies, want.copies) << c.what << ", match " << i;
  }
}

// Lies between the other sizes in the table, above 20 and 30 million and below 90 million, so a
// case can make a file the larger or the smaller one and show which rule outranks size.
constexpr std::int64_t big = 50'000'000;

// Hits join when frame, size and time agree, even if the names differ by a date prefix or by case.
// An unknown time joins the single known time of its file, wherever it stands among the hits. With
// two known times, such as in2014 and in2015, there is no telling which one it belongs to, so the
// unknown copies form a third match. In the Café case, plain byte order would put the
// e-plus-accent name first; since the names count as equal, the path decides and
// "/Volumes/Cafe1/a" leads.
INSTANTIATE_TEST_SUITE_P(
    RawFinder, Group,
    testing::Values(
        GroupCase{"one raw on an unplugged NAS and a connected card",
                  {hit(1, "nas", "Photos/DSCF7522.RAF", big, Sureness::name, Reason::noTime),
                   hit(2, "card", "DCIM/20200312_DSCF7522.RAF", big, Sureness::sure, Reason::sameTime, true, Kind::raw,
                       "2020:03:12 10:11:12")},
                  {{"20200312_DSCF7522.RAF",
                    big,
                    Sureness::sure,
                    Reason::sameTime,
                    "2020:03:12 10:11:12",
                    {"2 Card /Volumes/Card/DCIM/20200312_DSCF7522.RAF", "1 NAS - network"}}}},
        GroupCase{"connected before unplugged, local before network, the startup disk before other local drives, "
                  "then drive name and path",
                  {hit(1, "nas", "DSCF7522.RAF", big, Sureness::likely, Reason::sameDay),
                   hit(2, "old", "DSCF7522.RAF", big, Sureness::likely, Reason::sameSecond),
                   hit(4, "card", "b/DSCF7522.RAF", big, Sureness::likely),
                   hit(5, "card", "a/DSCF7522.RAF", big, Sureness::likely),
                   hit(3, "home", "Users/ann/DSCF7522.RAF", big, Sureness::likely, Reason::sameFraction)},
                  {{"DSCF7522.RAF",
                    big,
                    Sureness::likely,
                    Reason::sameDay,
                    "",
                    {"3 Macintosh HD /Users/ann/DSCF7522.RAF", "5 Card /Volumes/Card/a/DSCF7522.RAF",
                     "4 Card /Volumes/Card/b/DSCF7522.RAF", "2 Old disk -", "1 NAS - network"}}}},
        GroupCase{"copies a copy-out made after every other copy, even one out of reach; the match keeps the "
                  "original's name",
                  {hit(1, "home", "Users/ann/A delivery/DSCF7522.RAF", big, Sureness::sure),
                   hit(2, "nas", "Photos/DSCF7522.RAF", big, Sureness::sure),
                   hit(3, "card", "Out/dscf7522.raf", big, Sureness::sure),
                   hit(4, "card", "DCIM/DSCF7522.RAF", big, Sureness::sure)},
                  {{"DSCF7522.RAF",
                    big,
                    Sureness::sure,
                    Reason::noTime,
                    "",
                    {"4 Card /Volumes/Card/DCIM/DSCF7522.RAF", "2 NAS - network",
                     "1 Macintosh HD /Users/ann/A delivery/DSCF7522.RAF delivered",
                     "3 Card /Volumes/Card/Out/dscf7522.raf delivered"}}},
                  {1, 3}},
        GroupCase{
            "drive names by code point, canonically equivalent names equal",
            {hit(1, "alpha", "DSCF7522.RAF", big, Sureness::sure), hit(2, "zulu", "DSCF7522.RAF", big, Sureness::sure),
             hit(3, "nfd", "b/DSCF7522.RAF", big, Sureness::sure),
             hit(4, "nfc", "a/DSCF7522.RAF", big, Sureness::sure)},
            {{"DSCF7522.RAF",
              big,
              Sureness::sure,
              Reason::noTime,
              "",
              {"4 Caf\u00e9 /Volumes/Cafe1/a/DSCF7522.RAF", "3 Cafe\u0301 /Volumes/Cafe2/b/DSCF7522.RAF",
               "2 Zulu /Volumes/Zulu/DSCF7522.RAF", "1 alpha /Volumes/alpha/DSCF7522.RAF"}}}},
        GroupCase{
            "the same name with two sizes",
            {hit(1, "card", "DSCF7522.RAF", 30'000'000, Sureness::name),
             hit(2, "nas", "DSCF7522.RAF", big, Sureness::name)},
            {{"DSCF7522.RAF", big, Sureness::name, Reason::noTime, "", {"2 NAS - network"}},
             {"DSCF7522.RAF", 30'000'000, Sureness::name, Reason::noTime, "", {"1 Card /Volumes/Card/DSCF7522.RAF"}}}},
        GroupCase{
            "raw before HEIC",
            {hit(1, "card", "DSCF7522.HEIC", big, Sureness::likely, Reason::noTime, true, Kind::heic),
             hit(2, "card", "DSCF7522.RAF", 20'000'000, Sureness::likely)},
            {{"DSCF7522.RAF", 20'000'000, Sureness::likely, Reason::noTime, "", {"2 Card /Volumes/Card/DSCF7522.RAF"}},
             {"DSCF7522.HEIC", big, Sureness::likely, Reason::noTime, "", {"1 Card /Volumes/Card/DSCF7522.HEIC"}}}},
        GroupCase{
            "raw before DNG",
            {hit(1, "card", "DSCF7522.DNG", 90'000'000, Sureness::sure),
             hit(2, "card", "DSCF7522.RAF", big, Sureness::sure)},
            {{"DSCF7522.RAF", big, Sureness::sure, Reason::noTime, "", {"2 Card /Volumes/Card/DSCF7522.RAF"}},
             {"DSCF7522.DNG", 90'000'000, Sureness::sure, Reason::noTime, "", {"1 Card /Volumes/Card/DSCF7522.DNG"}}}},
        GroupCase{
            "surer first, then found by frame number",
            {hit(1, "card", "DSCF7522.RAF", big, Sureness::name),
             hit(2, "card", "IMG_0001.RAF", big, Sureness::likely, Reason::noTime, false),
             hit(3, "card", "DSCF7522.RAF", 30'000'000, Sureness::likely)},
            {{"DSCF7522.RAF", 30'000'000, Sureness::likely, Reason::noTime, "", {"3 Card /Volumes/Card/DSCF7522.RAF"}},
             {"IMG_0001.RAF", big, Sureness::likely, Reason::noTime, "", {"2 Card /Volumes/Card/IMG_0001.RAF"}},
             {"DSCF7522.RAF", big, Sureness::name, Reason::noTime, "", {"1 Card /Volumes/Card/DSCF7522.RAF"}}}},
        GroupCase{"a repeated row id counts once, with its first hit",
                  {hit(1, "card", "DSCF7522.RAF", big, Sureness::name, Reason::sameDay),
                   hit(1, "card", "DSCF7522.RAF", big, Sureness::sure, Reason::sameTime)},
                  {{"DSCF7522.RAF", big, Sureness::name, Reason::sameDay, "", {"1 Card /Volumes/Card/DSCF7522.RAF"}}}},
        GroupCase{"a drive missing from the map",
                  {hit(1, "gone", "DSCF7522.RAF", big, Sureness::sure)},
                  {{"DSCF7522.RAF", big, Sureness::sure, Reason::noTime, "", {"1 (unknown) -"}}}},
        GroupCase{"no hits", {}, {}},
        // An uncompressed raw has one size per camera, and a frame counter
        // wraps: the same name and size taken at two moments are two
        // photographs.
        GroupCase{"the same name and size taken at two times",
                  {hit(1, "home", "2014/DSC05555.ARW", big, Sureness::name, Reason::noTime, true, Kind::raw, in2014),
                   hit(2, "card", "2015/DSC05555.ARW", big, Sureness::name, Reason::noTime, true, Kind::raw, in2015),
                   hit(3, "old", "copy/DSC05555.ARW", big, Sureness::name, Reason::noTime, true, Kind::raw, in2015)},
                  {{"DSC05555.ARW", big, Sureness::name, Reason::noTime, in2014, {"1 Macintosh HD /2014/DSC05555.ARW"}},
                   {"DSC05555.ARW",
                    big,
                    Sureness::name,
                    Reason::noTime,
                    in2015,
                    {"2 Card /Volumes/Card/2015/DSC05555.ARW", "3 Old disk -"}}}},
        GroupCase{"a copy whose time is unknown joins the one time its file has, before or after it",
                  {hit(1, "nas", "DSC05555.ARW", big, Sureness::name, Reason::sameDay),
                   hit(2, "card", "DSC05555.ARW", big, Sureness::name, Reason::sameSecond, true, Kind::raw, in2014),
                   hit(3, "old", "DSC05555.ARW", big, Sureness::name, Reason::sameFraction, true, Kind::raw, "")},
                  {{"DSC05555.ARW",
                    big,
                    Sureness::name,
                    Reason::sameDay,
                    in2014,
                    {"2 Card /Volumes/Card/DSC05555.ARW", "3 Old disk -", "1 NAS - network"}}}},
        GroupCase{"copies whose time is unknown, of a file taken at two times, are a match of their own",
                  {hit(1, "nas", "DSC05555.ARW", big, Sureness::name, Reason::noJpegTime),
                   hit(2, "card", "DSC05555.ARW", big, Sureness::name, Reason::noTime, true, Kind::raw, in2014),
                   hit(3, "home", "DSC05555.ARW", big, Sureness::name, Reason::noTime, true, Kind::raw, in2015),
                   hit(4, "old", "DSC05555.ARW", big, Sureness::name, Reason::noJpegTime)},
                  {{"DSC05555.ARW", big, Sureness::name, Reason::noJpegTime, "", {"4 Old disk -", "1 NAS - network"}},
                   {"DSC05555.ARW", big, Sureness::name, Reason::noTime, in2014, {"2 Card /Volumes/Card/DSC05555.ARW"}},
                   {"DSC05555.ARW", big, Sureness::name, Reason::noTime, in2015, {"3 Macintosh HD /DSC05555.ARW"}}}},
        GroupCase{
            "another maker's raw after every other of its sureness, however large",
            {otherMakers(hit(1, "card", "_DSC4502.ARW", 90'000'000, Sureness::name, Reason::otherMaker)),
             hit(2, "card", "DSC_4502.NEF", 20'000'000, Sureness::name),
             hit(3, "card", "DSC_4502.DNG", 9'000'000, Sureness::name, Reason::noTime, false),
             hit(4, "card", "DSC_4502.RAF", 30'000'000, Sureness::likely)},
            {{"DSC_4502.RAF", 30'000'000, Sureness::likely, Reason::noTime, "", {"4 Card /Volumes/Card/DSC_4502.RAF"}},
             {"DSC_4502.NEF", 20'000'000, Sureness::name, Reason::noTime, "", {"2 Card /Volumes/Card/DSC_4502.NEF"}},
             {"DSC_4502.DNG", 9'000'000, Sureness::name, Reason::noTime, "", {"3 Card /Volumes/Card/DSC_4502.DNG"}},
             {"_DSC4502.ARW",
              90'000'000,
              Sureness::name,
              Reason::otherMaker,
              "",
              {"1 Card /Volumes/Card/_DSC4502.ARW"}}}}));

// A match found while the card was in, the NAS away and the old disk known,
// made again on the drives as they are after each change.
TEST(RelocateTest, TheCopiesFollowTheDrivesAsTheyComeGoAndAreRenamed) {
  // The home file's name is in lower case and the other two are in capitals, so the match's name
  // reveals which copy it was taken from.
  const std::vector<Match> found = FinderSteps::group({hit(1, "card", "DCIM/DSCF7522.RAF", big, Sureness::sure),
                                                       hit(2, "home", "Users/ann/dscf7522.raf", big, Sureness::sure),
                                                       hit(3, "nas", "Photos/DSCF7522.RAF", big, Sureness::sure)},
                                                      drives());
  // The lambda below calls found.front(), which is undefined on an empty vector, so the test must
  // stop here if grouping gave nothing.
  ASSERT_EQ(found.size(), 1u);
  const auto on = [&](const DriveMap& now) {
    // Each call starts from a fresh copy of the match as it was found, so no result depends on an
    // earlier relocation. What does add up from step to step is the drive map.
    Match match = found.front();
    RawFinder::relocate(match, now);
    std::vector<std::string> copies;
    for (const Copy& copy : match.copies) copies.push_back(describe(copy));
    return std::pair(match.name, copies);
  };
  DriveMap now = drives();
  // With the drives unchanged, relocating must give the order and name that grouping gives:
  // startup disk, card, then the unplugged NAS.
  EXPECT_EQ(on(now), std::pair(std::string("dscf7522.raf"),
                               std::vector<std::string>{"2 Macintosh HD /Users/ann/dscf7522.raf",
                                                        "1 Card /Volumes/Card/DCIM/DSCF7522.RAF", "3 NAS - network"}));
  // The startup disk is another disk now: the card's copy comes first by name.
  now.at("home").startup = false;
  // Both drives are connected and local and neither is the startup disk, so the name decides:
  // "Card" sorts before "Macintosh HD".
  EXPECT_EQ(on(now).second.front(), "1 Card /Volumes/Card/DCIM/DSCF7522.RAF");
  // The card is pulled: its copy loses its path and goes after those in reach.
  now.at("card").connected = false;
  // The name switches back to the home file's along with the first place. The card and the NAS are
  // now both out of reach, and the card stays ahead because it is local.
  EXPECT_EQ(on(now),
            std::pair(std::string("dscf7522.raf"), std::vector<std::string>{"2 Macintosh HD /Users/ann/dscf7522.raf",
                                                                            "1 Card -", "3 NAS - network"}));
  // The NAS comes, mounted where it is now, under the name it has now; the home is forgotten.
  now.at("nas").connected = true;
  // The new path is this mount plus the folder and name inside the drive, so a copy has to be
  // found again by its drive's id and not by its old name or mount.
  now.at("nas").mount = "/run/user/1000/gvfs/smb-share:server=nas,share=photos";
  now.at("nas").name = "Photos on NAS";
  now.erase("home");
  // Being in reach outranks being local, so the NAS copy now leads and names the match. The copy
  // on the forgotten drive is kept, without path or drive name, and goes after the card's,
  // although an empty name would sort before "Card" as text.
  EXPECT_EQ(on(now), std::pair(std::string("DSCF7522.RAF"),
                               std::vector<std::string>{
                                   "3 Photos on NAS /run/user/1000/gvfs/smb-share:server=nas,share=photos/Photos/"
                                   "DSCF7522.RAF network",
                                   "1 Card -", "2 (unknown) -"}));
}

}  // namespace
}  // namespace tolvane
