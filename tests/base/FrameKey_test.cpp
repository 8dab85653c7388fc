#include "base/FrameKey.h"

#include <gtest/gtest.h>

#include "base/Path.h"

namespace tolvane {
namespace {

struct ParseCase {
  const char* stem;
  std::vector<std::string> keys;
  const char* best;
  bool bare;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.stem; }
};

class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, KeysBestAndBare) {
  const ParseCase& c = GetParam();
  const FrameKey::Parsed p = FrameKey::parse(c.stem);
  EXPECT_EQ(p.keys, c.keys) << c.stem;
  EXPECT_EQ(p.best, c.best) << c.stem;
  EXPECT_EQ(p.bare, c.bare) << c.stem;
}

INSTANTIATE_TEST_SUITE_P(
    FrameKey, Parse,
    testing::Values(
        // Exported, copied and camera names.
        ParseCase{"20200312_DSCF7522-41", {"DSCF7522"}, "DSCF7522", false},
        ParseCase{"20200312_DSCF7522", {"DSCF7522"}, "DSCF7522", true},
        ParseCase{"dscf9997", {"DSCF9997"}, "DSCF9997", true}, ParseCase{"", {}, "", false},
        // A separator between letters and digits is dropped.
        ParseCase{"IMG_1234", {"IMG1234"}, "IMG1234", true}, ParseCase{"IMG_1234 copy", {"IMG1234"}, "IMG1234", false},
        ParseCase{"IMG-1234", {"IMG1234"}, "IMG1234", true},
        // Only one separator is dropped: behind two, the digits stand alone.
        ParseCase{"IMG__1234", {"1234"}, "1234", false},
        // A leading underscore is not a letter: a 6-character key, rank 2.
        ParseCase{"_DS_1234", {"DS1234"}, "DS1234", false}, ParseCase{"_DSC1234", {"DSC1234"}, "DSC1234", true},
        ParseCase{"P1234567", {"P1234567"}, "P1234567", true},
        ParseCase{"HOLIDAYS_1234", {"HOLIDAYS1234"}, "HOLIDAYS1234", false},
        // Years alone are passed over; other four-digit numbers are keys.
        ParseCase{"2020", {}, "", false}, ParseCase{"1989", {"1989"}, "1989", false},
        ParseCase{"0045", {"0045"}, "0045", false}, ParseCase{"IMG2020", {"IMG2020"}, "IMG2020", true},
        // Runs of 1 to 3 or 9 or more digits, and dates, never become keys.
        ParseCase{"IMG_123", {}, "", false}, ParseCase{"DSC123456789", {}, "", false},
        ParseCase{"2020-03-12 12.03.2020", {}, "", false},
        // A weaker key first, a camera key later: both kept, the camera key best.
        ParseCase{"1234 DSCF7522", {"1234", "DSCF7522"}, "DSCF7522", false},
        ParseCase{"DSCF7522 DSCF7523", {"DSCF7522", "DSCF7523"}, "DSCF7522", false},
        ParseCase{"DSCF7522_DSCF7522", {"DSCF7522"}, "DSCF7522", false},
        ParseCase{"AB1234_DSCF7522", {"AB1234", "DSCF7522"}, "DSCF7522", false},
        ParseCase{"DSCF7522_AB1234", {"DSCF7522", "AB1234"}, "DSCF7522", false},
        // Letters straight after a date at the front still make a bare name.
        ParseCase{"20200312DSCF7522", {"DSCF7522"}, "DSCF7522", true},
        // Text in front that is neither a date nor separators.
        ParseCase{"trip DSCF7522", {"DSCF7522"}, "DSCF7522", false},
        ParseCase{"2020-03-12 - DSCF7522", {"DSCF7522"}, "DSCF7522", true},
        ParseCase{"20200312_20200313_DSCF7522", {"DSCF7522"}, "DSCF7522", false},
        // Accented letters are not letters here; full case mapping still runs.
        ParseCase{"ÉCF_1234", {"CF1234"}, "CF1234", false},
        ParseCase{"straße_1234", {"STRASSE1234"}, "STRASSE1234", false},
        // Bytes that are not UTF-8 are no letters and stop nothing.
        ParseCase{"caf\xE9_DSCF7522", {"DSCF7522"}, "DSCF7522", false},
        ParseCase{"DSCF7522\xFF", {"DSCF7522"}, "DSCF7522", false}));

