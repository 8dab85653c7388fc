/*
 * Checks how free text, such as a mail, a pasted list or a gallery's CSV, is read into photo
 * names. The table cases run NameList::parse on a text and compare two results: the names as they
 * were written, in order, and the lines that gave no name. The last test looks inside the names,
 * at the frame keys and the lone counter that each one carries for a search.
 */
#include "match/NameList.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// One text with both results expected of it, so a case also fails when a line is wrongly reported
// or silently dropped.
struct ListCase {
  const char* what;
  std::string text;
  std::vector<std::string> written;      // the names, as written, in order
  // Line numbers start at 1 and count blank lines, and the text comes without the blanks around
  // it.
  std::vector<NameList::Unread> unread;  // the lines that gave none
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }
};

class ListText : public testing::TestWithParam<ListCase> {};

// Compares only the written form of each name; the keys have a test of their own below.
TEST_P(ListText, GivesItsNamesAndTheLinesWithout) {
  const ListCase& c = GetParam();
  const NameList list = NameList::parse(c.text);
  std::vector<std::string> written;
  for (const NameList::Name& name : list.names) written.push_back(name.written);
  EXPECT_EQ(written, c.written);
  EXPECT_EQ(list.unread, c.unread);
}

INSTANTIATE_TEST_SUITE_P(
    NameList, ListText,
    testing::Values(
        ListCase{
            "commas", "DSC_4401.jpg, DSC_4417.jpg, DSC_4420.jpg", {"DSC_4401.jpg", "DSC_4417.jpg", "DSC_4420.jpg"}, {}},
        ListCase{"numbers alone, by spaces", "4401 4417 4420", {"4401", "4417", "4420"}, {}},
        ListCase{"without extensions, one a line", "DSC_4401\nDSC_4417\n", {"DSC_4401", "DSC_4417"}, {}},
        ListCase{"raw extensions",
                 "DSCF7522.RAF; IMG_1234.CR3;P1014401.RW2 _DSC0001.ARW",
                 {"DSCF7522.RAF", "IMG_1234.CR3", "P1014401.RW2", "_DSC0001.ARW"},
                 {}},
        ListCase{"tabs, semicolons and spaces mixed",
                 "DSC_4401.jpg\tDSC_4417.jpeg;DSC_4420.JPG  4421",
                 {"DSC_4401.jpg", "DSC_4417.jpeg", "DSC_4420.JPG", "4421"},
                 {}},
        ListCase{"Windows line ends",
                 "DSC_4401.jpg\r\nDSC_4417.jpg\r\n\r\nHello\r\n",
                 {"DSC_4401.jpg", "DSC_4417.jpg"},
                 {{4, "Hello"}}},
        ListCase{"old Mac line ends", "DSC_4401.jpg\rDSC_4417.jpg\r", {"DSC_4401.jpg", "DSC_4417.jpg"}, {}},
        ListCase{"quotes of every kind",
                 "\"DSC_4401.jpg\", 'DSC_4417.jpg', \u201CDSC_4420.jpg\u201D, \u00ABDSC_4421.jpg\u00BB, (4422)",
                 {"DSC_4401.jpg", "DSC_4417.jpg", "DSC_4420.jpg", "DSC_4421.jpg", "4422"},
                 {}},
        ListCase{"a quoted name with a space and a comma",
                 "\"IMG 1234, copy.jpg\" IMG_1235.jpg",
                 {"IMG 1234, copy.jpg", "IMG_1235.jpg"},
                 {}},
        ListCase{"duplicates once, in any case, with or without extension",
                 "DSC_4401.jpg DSC_4401.JPG\ndsc_4401 DSC_4401.NEF 4401 4401.jpg",
                 {"DSC_4401.jpg", "4401"},
                 {}},
        ListCase{"a mail around the names",
                 "Hi Anna,\nhere are my favourites:\nDSC_4401.jpg, DSC_4417.jpg, \u2026\nThanks!\n",
                 {"DSC_4401.jpg", "DSC_4417.jpg"},
                 {{1, "Hi Anna,"}, {2, "here are my favourites:"}, {4, "Thanks!"}}},
        ListCase{"punctuation around numbers", "Favourites: 4401, 4417. #4420!", {"4401", "4417", "4420"}, {}},
        ListCase{"blank lines are not reported, but counted",
                 "\n \n\tHello there \n\nDSC_4401",
                 {"DSC_4401"},
                 {{3, "Hello there"}}},
        ListCase{"short numbers and dates are no names",
                 "My 3 favourites from 2024-05-06\n12345678901",
                 {},
                 {{1, "My 3 favourites from 2024-05-06"}, {2, "12345678901"}}},
        ListCase{"years are frame numbers on a list", "2015 2016.jpg", {"2015", "2016.jpg"}, {}},
        ListCase{"a camera's letters apart from the counter",
                 "DSC 4401, IMG 1234.jpg, and 4417",
                 {"DSC 4401", "IMG 1234.jpg", "4417"},
                 {}},
        ListCase{"exported names",
                 "20200312_DSCF7522-41.jpg Wedding-0123 copy.jpg",
                 {"20200312_DSCF7522-41.jpg", "Wedding-0123"},
                 {}},
        ListCase{"a gallery's CSV: the file name column only",
                 "File Name,Size,Favorite\nDSC_4401.jpg,24530000,yes\n\"DSC_4417 copy.jpg\",1234,no\n"
                 "DSC_4420.jpg,\"7,5 MB\",yes\n",
                 {"DSC_4401.jpg", "DSC_4417 copy.jpg", "DSC_4420.jpg"},
                 {}},
        ListCase{"a CSV row without a file name is reported",
                 "Filename,Comment\r\nDSC_4401.jpg,love it 4417\r\n,just the comment 4420\r\n",
                 {"DSC_4401.jpg"},
                 {{3, ",just the comment 4420"}}},
        ListCase{"a byte order mark",
                 "\xEF\xBB\xBF"
                 "DSC_4401.jpg\nDSC_4417.jpg",
                 {"DSC_4401.jpg", "DSC_4417.jpg"},
                 {}},
        ListCase{"a CSV with semicolons and the column second",
                 "Nr;Dateiname;Kommentar\n1;DSC_4401.NEF;\n2;\"DSC_4417.NEF\";sch\xC3\xB6n\n",
                 {"DSC_4401.NEF", "DSC_4417.NEF"},
                 {}},
        ListCase{"tab-separated with a picture heading",
                 "Rating\tImage\n5\tDSC_4401.NEF\n4\tDSC_4417.NEF\n",
                 {"DSC_4401.NEF", "DSC_4417.NEF"},
                 {}},
        ListCase{"a heading alone over one name a line",
                 "Filename\nDSC_4401.jpg\nDSC_4417.jpg",
                 {"DSC_4401.jpg", "DSC_4417.jpg"},
                 {}},
        ListCase{"a first line with a name is no header",
                 "File: DSC_4401.jpg\nDSC_4417.jpg",
                 {"DSC_4401.jpg", "DSC_4417.jpg"},
                 {}},
        ListCase{"a heading that only looks like one",
                 "Profile Name, Rating\nDSC_4401.jpg\nDSC_4417.jpg",
                 {"DSC_4401.jpg", "DSC_4417.jpg"},
                 {{1, "Profile Name, Rating"}}},
        ListCase{"nothing at all", "", {}, {}}));

