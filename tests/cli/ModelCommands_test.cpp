#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "store/Database.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/Mounted.h"
#include "support/PhotoDrive.h"
#include "support/Run.h"
#include "support/SecondDrive.h"
#include "support/TempDir.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

// tolvane-cli's model commands run end to end on a home folder of
// photographs: the startup disk is read from it, JPEGs exported elsewhere
// are searched for.
class ModelCommands : public testing::Test {
 protected:
  void SetUp() override {
    const std::string pictures = home / "Pictures";
    test::writeFile(pictures + "/2024/2024-05-06/DSCF7522.RAF", test::raw(taken));
    test::writeFile(pictures + "/misc/beach.RAF", test::raw(renamedAt));
    tools::TreeShape shape;
    shape.photos = 300;
    shape.folders = 12;
    tools::makePhotoTree(pictures + "/older", shape);
    test::writeFile(dir / "export/20240506_DSCF7522-41.jpg", test::exported(taken));
    test::writeFile(dir / "export/Beach at dusk.jpg", test::exported(renamedAt));
  }

  test::Ran cli(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TOLVANE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run(argv, {"HOME=" + home.path()});
  }

  bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  const std::string taken = "2024:05:06 07:08:09";
  const std::string renamedAt = "2023:08:01 19:20:21";
  test::TempDir home;
  test::TempDir dir;
};

TEST_F(ModelCommands, ScanReadsTheHomeFolderAndFindGivesItsRaw) {
  auto scan = cli({"scan"});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(scan.out, R"("name":"This Mac","outcome":"done","unread":0,"message":null,"reason":null})"))
      << scan.out;

  auto find = cli({"find", dir / "export/20240506_DSCF7522-41.jpg"});
  ASSERT_EQ(find.status, 0) << find.err;
  ASSERT_EQ(test::lines(find.out).size(), 1u) << find.out;
  EXPECT_TRUE(has(find.out, R"("state":"done","shot":{"captured":"2024:05:06 07:08:09")")) << find.out;
  EXPECT_TRUE(has(find.out, R"("matches":[{"name":"DSCF7522.RAF",)")) << find.out;
  EXPECT_TRUE(has(find.out, R"("sureness":"sure","why":"Same frame number, same capture time","sameName":true)"))
      << find.out;
  EXPECT_TRUE(has(find.out, R"("relative":"Pictures/2024/2024-05-06/DSCF7522.RAF","path":")" + home.path() +
                                "/Pictures/2024/2024-05-06/DSCF7522.RAF\""))
      << find.out;
  EXPECT_TRUE(has(find.out, R"("cameraJpeg":null})")) << find.out;

  auto text = cli({"find", "--text", dir / "export/20240506_DSCF7522-41.jpg"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(has(text.out, "sure: DSCF7522.RAF (Same frame number, same capture time)")) << text.out;
}

// The names of a JSON line's fields, nested ones included, in order.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> out;
  static const std::regex field(R"re("([A-Za-z]+)":)re");
  for (auto m = std::sregex_iterator(line.begin(), line.end(), field); m != std::sregex_iterator(); ++m)
    out.push_back((*m)[1]);
  return out;
}

// Scripts read find's JSON: every field it ever had stays where it was,
// with the same texts, and the new ones come after them in their object.
TEST_F(ModelCommands, FindsJsonKeepsEveryFieldInItsPlaceAndAddsTheCodesAfter) {
  ASSERT_EQ(cli({"scan"}).status, 0);
  const auto find = cli({"find", dir / "export/20240506_DSCF7522-41.jpg"});
  ASSERT_EQ(find.status, 0) << find.err;
  EXPECT_EQ(
      fieldsOf(find.out),
      (std::vector<std::string>{
          "path",    "state",    "shot", "captured", "subsec",   "make",     "model", "software", "rawName",   "others",
          "matches", "name",     "size", "kind",     "captured", "sureness", "why",   "sameName", "copies",    "drive",
          "driveID", "relative", "path", "network",  "startup",  "reason",   "hours", "smallDng", "cameraJpeg"}))
      << find.out;
  EXPECT_TRUE(has(find.out, R"("why":"Same frame number, same capture time","sameName":true,"copies":[{"drive":)"
                            R"("This Mac","driveID":"startup",)"))
      << find.out;
  EXPECT_TRUE(has(find.out, R"("network":false,"startup":true}],"reason":"sameTime","hours":0,"smallDng":false}])"))
      << find.out;
}