struct DayCase {
  const char* text;
  std::int64_t day;
  friend void PrintTo(const DayCase& c, std::ostream* os) { *os << c.text; }
};

class Day : public testing::TestWithParam<DayCase> {};

TEST_P(Day, OfText) { EXPECT_EQ(FrameKey::day(GetParam().text), GetParam().day) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    FrameKey, Day,
    testing::Values(DayCase{"20200312_DSCF7522-41", 20200312}, DayCase{"12.03.2020 party", 20200312},
                    DayCase{"2020-12-03", 20201203}, DayCase{"03-12-2020", 20201203}, DayCase{"2020-05-06", 20200506},
                    DayCase{"2020-13-05", 20200513}, DayCase{"13-05-2020", 20200513}, DayCase{"05-13-2020", 20200513},
                    DayCase{"2020-13-13", 0}, DayCase{"1989-03-12", 0}, DayCase{"2040-03-12", 0},
                    DayCase{"202003121", 0}, DayCase{"120200312", 0}, DayCase{"2020-03_12", 0},
                    DayCase{"2024:05:06 07:08:09", 0}, DayCase{"trip 2024 05 06", 20240506},
                    DayCase{"IMG_2024_05_06", 20240506}, DayCase{"2020031", 0}, DayCase{"dscf9997", 0},
                    DayCase{"x20200312", 20200312}, DayCase{"2020-03-12", 20200312}));

TEST(FrameKeySplit, StemAndLowercaseExtension) {
  struct {
    const char* name;
    const char* stem;
    const char* ext;
  } cases[] = {{"20200312_DSCF7522.RAF", "20200312_DSCF7522", "raf"},
               {"dscf9997.dng", "dscf9997", "dng"},
               {"archive.tar.GZ", "archive.tar", "gz"},
               {"README", "README", ""},
               {".hidden", ".hidden", ""},
               {"ends.", "ends", ""},
               {"", "", ""}};
  for (const auto& c : cases) {
    const FrameKey::Split s = FrameKey::split(c.name);
    EXPECT_EQ(s.stem, c.stem) << c.name;
    EXPECT_EQ(s.ext, c.ext) << c.name;
  }
}

TEST(FrameKeySets, RawAndJpegExtensions) {
  // The 25 the index has held from the start stay; the formats LibRaw opens
  // under extensions of their own come beside them. TIFF is every other
  // picture's too, and Capture One's EIP packages are ZIP files LibRaw does
  // not open.
  for (const char* ext : {"raf", "nef", "nrw", "arw", "sr2", "srf", "cr2", "cr3", "crw", "dng", "3fr", "fff", "iiq",
                          "orf", "rw2", "rwl", "pef", "srw", "x3f", "gpr", "mef", "mos", "erf", "kdc", "dcr", "mrw",
                          "raw", "ori", "arq", "k25", "dcs", "drf", "mfw", "ptx", "cap", "ari", "bay", "mdc", "pxn"})
    EXPECT_TRUE(FrameKey::rawExts().count(ext)) << ext;
  for (const char* ext : {"RAF", "jpg", "tif", "tiff", "heic", "eip", "xmp", ""})
    EXPECT_FALSE(FrameKey::rawExts().count(ext)) << ext;
  EXPECT_EQ(FrameKey::jpegExts(), (std::set<std::string, std::less<>>{"jpg", "jpeg"}));
}

TEST(PathTest, ParentAndLast) {
  struct {
    const char* path;
    const char* parent;
    const char* last;
  } cases[] = {{"name", "", "name"}, {"a/b/c.RAF", "a/b", "c.RAF"}, {"/a", "", "a"}, {"a/", "a", ""}, {"", "", ""},
               {"/", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(Path::parent(c.path), c.parent) << c.path;
    EXPECT_EQ(Path::last(c.path), c.last) << c.path;
  }
}

}  // namespace
}  // namespace tolvane
