// A share of another kind: SSHFS against a private sshd on 127.0.0.1,
// mounted where Linux users keep it, inside the home folder.
#include <gtest/gtest.h>

#include <optional>

#include "ShareFixture.h"
#include "base/Unicode.h"
#include "support/PhotoDrive.h"
#include "support/Shares.h"

namespace tolvane {
namespace {

using test::has;
using test::lineWith;

class SshfsShare : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.skip.empty()) GTEST_SKIP() << server.skip;
    test::writeFile(served / "2024/2024-05-06/DSCF7522.RAF", test::raw("2024:05:06 07:08:09"));
    test::writeFile(home / "Pictures/2023/DSCF0001.RAF", test::raw("2023:01:02 03:04:05"));
    mount();
  }

  void mount() {
    nas.emplace(server, served.path(), home / "nas");
    if (!nas->skip.empty()) GTEST_SKIP() << nas->skip;
  }

  test::Ran cli(const std::vector<std::string>& args) { return test::cli(home.path(), {}, args); }
  std::string index() const { return home / ".local/share/Tolvane/index.db"; }

  test::SshServer server;
  test::TempDir served;
  test::TempDir home;
  std::optional<test::SshfsMount> nas;  // last, so that it is unmounted first
  // What the mount table says the share was mounted from, without the user.
  const std::string id = "net:127.0.0.1:" + Unicode::lower(served.path());
};

TEST_F(SshfsShare, AShareInTheHomeFolderIsADriveOfItsOwnAndTheHomeReadLeavesItOut) {
  const auto drives = cli({"drives"});
  ASSERT_EQ(drives.status, 0) << drives.err;
  const std::string share = lineWith(drives.out, "\"id\":\"" + id + "\"");
  EXPECT_TRUE(
      has(share, R"("name":"nas","mount":")" + home / "nas" + R"(","network":true,"startup":false,"connected":true)"))
      << drives.out;
  EXPECT_TRUE(has(share, R"("remote":"")")) << share;  // sshfs gives no address to mount it again from

  const auto scan = cli({"scan", "--drive", "startup", "--drive", id});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, "\"drive\":\"startup\""), R"("outcome":"done","unread":0)")) << scan.out;
  EXPECT_TRUE(has(lineWith(scan.out, id), R"("outcome":"done","unread":0)")) << scan.out;
  const auto local = test::storedFiles(index(), "startup");
  ASSERT_EQ(local.size(), 1u);
  EXPECT_TRUE(local[0].starts_with("Pictures/2023|DSCF0001.RAF|DSCF0001|1|")) << local[0];
  // The mount point is known as a folder of the home, never entered.
  EXPECT_EQ(test::storedFolders(index(), "startup"),
            (std::vector<std::string>{"", "Pictures", "Pictures/2023", "nas"}));
  const auto files = test::storedFiles(index(), id);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].starts_with("2024/2024-05-06|DSCF7522.RAF|DSCF7522|1|")) << files[0];

  // Unmounted and mounted again, it is the same drive.
  nas.reset();
  EXPECT_TRUE(has(lineWith(cli({"drives"}).out, "\"id\":\"" + id + "\""), R"("connected":false)"));
  mount();
  const std::string again = lineWith(cli({"drives"}).out, "\"id\":\"" + id + "\"");
  EXPECT_EQ(again.substr(0, again.find(",\"scanned\"")), share.substr(0, share.find(",\"scanned\""))) << again;
}

TEST_F(SshfsShare, AShareThatStopsAnsweringHoldsUpNeitherTheDriveListNorTheHomeRead) {
  nas->pause();
  const auto drives = cli({"drives"});
  ASSERT_EQ(drives.status, 0) << drives.err;
  EXPECT_TRUE(has(lineWith(drives.out, "\"id\":\"" + id + "\""), R"("connected":true)")) << drives.out;

  const auto scan = cli({"scan", "--drive", "startup"});
  ASSERT_EQ(scan.status, 0) << "status " << scan.status << ": " << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, "\"drive\":\"startup\""), R"("outcome":"done","unread":0)")) << scan.out;
  EXPECT_EQ(test::storedFiles(index(), "startup").size(), 1u);
}

}  // namespace
}  // namespace tolvane
