// A NAS as a Linux desktop meets it: Samba's smbd on a port of its own,
// mounted through GVfs on a session bus of the test's own, so the shares
// appear in GVfs's FUSE folder exactly as in a user's session. Everything
// runs through tolvane-cli and the application model behind it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "ShareFixture.h"
#include "base/Unicode.h"
#include "drives/Scanner.h"
#include "support/GvfsShareTest.h"
#include "support/PhotoDrive.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

using test::has;
using test::lineWith;

class SambaThroughGvfs : public test::GvfsShareTest {
 protected:
  test::Ran cli(const std::vector<std::string>& args) { return test::cli(home.path(), desktop.env(), args); }

  // A tree of only photographs on the guest share, mounted.
  void photographsOnTheShare(int photos, int folders) {
    tools::TreeShape shape;
    shape.photos = photos;
    shape.folders = folders;
    shape.others = 0;
    shape.extras = false;
    tools::makePhotoTree(samba.photos, shape);
    mountPhotos();
  }

  std::string index() const { return home / ".local/share/Tolvane/index.db"; }

  std::string photosId = "net:127.0.0.1/photos";
  const std::string taken = "2024:05:06 07:08:09";
  test::TempDir home;
  test::TempDir dir;
};

TEST_F(SambaThroughGvfs, EachShareIsANetworkDriveKnownByHostAndShareAndMountedAgainOnItsPort) {
  const std::string photos = mountPhotos();
  std::string error;
  const std::string privateUrl = samba.url("private", samba.user + ":" + samba.password);
  ASSERT_TRUE(desktop.mount(privateUrl, "WORKGROUP\n" + samba.password + "\n", &error)) << error;
  const std::string port = std::to_string(samba.port);

  // Other tests' drives may come and go meanwhile: only these shares count.
  const auto first = cli({"drives"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string share = lineWith(first.out, "\"id\":\"" + photosId + "\"");
  EXPECT_TRUE(
      has(share, R"("name":"photos","mount":")" + photos + R"(","network":true,"startup":false,"connected":true)"))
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
  EXPECT_EQ(lineWith(again.out, "\"id\":\"" + photosId + "\""), share);
}

TEST_F(SambaThroughGvfs, AShareOfThousandsOfFilesIsReadTheNetworkWayAsTheSameTreeReadLocally) {
  tools::TreeShape shape;
  shape.photos = 2500;
  shape.folders = 200;
  shape.others = 800;
  tools::makePhotoTree(samba.photos, shape);
  mountPhotos();

  std::vector<std::string> env = desktop.env();
  env.push_back("QT_LOGGING_RULES=tolvane.shares.info=true");
  const auto scan = test::cli(home.path(), env, {"scan", "--drive", "startup", "--drive", photosId});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, photosId), R"("outcome":"done","unread":0,"message":null)")) << scan.out;
  // Its folders were listed by GVfs's own listing, not through its FUSE folder.
  EXPECT_TRUE(has(scan.err, "are listed through GIO as smb://")) << scan.err;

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
  EXPECT_EQ(test::storedFiles(index(), photosId), files)
      << test::difference(test::storedFiles(index(), photosId), files);

  // Read again unchanged, nothing changes.
  const auto again = cli({"scan", "--force", "--drive", photosId});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(has(again.out, R"("outcome":"done","unread":0,"message":null)")) << again.out;
  EXPECT_EQ(test::storedFiles(index(), photosId), files)
      << test::difference(test::storedFiles(index(), photosId), files);
}

TEST_F(SambaThroughGvfs, TheFullSearchFindsTheRawOnTheShareAndAListsALocalCopyFirst) {
  test::writeFile(samba.photos + "/2024/2024-05-06/DSCF7522.RAF", test::raw(taken));
  test::writeFile(dir / "export/20240506_DSCF7522-41.jpg", test::exported(taken));
  const std::string share = mountPhotos();
  const std::string jpeg = dir / "export/20240506_DSCF7522-41.jpg";
  ASSERT_EQ(cli({"scan", "--drive", "startup", "--drive", photosId}).status, 0);

  const auto quick = cli({"find", "--quick", jpeg});
  ASSERT_EQ(quick.status, 0) << quick.err;
  EXPECT_TRUE(has(quick.out, R"("matches":[])")) << quick.out;
  const auto full = cli({"find", jpeg});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_TRUE(has(full.out, R"("matches":[{"name":"DSCF7522.RAF",)")) << full.out;
  EXPECT_TRUE(has(full.out, R"("sureness":"sure")")) << full.out;
  EXPECT_TRUE(has(full.out, R"("path":")" + share + "/2024/2024-05-06/DSCF7522.RAF\"")) << full.out;

  // The same raw copied to the home folder: both copies, the local one first.
  test::writeFile(home / "Pictures/DSCF7522.RAF", test::raw(taken));
  ASSERT_EQ(cli({"scan", "--force", "--drive", "startup"}).status, 0);
  const auto both = cli({"find", jpeg});
  const std::size_t local = both.out.find(R"("path":")" + home.path() + "/Pictures/DSCF7522.RAF\"");
  const std::size_t remote = both.out.find(R"("path":")" + share + "/2024/2024-05-06/DSCF7522.RAF\"");
  ASSERT_NE(local, std::string::npos) << both.out;
  ASSERT_NE(remote, std::string::npos) << both.out;
  EXPECT_LT(local, remote) << both.out;
  EXPECT_EQ(both.out.find(R"("name":"DSCF7522.RAF")"), both.out.rfind(R"("name":"DSCF7522.RAF")"))
      << "one match with two copies: " << both.out;
}

