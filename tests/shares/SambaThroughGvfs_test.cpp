// A NAS as a Linux desktop meets it: Samba's smbd on a port of its own,
// mounted through GVfs on a session bus of the test's own, so the shares
// appear in GVfs's FUSE folder exactly as in a user's session. Everything
// runs through tolvane-cli and the application model behind it.
#include <gtest/gtest.h>

#include "ShareFixture.h"
#include "drives/Scanner.h"
#include "match/Unicode.h"
#include "support/PhotoDrive.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

using test::has;
using test::lineWith;

class SambaThroughGvfs : public testing::Test {
 protected:
  void SetUp() override {
    if (!samba.skip.empty()) GTEST_SKIP() << samba.skip;
    if (!desktop.skip.empty()) GTEST_SKIP() << desktop.skip;
  }

  // Mounts the guest share; fails the test when it cannot be.
  std::string mountPhotos() {
    std::string error;
    const std::optional<std::string> at = desktop.mount(samba.url("photos"), "", &error);
    EXPECT_TRUE(at) << error;
    return at.value_or("");
  }

  test::Ran cli(const std::vector<std::string>& args) { return test::cli(home.path(), desktop.env(), args); }

  std::string index() const { return home / "Library/Application Support/Tolvane/index.db"; }

  std::string photosId = "net:127.0.0.1/photos";
  const std::string taken = "2024:05:06 07:08:09";
  test::SambaServer samba;   // first, so that it goes last
  test::GvfsDesktop desktop;
  test::TempDir home;
  test::TempDir dir;
};

TEST_F(SambaThroughGvfs, EachShareIsANetworkDriveKnownByHostAndShareAndMountedAgainOnItsPort) {
  const std::string photos = mountPhotos();
  std::string error;
  const std::string privateUrl = samba.url("private", samba.user + ":" + samba.password);
  ASSERT_TRUE(desktop.mount(privateUrl, "WORKGROUP\n" + samba.password + "\n", &error)) << error;
  const std::string port = std::to_string(samba.port);

  const auto first = cli({"drives"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(test::lines(first.out).size(), 3u) << first.out;
  const std::string share = lineWith(first.out, "\"id\":\"" + photosId + "\"");
  EXPECT_TRUE(has(share, R"("name":"photos","mount":")" + photos + R"(","network":true,"startup":false,"connected":true)"))
      << share;
  EXPECT_TRUE(has(share, R"("remote":"smb://127.0.0.1:)" + port + R"(/photos")")) << share;
  const std::string secret = lineWith(first.out, R"("id":"net:127.0.0.1/private")");
  EXPECT_TRUE(has(secret, R"("remote":"smb://alice@127.0.0.1:)" + port + R"(/private")")) << secret;

  // Away, the share keeps its identity and address; mounted again, it is the same drive.
  ASSERT_TRUE(desktop.unmount(samba.url("photos")));
  const auto away = cli({"drives"});
  const std::string gone = lineWith(away.out, "\"id\":\"" + photosId + "\"");
  EXPECT_TRUE(has(gone, R"("connected":false)")) << away.out;
  EXPECT_TRUE(has(gone, R"("remote":"smb://127.0.0.1:)" + port + R"(/photos")")) << gone;
  mountPhotos();
  const auto again = cli({"drives"});
  ASSERT_EQ(test::lines(again.out).size(), 3u) << again.out;
  EXPECT_EQ(lineWith(again.out, "\"id\":\"" + photosId + "\""), share);
}

TEST_F(SambaThroughGvfs, AShareOfThousandsOfFilesIsReadTheNetworkWayAsTheSameTreeReadLocally) {
  tools::TreeShape shape;
  shape.photos = 2500;
  shape.folders = 200;
  shape.others = 800;
  tools::makePhotoTree(samba.photos, shape);
  mountPhotos();

  const auto scan = cli({"scan"});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, photosId), R"("outcome":"done","unread":0,"message":null)")) << scan.out;

  // The folder the server shares, read as a local drive.
  test::TempDir store;
  {
    PhotoIndex local(store / "index.db");
    Drive drive;
    drive.id = "local";
    drive.mount = samba.photos;
    local.saveDrive(drive);
    Scanner scanner;
    ASSERT_EQ(scanner.scan(drive, local), Scanner::Outcome::done(0));
  }
  // SMB carries names in UTF-16: a name on the server's disk that is not
  // UTF-8 (the tree's Latin-1 folder) is not on the share at all.
  auto carried = [](std::vector<std::string> rows) {
    std::erase_if(rows, [](const std::string& row) { return Unicode::repair(row) != row; });
    return rows;
  };
  const auto files = carried(test::storedFiles(store / "index.db", "local"));
  EXPECT_GT(files.size(), 2000u);
  const auto folders = carried(test::storedFolders(store / "index.db", "local"));
  EXPECT_EQ(test::storedFolders(index(), photosId), folders)
      << test::difference(test::storedFolders(index(), photosId), folders);
  EXPECT_EQ(test::storedFiles(index(), photosId), files) << test::difference(test::storedFiles(index(), photosId), files);

  // Read again unchanged, nothing changes.
  const auto again = cli({"scan", "--force", "--drive", photosId});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(has(again.out, R"("outcome":"done","unread":0,"message":null)")) << again.out;
  EXPECT_EQ(test::storedFiles(index(), photosId), files) << test::difference(test::storedFiles(index(), photosId), files);
}

}  // namespace
}  // namespace tolvane