// Failures the program passes over go to the category "tolvane", quiet
// unless QT_LOGGING_RULES switches it on: a JPEG whose picture cannot be
// decoded, ranked by eye against two raws that share its frame number.
TEST_F(ModelCommands, PassedOverFailuresAreLoggedOnlyWhenTheCategoryIsOn) {
  test::writeFile(home / "Pictures/2021/DSC_4502.NEF", std::string(3000, 'x'));
  test::writeFile(home / "Pictures/2022/DSC_4502.NEF", std::string(4000, 'x'));
  test::writeFile(dir / "export/DSC_4502-Edit.jpg", test::exported("2021:07:08 09:10:11"));
  const std::string jpeg = dir / "export/DSC_4502-Edit.jpg";
  const auto quiet = cli({"find", jpeg});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_FALSE(has(quiet.err, "tolvane: ")) << quiet.err;
  const auto told =
      test::run({TOLVANE_CLI, "find", jpeg}, {"HOME=" + home.path(), "QT_LOGGING_RULES=tolvane.info=true"});
  ASSERT_EQ(told.status, 0) << told.err;
  EXPECT_TRUE(has(told.err, "tolvane: preview of " + jpeg + ": no picture could be decoded from it")) << told.err;

  // The capture time a search reads, which the index refuses to store.
  ASSERT_EQ(cli({"scan"}).status, 0);
  test::query(home / ".local/share/Tolvane/index.db", test::IndexSql::refuseUpdatingFiles);
  const auto refused = test::run({TOLVANE_CLI, "find", dir / "export/20240506_DSCF7522-41.jpg"},
                                 {"HOME=" + home.path(), "QT_LOGGING_RULES=tolvane.info=true"});
  ASSERT_EQ(refused.status, 0) << refused.err;
  EXPECT_TRUE(has(refused.out, R"("sureness":"sure")")) << refused.out;  // the search still has what it read
  EXPECT_TRUE(has(refused.err, "tolvane: store of the capture times of 1 files: ")) << refused.err;
  EXPECT_TRUE(has(refused.err, "disk says no")) << refused.err;
}