TEST_F(SambaThroughGvfs, AnUnmountedShareKeepsItsCopiesAndConnectMountsItAgainThroughGio) {
  test::writeFile(samba.photos + "/2024/2024-05-06/DSCF7522.RAF", test::raw(taken));
  test::writeFile(dir / "export/20240506_DSCF7522-41.jpg", test::exported(taken));
  const std::string jpeg = dir / "export/20240506_DSCF7522-41.jpg";
  const std::string share = mountPhotos();
  ASSERT_EQ(cli({"scan", "--drive", "startup", "--drive", photosId}).status, 0);
  // A search while it is mounted reads the raw's capture time into the index.
  ASSERT_TRUE(has(cli({"find", jpeg}).out, R"("sureness":"sure")"));
  ASSERT_TRUE(desktop.unmount(samba.url("photos")));

  const auto away = cli({"find", jpeg});
  ASSERT_EQ(away.status, 0) << away.err;
  EXPECT_TRUE(has(away.out, R"("sureness":"sure")")) << away.out;
  EXPECT_TRUE(has(away.out, R"("relative":"2024/2024-05-06/DSCF7522.RAF","path":null)")) << away.out;

  const auto connect = cli({"connect"});
  EXPECT_EQ(connect.status, 0) << connect.out << connect.err;
  ASSERT_EQ(test::lines(connect.out).size(), 1u) << connect.out;
  EXPECT_EQ(connect.out, R"({"drive":")" + photosId + R"(","name":"photos","remote":")" + samba.url("photos") +
                             R"(","connected":true,"mount":")" + share + R"(","message":null,"reason":null})" + "\n");

  const auto back = cli({"find", jpeg});
  EXPECT_TRUE(has(back.out, R"("path":")" + share + "/2024/2024-05-06/DSCF7522.RAF\"")) << back.out;
  // Nothing is left to connect.
  const auto again = cli({"connect"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "");
  const auto named = cli({"connect", photosId, "net:nas/elsewhere"});
  EXPECT_EQ(named.status, 1);
  EXPECT_TRUE(has(lineWith(named.out, photosId), R"("connected":true)")) << named.out;
  EXPECT_TRUE(has(lineWith(named.out, "net:nas/elsewhere"),
                  R"("connected":false,"mount":null,"message":"The index remembers no drive with this id")"))
      << named.out;
}

TEST_F(SambaThroughGvfs, AShareConnectedAgainIsReadAtOnceWithoutATroubleFromItsFirstSeconds) {
  photographsOnTheShare(400, 60);
  ASSERT_EQ(cli({"scan", "--drive", photosId}).status, 0);
  const auto read = test::storedFiles(index(), photosId);
  ASSERT_FALSE(read.empty());
  ASSERT_TRUE(desktop.unmount(samba.url("photos")));

  // Connected as its button does, then read straight away: for its first
  // seconds GVfs's folder of a share mounted again answers with errors.
  const auto connect = cli({"connect", photosId});
  ASSERT_EQ(connect.status, 0) << connect.out << connect.err;
  const auto scan = cli({"scan", "--force", "--drive", photosId});
  EXPECT_EQ(scan.status, 0) << scan.err;
  EXPECT_TRUE(has(lineWith(scan.out, photosId), R"("outcome":"done","unread":0,"message":null)")) << scan.out;
  EXPECT_EQ(test::storedFiles(index(), photosId), read) << test::difference(test::storedFiles(index(), photosId), read);
}

