/*
 * Runs `find-list` and `copy --list` as child processes on a small home folder and checks how
 * listed names are matched to raws. A name alone gives no capture time, so the answer leans on the
 * rest of the list: raws from the shoot that most names point to are "likely", and others with the
 * same number are only "name" matches. Copying takes the first kind and leaves the second. No test
 * scans first, because the commands read the home folder themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/PhotoDrive.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// A client's picks from a wedding, run through tolvane-cli on a home folder
// whose camera's counter wrapped: the archive holds other photographs under
// two of the wedding's names, all of one size.
class FindList : public testing::Test {
 protected:
  // The names cover each outcome: 4401 is in both the wedding and the 2019 folder, 4417 and 4420
  // only in the wedding, 5000 only in 2019, and 9999 nowhere. The CSV has a heading row, CRLF line
  // ends and one quoted field, none of which may end up in a name.
  void SetUp() override {
    for (const char* name : {"DSC_4401.NEF", "DSC_4417.NEF", "DSC_4420.NEF"})
      test::writeFile(home / ("Pictures/2023/2023-06-12 Wedding/" + std::string(name)), test::raw(wedding));
    test::writeFile(home / "Pictures/2019/2019-03-02/DSC_4401.NEF", test::raw("2019:03:02 10:00:00"));
    test::writeFile(home / "Pictures/2019/2019-03-02/DSC_5000.NEF", test::raw("2019:03:02 10:01:00"));
    test::writeFile(dir / "picks.csv",
                    "File Name,Stars\r\nDSC_4401.jpg,5\r\n\"DSC_4417.jpg\",4\r\nDSC_4420.jpg,5\r\n"
                    "DSC_5000.jpg,3\r\nDSC_9999.jpg,3\r\n");
  }

  // `input` is the file the child gets as standard input. With /dev/null a command that reads it
  // meets the end at once and cannot hang the test.
  test::Ran cli(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    std::vector<std::string> argv{TOLVANE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run(argv, {"HOME=" + home.path()}, input);
  }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  const std::string wedding = "2023:06:12 15:00:00";
  test::TempDir home;
  test::TempDir dir;
};

TEST_F(FindList, AGallerysCsvGivesOneLinePerNameTheShootsRawFirst) {
  const test::Ran ran = cli({"find-list", dir / "picks.csv"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<std::string> lines = test::lines(ran.out);
  // Six rows, five lines: the heading row is not taken for a name.
  ASSERT_EQ(lines.size(), 5u) << ran.out;
  // "captured" is empty because the list holds a name and no picture to read a time from. For the
  // same reason no match may be called "sure", which is checked for the whole output below.
  EXPECT_TRUE(lines[0].starts_with(R"({"name":"DSC_4401.jpg","state":"done","shot":{"captured":"")")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("matches":[{"name":"DSC_4401.NEF",)")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("sureness":"likely","why":"In the same shoot as the rest of the list")")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("reason":"sameShoot")")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("relative":"Pictures/2023/2023-06-12 Wedding/DSC_4401.NEF")")) << lines[0];
  // The wrapped counter's photograph follows as a name match.
  EXPECT_TRUE(has(lines[0], R"("sureness":"name","why":"Same frame number as the name on the list")")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("reason":"listedName")")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("relative":"Pictures/2019/2019-03-02/DSC_4401.NEF")")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with(R"({"name":"DSC_4417.jpg",)")) << lines[1];
  // DSC_5000 has a raw, but in the 2019 folder, away from the shoot of the other names, so it
  // stays a name match.
  EXPECT_TRUE(has(lines[3], R"("matches":[{"name":"DSC_5000.NEF",)")) << lines[3];
  EXPECT_TRUE(has(lines[3], R"("sureness":"name")")) << lines[3];
  EXPECT_FALSE(has(ran.out, R"("sureness":"sure")")) << ran.out;
  // A name without a raw is still "done", with an empty list of matches, and does not make the
  // command fail.
  EXPECT_TRUE(lines[4].starts_with(R"({"name":"DSC_9999.jpg","state":"done",)")) << lines[4];
  EXPECT_TRUE(has(lines[4], R"("matches":[])")) << lines[4];
}

TEST_F(FindList, StandardInputAsTextWithItsSummaryAndTheLinesWithoutANameNamed) {
  test::writeFile(dir / "mail.txt", "Hi! These ones please:\n4401, 4417 4420\nDSC_5000.jpg\nThanks\n");
  const test::Ran ran = cli({"find-list", "--text", "-"}, dir / "mail.txt");
  // The lines without a name bring status 1, yet the names that were found are answered all the
  // same.
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.err,
            "Line 1 of standard input holds no file name: Hi! These ones please:\n"
            "Line 4 of standard input holds no file name: Thanks\n");
  EXPECT_TRUE(ran.out.starts_with("4401\n  likely: DSC_4401.NEF (In the same shoot as the rest of the list)\n"))
      << ran.out;
  EXPECT_TRUE(has(ran.out, "\nDSC_5000.jpg\n  name: DSC_5000.NEF (Same frame number as the name on the list)\n"))
      << ran.out;
  // 4401, 4417 and 4420 make the 3; DSC_5000 is the 1 elsewhere.
  EXPECT_TRUE(ran.out.ends_with("\n3 found in the shoot, 1 only elsewhere, 0 not found\n")) << ran.out;
}

TEST_F(FindList, CopyOfAListCopiesTheShootsRawsAndNothingElse) {
  // The folder has to exist already, as `copy` does not make it.
  mkdir((dir / "out").c_str(), 0755);
  const test::Ran ran = cli({"copy", "--to", dir / "out", "--list", dir / "picks.csv"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  // Of five names three are copied: DSC_5000 is only a name match and DSC_9999 has none, and
  // neither counts as a failure.
  EXPECT_EQ(ran.out, "3 copied and checked.\n");
  // The contents matter for DSC_4401: the 2019 raw of that name was written with another capture
  // time, so a copy of the wrong one would differ.
  for (const char* name : {"DSC_4401.NEF", "DSC_4417.NEF", "DSC_4420.NEF"})
    EXPECT_EQ(test::readFile(dir / ("out/" + std::string(name))), test::raw(wedding)) << name;
  struct stat st;
  EXPECT_NE(stat((dir / "out/DSC_5000.NEF").c_str(), &st), 0);

  const test::Ran again = cli({"copy", "--to", dir / "out", "--list", dir / "picks.csv"});
  ASSERT_EQ(again.status, 0) << again.err;
  // Copying again leaves the files in place and counts them apart, still with status 0.
  EXPECT_EQ(again.out, "0 copied and checked. 3 already there.\n");
}

TEST_F(FindList, AListThatCannotBeReadOrHoldsNoNameFails) {
  const test::Ran missing = cli({"find-list", dir / "nothing.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_EQ(missing.err, "Can't read " + dir / "nothing.txt" + ": No such file or directory\n");

  // Blank lines are not reported one by one as lines without a name; the list as a whole is.
  test::writeFile(dir / "empty.txt", "\n\n");
  const test::Ran empty = cli({"find-list", dir / "empty.txt"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_TRUE(empty.out.empty());
  EXPECT_EQ(empty.err, "No file names in " + dir / "empty.txt" + ".\n");

  // No list, two lists, a copy with no source, and a copy with both a list and a picture. None of
  // these files exists, so status 2 also shows that the arguments are refused before a file is
  // opened.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"find-list"},
                                             {"find-list", "a.txt", "b.txt"},
                                             {"copy", "--to", "out"},
                                             {"copy", "--to", "out", "--list", "a.txt", "b.jpg"}}) {
    EXPECT_EQ(cli(args).status, 2) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace tolvane
