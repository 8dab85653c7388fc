/*
 * Runs `drives` as a child process on temporary indexes and home folders and checks the listing,
 * the default index's place, the refusals, and an index of a newer layout. HOME decides both what
 * the startup disk's line gives as its mount and where the default index goes. The listing also
 * takes in whatever else the machine has mounted, so the tests look at the first line, the last
 * line or a fragment and leave the number of lines open.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/IndexLayout.h"
#include "store/PhotoIndex.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Without `env` nothing is set for the child, which suits only calls that fail before a home
// folder matters.
test::Ran drives(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::vector<std::string> argv{TOLVANE_CLI, "drives"};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run(argv, env);
}

TEST(CliDrives, ListsThisMacFirstAndRememberedDrivesAway) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    PhotoIndex index(path);
    Drive share;
    share.id = "net:nas/photos";
    share.name = "Photos \"2020\"";
    share.mount = "/mnt/nas";
    share.network = true;
    share.remote = "smb://bob@nas/photos";
    index.saveDrive(share);
    // Records a completed read with 3 files left unread, which is where the share's "unread":3 and
    // its non-null "scanned" come from.
    index.finished(share.id, 3);
  }
  const auto ran = drives({"--index", path}, {"HOME=" + dir.path()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto lines = test::lines(ran.out);
  // At least two, the startup disk and the share; other mounted drives may add lines between them.
  ASSERT_GE(lines.size(), 2u) << ran.out;
  // The temporary home is given as the mount, and "scanned" is null because nothing has read this
  // drive into the index.
  EXPECT_NE(lines.front().find(R"("name":"This Mac","mount":")" + dir.path() +
                               R"(","network":false,"startup":true,"connected":true,"skip":false,"scanned":null,)"
                               R"("unread":0,"raws":0,"remote":""})"),
            std::string::npos)
      << lines.front();
  EXPECT_EQ(lines.front().rfind(R"({"id":")", 0), 0u);
  // Stops at "scanned": since its value depends on when the test ran. The next check picks the
  // line up after that value, and the last one makes sure that it isn't null. The quotes in the
  // share's name must come out escaped.
  EXPECT_NE(lines.back().find(R"({"id":"net:nas/photos","name":"Photos \"2020\"","mount":"/mnt/nas","network":true,)"
                              R"("startup":false,"connected":false,"skip":false,"scanned":)"),
            std::string::npos)
      << lines.back();
  EXPECT_NE(lines.back().find(R"(,"unread":3,"raws":0,"remote":"smb://bob@nas/photos"})"), std::string::npos);
  EXPECT_EQ(lines.back().find("null"), std::string::npos);
}

TEST(CliDrives, TheDefaultIndexIsMadeInTheDataFolder) {
  test::TempDir home;
  const auto first = drives({}, {"HOME=" + home.path()});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_FALSE(test::readFile(home / ".local/share/Tolvane/index.db").empty());
  // Other drives may come and go meanwhile (other tests mount some); the
  // startup disk stays first and the same.
  const auto again = drives({}, {"HOME=" + home.path()});
  ASSERT_FALSE(first.out.empty());
  EXPECT_EQ(test::lines(again.out).at(0), test::lines(first.out).at(0));
}

TEST(CliDrives, ErrorsAndUsage) {
  test::TempDir dir;
  // A folder named through --index is not created, unlike the data folder of the default index.
  const auto missing = drives({"--index", dir / "no/such/folder/index.db"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Can't open the index at "), std::string::npos) << missing.err;
  // A plain file where a folder is needed, so that .local/share cannot be made beneath it.
  test::writeFile(dir / ".local", "in the way");
  const auto blocked = drives({}, {"HOME=" + dir.path()});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("Can't create the folder "), std::string::npos) << blocked.err;
  // Refused before SQLite makes a journal beside it.
  const bool journal = std::filesystem::exists("/dev/null-journal");
  // The journal's presence is noted beforehand and compared afterwards, so that one already lying
  // there does not fail the test.
  const auto device = drives({"--index", "/dev/null"});
  EXPECT_EQ(device.status, 1);
  EXPECT_EQ(device.err, "tolvane-cli drives: Can't open the index at /dev/null: it isn't a file\n");
  EXPECT_EQ(std::filesystem::exists("/dev/null-journal"), journal);
  // Status 2 stands for arguments that cannot be used, here a stray word and an option without its
  // value; status 1 is for work that failed.
  EXPECT_EQ(drives({"extra"}).status, 2);
  EXPECT_EQ(drives({"--index"}).status, 2);
}

// Listed as it stands, with a word that it is only read and may be behind.
TEST(CliDrives, AnIndexANewerVersionMadeIsListedAndSaidToBeOnlyRead) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    PhotoIndex index(path);
    Drive card;
    card.id = "card";
    card.name = "Card";
    card.mount = "/media/card";
    index.saveDrive(card);
    // One above the layout this build knows: were `current` 7, the file would say 8. It has to
    // come after PhotoIndex has opened the file, which would otherwise meet the newer number
    // itself.
    Database(path).run("PRAGMA user_version=" + std::to_string(IndexLayout::current + 1));
  }
  // Taken after the block, when both connections are closed and have nothing left to write to the
  // file.
  const std::string before = test::readFile(path);
  const auto ran = drives({"--index", path}, {"HOME=" + dir.path()});
  // The listing is still printed in full; the status alone tells a script that the index is only
  // read.
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err,
            "The index was made by a newer version of Tolvane, so this one only reads it. Searches use it "
            "as it is; drives aren't read into it.\n");
  EXPECT_NE(ran.out.find(R"({"id":"card","name":"Card","mount":"/media/card",)"), std::string::npos) << ran.out;
  EXPECT_EQ(test::readFile(path), before);
}

}  // namespace
}  // namespace tolvane