// Through GVfs a folder's status-change time is its modification time and
// its size 0: raws copied into a folder with `rsync -t` give it new files
// and its old time back, and only listing it again finds them.
TEST_F(SambaThroughGvfs, RawsCopiedInWithTheFoldersOldTimeBackAreFoundByTheNextRead) {
  const std::string folder = samba.photos + "/2024/2024-05-06";
  test::writeFile(folder + "/DSCF7521.RAF", test::raw("2024:05:06 07:08:00"));
  // Changed a minute ago, not as the read begins (which lists them again anyway).
  for (const std::string& changed : {samba.photos, samba.photos + "/2024", folder}) {
    const struct timespec then[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, changed.c_str(), then, 0), 0);
  }
  PhotoIndex photos(dir / "index.db");
  const Drive drive = test::savedDrive(photos, photosId, mountPhotos(), true);
  ASSERT_EQ(Scanner().scan(drive, photos), Scanner::Outcome::done(0));
  ASSERT_TRUE(desktop.unmount(samba.url("photos")));

  struct stat before {};
  ASSERT_EQ(stat(folder.c_str(), &before), 0);
  test::writeFile(folder + "/DSCF7522.RAF", test::raw(taken));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);

  ASSERT_EQ(mountPhotos(), drive.mount);
  Scanner again;
  ASSERT_EQ(again.scan(drive, photos), Scanner::Outcome::done(0));
  EXPECT_EQ(again.progress().raws, 2) << "the folder given its old time back is listed again";
  const auto files = test::storedFiles(dir / "index.db", photosId);
  EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& row) { return has(row, "DSCF752"); }), 2)
      << test::difference(files, {});
}

TEST_F(SambaThroughGvfs, ThePasswordInTheMountAddressReachesNeitherTheIndexNorAnyOutput) {
  test::writeFile(samba.secrets + "/2024/2024-05-06/DSCF7522.RAF", test::raw(taken));
  test::writeFile(dir / "export/20240506_DSCF7522-41.jpg", test::exported(taken));
  std::string error;
  const std::string url = samba.url("private", samba.user + ":" + samba.password);
  ASSERT_TRUE(desktop.mount(url, "WORKGROUP\n" + samba.password + "\n", &error)) << error;
  const std::string id = "net:127.0.0.1/private";

  std::vector<test::Ran> ran{cli({"drives"}), cli({"scan", "--drive", "startup", "--drive", id}),
                             cli({"find", dir / "export/20240506_DSCF7522-41.jpg"})};
  EXPECT_TRUE(has(lineWith(ran[0].out, id),
                  R"("remote":"smb://alice@127.0.0.1:)" + std::to_string(samba.port) + R"(/private")"))
      << ran[0].out;
  EXPECT_TRUE(has(ran[2].out, R"("sureness":"sure")")) << ran[2].out;
  // Mounted again from the index, it needs the password nobody gave this program.
  ASSERT_TRUE(desktop.unmount(url));
  ran.push_back(cli({"drives"}));
  ran.push_back(cli({"connect", id}));
  EXPECT_EQ(ran.back().status, 1);
  EXPECT_TRUE(has(ran.back().err, "private wouldn't connect: ")) << ran.back().err;

  for (const test::Ran& r : ran) {
    EXPECT_FALSE(has(r.out, samba.password)) << r.out;
    EXPECT_FALSE(has(r.err, samba.password)) << r.err;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(index()).parent_path())) {
    ++files;
    EXPECT_FALSE(has(test::readFile(entry.path().string()), samba.password)) << entry.path();
  }
  EXPECT_GT(files, 0);
}

TEST_F(SambaThroughGvfs, AServerGonePartWayEndsTheReadAsATroubleAndKeepsWhatWasSaved) {
  photographsOnTheShare(6000, 3000);

  test::TempDir logs;
  test::Daemon scan;
  std::vector<std::string> env = desktop.env();
  env.push_back("HOME=" + home.path());
  ASSERT_TRUE(scan.start({TOLVANE_CLI, "scan", "--drive", photosId}, env, logs / "out", logs / "err"));
  // Part way: the first batch of folders is in the index.
  ASSERT_TRUE(test::waitFor(120, [&] { return test::storedFolders(index(), photosId).size() >= 200; }))
      << test::readFile(logs / "err");
  ASSERT_TRUE(scan.running()) << "the read ended before the server could be stopped";
  samba.stop();

  // A read asked for that did not come to its end fails the command.
  EXPECT_EQ(scan.wait(120), 1) << test::readFile(logs / "err");
  const std::string line = lineWith(test::readFile(logs / "out"), photosId);
  EXPECT_TRUE(has(line, R"("outcome":"unplugged","unread":0,"message":"Disconnected part way through")") ||
              has(line, R"("outcome":"failed")"))
      << line;
  EXPECT_GE(test::storedFolders(index(), photosId).size(), 200u);
}

}  // namespace
}  // namespace tolvane