// On a terminal, scan keeps one line of progress on stderr, written over each
// time and cleared at the end; elsewhere it writes none.
TEST_F(ModelCommands, ScanShowsItsProgressOnOneLineOnlyOnATerminal) {
  int terminal = -1, side = -1;
  // A system without /dev/pts (a bare chroot, a container) has no terminal to give.
  if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0)
    GTEST_SKIP() << "no terminal to run scan on: openpty failed (" << std::strerror(errno) << "); is /dev/pts mounted?";
  const std::string homeVar = "HOME=" + home.path();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(side, 2);
    putenv(const_cast<char*>(homeVar.c_str()));
    execl(TOLVANE_CLI, TOLVANE_CLI, "scan", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(side);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  // Drives mounted on the machine meanwhile are read too, and may come first.
  EXPECT_TRUE(has(err, "\r\033[KReading ")) << err;
  EXPECT_TRUE(has(err, "Reading This Mac: ")) << err;
  EXPECT_TRUE(has(err, " folders, ")) << err;
  EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  ASSERT_GE(err.size(), 4u);
  EXPECT_EQ(err.substr(err.size() - 4), "\r\033[K") << err;

  auto again = cli({"scan", "--force"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(has(again.err, "Reading")) << again.err;
}

// The quick find answers from the index as it stands, reading no drive,
// without loading Qt or the application model; the full find loads them.
TEST_F(ModelCommands, AQuickFindAnswersFromTheIndexWithoutLoadingQt) {
  ASSERT_EQ(cli({"scan"}).status, 0);
  const std::string jpeg = dir / "export/20240506_DSCF7522-41.jpg";
  auto quick = test::run({TOLVANE_CLI, "find", "--quick", jpeg}, {"HOME=" + home.path(), "LD_DEBUG=files"});
  ASSERT_EQ(quick.status, 0) << quick.err;
  EXPECT_TRUE(has(quick.out, R"("matches":[{"name":"DSCF7522.RAF",)")) << quick.out;
  EXPECT_TRUE(has(quick.out, R"("sureness":"sure")")) << quick.out;
  EXPECT_FALSE(has(quick.err, "libQt6")) << "the quick find loaded Qt";
  EXPECT_TRUE(has(quick.err, "tolvane-cli-index.so"));
  auto full = test::run({TOLVANE_CLI, "find", jpeg}, {"HOME=" + home.path(), "LD_DEBUG=files"});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_TRUE(has(full.err, "libQt6Core"));
  EXPECT_FALSE(has(test::run({TOLVANE_CLI, "--version"}, {"LD_DEBUG=files"}).err, "tolvane-cli-"));

  // Nothing to search: the message the window gives, and status 1; a path
  // that is not there is named, as the full find names it.
  test::writeFile(dir / "export/notes.txt", "x");
  auto none = cli({"find", "--quick", dir / "export/notes.txt"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "No pictures in there. Drop a JPEG.\n");
  auto gone = cli({"find", "--quick", dir / "export/gone.jpg", jpeg});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.err, "Can't read " + dir / "export/gone.jpg" + ": No such file or directory\n");
  EXPECT_TRUE(has(gone.out, R"("name":"DSCF7522.RAF",)")) << gone.out;
}

TEST_F(ModelCommands, FindWaitsForTheReadsThatStartUpBegins) {
  // No scan first: the model's own start-up read of the home folder counts.
  auto find = cli({"find", dir / "export"});
  ASSERT_EQ(find.status, 0) << find.err;
  const auto lines = test::lines(find.out);
  ASSERT_EQ(lines.size(), 2u) << find.out;
  EXPECT_TRUE(has(lines[0], R"("path":")" + dir.path() + "/export/20240506_DSCF7522-41.jpg")) << lines[0];
  EXPECT_TRUE(has(lines[0], R"("sureness":"sure")")) << lines[0];
  // The renamed raw has no frame number and no date to go by: nothing yet.
  EXPECT_TRUE(has(lines[1], R"("path":")" + dir.path() + "/export/Beach at dusk.jpg")) << lines[1];
  EXPECT_TRUE(has(lines[1], R"("matches":[])")) << lines[1];
}

TEST_F(ModelCommands, LookHarderReadsUndatedRawsAndFindsARenamedOne) {
  auto ran = cli({"look-harder", dir / "export/Beach at dusk.jpg"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(has(ran.err, "Every raw on the connected drives has been checked, or everything was found.")) << ran.err;
  EXPECT_TRUE(has(ran.out, R"("matches":[{"name":"beach.RAF",)")) << ran.out;
  EXPECT_TRUE(
      has(ran.out, R"("sureness":"sure","why":"Renamed, but taken at the same moment to the fraction of a second")"))
      << ran.out;
}

TEST_F(ModelCommands, CopyWritesTheRawOnceAndThenFindsItAlreadyThere) {
  const std::string jpeg = dir / "export/20240506_DSCF7522-41.jpg";
  auto first = cli({"copy", "--to", dir / "out", jpeg});
  ASSERT_EQ(first.status, 1) << first.out << first.err;  // the folder does not exist yet
  mkdir((dir / "out").c_str(), 0755);

  auto copied = cli({"copy", "--to", dir / "out", jpeg});
  ASSERT_EQ(copied.status, 0) << copied.err;
  EXPECT_EQ(copied.out, "1 copied and checked.\n");
  EXPECT_EQ(test::readFile(dir / "out/DSCF7522.RAF"), test::raw(taken));

  auto again = cli({"copy", "--to", dir / "out", jpeg});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "0 copied and checked. 1 already there.\n");
}

TEST_F(ModelCommands, CopyWithNothingFoundSaysSoAndFails) {
  auto ran = cli({"copy", "--to", dir.path(), dir / "export/Beach at dusk.jpg"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_TRUE(ran.out.empty());
  EXPECT_TRUE(has(ran.err, "Nothing to copy")) << ran.err;
}

TEST_F(ModelCommands, MessagesGoToStandardErrorAndFailTheCommand) {
  test::writeFile(dir / "raws/DSCF0001.RAF", "x");
  auto raws = cli({"find", dir / "raws/DSCF0001.RAF"});
  EXPECT_EQ(raws.status, 1);
  EXPECT_TRUE(raws.out.empty());
  EXPECT_EQ(raws.err, "That's already a raw. Drop the JPEG instead.\n");

  auto noIndex = cli({"find", "--index", dir / "nowhere/index.db", dir / "export/20240506_DSCF7522-41.jpg"});
  EXPECT_EQ(noIndex.status, 1);
  EXPECT_TRUE(has(noIndex.err, "The index wouldn't open: Can't open the index at " + dir.path() + "/nowhere/index.db"))
      << noIndex.err;
  EXPECT_TRUE(has(noIndex.out, R"("state":"looking")")) << noIndex.out;
}

// A picture given that is not there is named with the system's reason; the
// others are still searched, and the command fails.
TEST_F(ModelCommands, APictureThatIsNotThereIsNamedWithItsReason) {
  const std::string gone = dir / "export/20240506_DSCF7522-42.jpg";
  for (const std::string command : {"find", "look-harder", "look-by-picture"}) {
    auto alone = cli({command, gone});
    EXPECT_EQ(alone.status, 1) << command;
    EXPECT_EQ(alone.err, "Can't read " + gone + ": No such file or directory\n") << command;
    EXPECT_TRUE(alone.out.empty()) << command << ": " << alone.out;
  }

  auto beside = cli({"find", gone, dir / "export/20240506_DSCF7522-41.jpg"});
  EXPECT_EQ(beside.status, 1);
  EXPECT_EQ(beside.err, "Can't read " + gone + ": No such file or directory\n");
  ASSERT_EQ(test::lines(beside.out).size(), 1u) << beside.out;
  EXPECT_TRUE(has(beside.out, R"("name":"DSCF7522.RAF")")) << beside.out;

  // A relative path is named as the absolute one that was looked for.
  const std::string relative = "no such folder/x.jpg";
  auto named = test::run({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir.path(), TOLVANE_CLI, "find", relative},
                         {"HOME=" + home.path()});
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err, "Can't read " + dir / relative + ": No such file or directory\n");

  auto copy = cli({"copy", "--to", dir / "out", gone});
  EXPECT_EQ(copy.status, 1);
  EXPECT_TRUE(has(copy.err, "Can't read " + gone + ": No such file or directory\n")) << copy.err;
}

TEST_F(ModelCommands, ADropCutAtTwoThousandSaysSoOnStderrWithoutFailing) {
  for (int i = 0; i < 2003; ++i) test::writeFile(dir / ("many/IMG_" + std::to_string(10000 + i) + ".JPG"), "");
  auto find = cli({"find", dir / "many"});
  EXPECT_EQ(find.status, 0) << find.err;
  EXPECT_EQ(find.err, "Only the first 2,000 pictures were taken; 3 more were left out.\n");
  const auto lines = test::lines(find.out);
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_TRUE(has(lines.back(), R"("path":")" + dir / "many/IMG_11999.JPG\"")) << lines.back();
}

TEST_F(ModelCommands, TextOutputEscapesWhatANameCouldDoToTheTerminal) {
  const std::string name = "two\nlines \x1b[31mred\xC2\x9B \\ bad\xFF.jpg";
  test::writeFile(dir / ("hostile/" + name), test::exported(taken));
  auto ran = cli({"find", "--text", dir / ("hostile/" + name)});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto lines = test::lines(ran.out);
  ASSERT_EQ(lines.size(), 5u) << ran.out;  // the picture, its time, its raw, the raw's copy, the blank line
  EXPECT_EQ(lines[0], dir / "hostile/two\\nlines \\u001b[31mred\\u009b \\\\ bad\\udcff.jpg");
  EXPECT_EQ(ran.out.find('\x1b'), std::string::npos);
}

TEST_F(ModelCommands, ScanOfANamedDriveReadsNothingElse) {
  auto ran = cli({"scan", "--drive", "no such drive"});
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(ran.err, "No drive has the id no such drive.\n");
  EXPECT_TRUE(ran.out.empty()) << ran.out;
  auto drives = cli({"drives"});
  EXPECT_TRUE(has(drives.out, R"("name":"This Mac",)")) << drives.out;
  EXPECT_TRUE(has(drives.out, R"("scanned":null,"unread":0,"raws":0,)")) << drives.out;  // nothing was read
}

TEST_F(ModelCommands, ScanWithAReadThatFailedSaysWhyAndFails) {
  ASSERT_EQ(cli({"drives"}).status, 0);  // makes the index
  // The read's save of a raw is refused, as a lock held elsewhere would refuse it.
  test::query(home / ".local/share/Tolvane/index.db", test::IndexSql::refuseSavingFile("DSCF7522.RAF"));
  auto ran = cli({"scan"});
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_TRUE(has(ran.out, R"("name":"This Mac","outcome":"failed",)")) << ran.out;
  EXPECT_TRUE(has(ran.err, "This Mac: Index error: disk says no")) << ran.err;
}

TEST_F(ModelCommands, OneFindOfManyJpegsRightAfterStartUpAnswersEachOnItsDrive) {
  test::SecondDrive second;
  const bool twoDrives = !second.path().empty();
  if (!twoDrives) std::fprintf(stderr, "no second drive (mounting needs root): the home folder alone\n");
  std::vector<std::string> jpegs;
  for (int i = 0; i < 24; ++i) {
    const std::string frame = "DSCF" + std::to_string(3000 + i);
    const std::string when = "2024:07:0" + std::to_string(1 + i % 9) + " 10:11:" + std::to_string(10 + i);
    const std::string folder = twoDrives && i % 2 ? second.path() + "/DCIM/100_FUJI" : home / "Pictures/2024/july";
    test::writeFile(folder + "/" + frame + ".RAF", test::raw(when));
    jpegs.push_back(dir / ("export/2024_" + frame + "-edit.jpg"));
    test::writeFile(jpegs.back(), test::exported(when));
  }
  auto scan = cli({"scan", "--force"});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(scan.out, R"("name":"This Mac","outcome":"done")")) << scan.out;
  if (twoDrives) {
    // A drive without a label is named after its mount point.
    const std::string name = std::filesystem::path(second.path()).filename();
    EXPECT_TRUE(has(scan.out, R"("name":")" + name + R"(","outcome":"done")")) << scan.out;
  }

  std::vector<std::string> args{"find"};
  args.insert(args.end(), jpegs.begin(), jpegs.end());
  auto find = cli(args);
  ASSERT_EQ(find.status, 0) << find.err;
  const auto answers = test::lines(find.out);
  ASSERT_EQ(answers.size(), jpegs.size()) << find.out;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_FALSE(has(answers[i], "Unknown drive")) << answers[i];
    EXPECT_TRUE(has(answers[i], R"("matches":[{"name":"DSCF)" + std::to_string(3000 + i) + R"(.RAF",)")) << answers[i];
    EXPECT_TRUE(has(answers[i], R"("sureness":"sure")")) << answers[i];
  }

  std::filesystem::create_directories(dir / "out");
  args[0] = "copy";
  args.insert(args.begin() + 1, {"--to", dir / "out"});
  auto copy = cli(args);
  ASSERT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(copy.out, "24 copied and checked.\n");
  for (int i = 0; i < 24; ++i)
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / ("out/DSCF" + std::to_string(3000 + i) + ".RAF"))) << i;
}

// With --drive, find and look-harder keep to the drives named: only they are
// read, and answers come only from them.
TEST_F(ModelCommands, FindAndLookHarderKeepToTheNamedDrives) {
  test::SecondDrive second;
  if (second.path().empty()) GTEST_SKIP() << "no second drive: mounting needs root";
  test::writeFile(second.path() + "/DCIM/DSCF7522.RAF", test::raw(taken));
  test::writeFile(second.path() + "/DCIM/renamed.RAF", test::raw(renamedAt));
  ASSERT_EQ(cli({"scan", "--force"}).status, 0);
  std::string id;
  for (const std::string& line : test::lines(cli({"drives"}).out))
    if (has(line, R"("mount":")" + second.path() + R"(")")) id = line.substr(7, line.find('"', 7) - 7);
  ASSERT_FALSE(id.empty());

  const std::string jpeg = dir / "export/20240506_DSCF7522-41.jpg";
  for (const bool quick : {false, true}) {
    std::vector<std::string> args{"find", "--drive", id, jpeg};
    if (quick) args.insert(args.begin() + 1, "--quick");
    auto find = cli(args);
    ASSERT_EQ(find.status, 0) << find.err;
    EXPECT_TRUE(has(find.out, second.path() + "/DCIM/DSCF7522.RAF")) << find.out;
    EXPECT_FALSE(has(find.out, "Pictures/2024")) << find.out;
  }
  auto unknown = cli({"find", "--drive", "no such drive", jpeg});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "No drive has the id no such drive.\n");

  // Look harder reads the named drive's undated raws and not the home's.
  auto harder = cli({"look-harder", "--drive", id, dir / "export/Beach at dusk.jpg"});
  ASSERT_EQ(harder.status, 0) << harder.err;
  EXPECT_TRUE(has(harder.out, second.path() + "/DCIM/renamed.RAF")) << harder.out;
  const std::string index = home / ".local/share/Tolvane/index.db";
  EXPECT_EQ(test::query(index, test::IndexSql::captured("beach.RAF")), "NULL");
}