TEST(NameList, EachNameCarriesItsKeysAndACounterAlone) {
  // Six pieces between spaces make five names, because DSC and the 4417 after it are read as one.
  const NameList list = NameList::parse("20200312_DSCF7522-41.jpg 4401 2015.jpg DSC 4417 AB1234_DSCF7523");
  ASSERT_EQ(list.names.size(), 5u);
  // The date in front and the -41 behind stay in the written form but not in the key. The last
  // field is empty, since the number has a camera's letters.
  EXPECT_EQ(list.names[0], (NameList::Name{"20200312_DSCF7522-41.jpg", {"DSCF7522"}, ""}));
  // A bare number is both a key and a counter, so it can be looked up as it stands or as the end
  // of a longer key.
  EXPECT_EQ(list.names[1], (NameList::Name{"4401", {"4401"}, "4401"}));
  // FrameKey passes over a year in a file name; a list's 2015 is a frame.
  EXPECT_EQ(list.names[2], (NameList::Name{"2015.jpg", {}, "2015"}));
  // The key closes the gap that the written form keeps, so it equals the key of a file named
  // DSC_4417.
  EXPECT_EQ(list.names[3], (NameList::Name{"DSC 4417", {"DSC4417"}, ""}));
  // Either part could be the frame, so both keys are kept, in the order they are written.
  EXPECT_EQ(list.names[4], (NameList::Name{"AB1234_DSCF7523", {"AB1234", "DSCF7523"}, ""}));
}

}  // namespace
}  // namespace tolvane