// The index on a disk that fills up while a read is stored: every answer
// after says that the index could not be brought up to date, on stderr and
// with status 1, and look harder claims no check it could not make.
TEST_F(ModelCommands, AnIndexOnAFullDiskMakesEveryAnswerSaySo) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  test::TempDir disk;
  test::Mounted mounted(disk.path());
  if (!mounted.ext4(dir / "disk.img", 4, 256)) GTEST_SKIP() << "cannot make and mount an ext4 image here";
  const std::string index = disk / "index.db";
  ASSERT_EQ(cli({"drives", "--index", index}).status, 0);
  for (int i = 0; i < 6000; ++i)
    test::sparseFile(home / ("Pictures/many/" + std::to_string(i % 200) + "/A_long_camera_name_DSCF" +
                             std::to_string(10000 + i) + ".RAF"),
                     0);
  struct statvfs room {};
  ASSERT_EQ(statvfs(disk.path().c_str(), &room), 0);
  const std::int64_t left = 120 << 10;
  test::writeFile(disk / "filler", std::string(room.f_bavail * room.f_frsize - left, 'x'));

  const auto scan = cli({"scan", "--index", index});
  EXPECT_EQ(scan.status, 1) << scan.out;
  for (const char* command : {"find", "look-harder"}) {
    SCOPED_TRACE(command);
    const auto ran = cli({command, "--index", index, dir / "export/Beach at dusk.jpg"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(has(ran.err, "the disk it is on is full")) << ran.err;
    EXPECT_FALSE(has(ran.err, "Every raw on the connected drives has been checked")) << ran.err;
  }
}

// A damaged index is set aside, never deleted; a fresh one is filled by
// reading the drives again, and the answers are as good as before.
TEST_F(ModelCommands, ADamagedIndexIsSetAsideAndTheDrivesAreReadIntoAFreshOne) {
  ASSERT_EQ(cli({"scan"}).status, 0);
  const std::string folder = home / ".local/share/Tolvane";
  // The last connection to close copies the journal back into the file, so
  // that cutting the file short damages what is in it.
  { Database last(folder + "/index.db"); }
  ASSERT_FALSE(std::filesystem::exists(folder + "/index.db-wal"));
  std::filesystem::resize_file(folder + "/index.db", std::filesystem::file_size(folder + "/index.db") / 2);
  const std::string damaged = test::readFile(folder + "/index.db");

  auto find = cli({"find", dir / "export/20240506_DSCF7522-41.jpg"});
  EXPECT_EQ(find.status, 0) << find.err;
  EXPECT_TRUE(has(find.err, "The index was damaged, so it was set aside as " + folder + "/index-damaged-")) << find.err;
  EXPECT_TRUE(has(find.out, R"("matches":[{"name":"DSCF7522.RAF",)")) << find.out;
  std::vector<std::string> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("index-damaged-", 0) == 0 && entry.path().extension() == ".db")
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test::readFile(aside[0]), damaged);
}

TEST_F(ModelCommands, UsageErrors) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"find"}, {"copy", "a.jpg"}, {"scan", "extra"}, {"look-harder"}, {"find", "--index"}}) {
    auto ran = cli(args);
    EXPECT_EQ(ran.status, 2) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace tolvane
