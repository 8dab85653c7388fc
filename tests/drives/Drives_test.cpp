#include "drives/Drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/HomeFolder.h"
#include "drives/FolderListing.h"
#include "platform/core/NetworkShares.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

Volume volume(std::string path) {
  Volume v;
  v.path = std::move(path);
  return v;
}

Volume local(std::string path, std::optional<std::string> uuid, std::optional<std::string> name = std::nullopt,
             std::optional<std::int64_t> capacity = std::nullopt) {
  Volume v = volume(std::move(path));
  v.uuid = std::move(uuid);
  v.name = std::move(name);
  v.local = true;
  v.capacity = capacity;
  return v;
}

Volume share(std::string path, std::optional<std::string> url) {
  Volume v = volume(std::move(path));
  v.local = false;
  v.remountUrl = std::move(url);
  v.uuid = "ignored-for-shares";
  return v;
}

Drive drive(std::string id, std::string name, std::string mount, bool network = false, std::string remote = "") {
  Drive d;
  d.id = std::move(id);
  d.name = std::move(name);
  d.mount = std::move(mount);
  d.network = network;
  d.connected = true;
  d.remote = std::move(remote);
  return d;
}

Drive thisMac(std::string id) {
  Drive d = drive(std::move(id), "This Mac", resolvedHomeFolder());
  d.startup = true;
  return d;
}

std::vector<Drive> connected(std::vector<Volume> volumes, std::map<std::string, std::string> sources = {}) {
  test::ScriptedPlatform platform;
  platform.mounted = std::move(volumes);
  platform.sources = std::move(sources);
  return Drives::connected(platform);
}

TEST(DrivesConnected, TheRootVolumeIsThisMacAtTheHomeFolder) {
  Volume root = local("/", "0b2f-root", "Debian", 1000);
  Volume home = local("/home", "7c1d-home", "home");
  home.rootFileSystem = true;
  EXPECT_EQ(connected({root}), std::vector<Drive>{thisMac("0b2f-root")});
  EXPECT_EQ(connected({home}), std::vector<Drive>{thisMac("7c1d-home")});
  EXPECT_EQ(connected({volume("/")}), std::vector<Drive>{thisMac("startup")});
  EXPECT_EQ(connected({local("/", "")}), std::vector<Drive>{thisMac("startup")});
}

TEST(DrivesConnected, AHomeFolderThatIsALinkIsReadAsTheFolderItLeadsTo) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "real home");
  std::filesystem::create_directory_symlink(dir / "real home", dir / "home");
  const char* before = std::getenv("HOME");
  const std::string saved = before ? before : "";
  setenv("HOME", (dir / "home").c_str(), 1);
  const std::vector<Drive> drives = connected({local("/", "0b2f-root")});
  setenv("HOME", saved.c_str(), 1);
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].mount, dir / "real home");
  // The scanner looks at its mount point without following a link.
  EXPECT_TRUE(FolderListing::info(drives[0].mount)->dir);
}

TEST(DrivesConnected, LocalDrivesAreKnownByUuidElseByFolderNameAndCapacity) {
  EXPECT_EQ(connected({local("/media/bob/PHOTOS", "64A2-1F0B", "PHOTOS", 1000)}),
            std::vector<Drive>{drive("64A2-1F0B", "PHOTOS", "/media/bob/PHOTOS")});
  EXPECT_EQ(connected({local("/mnt/elsewhere", "64A2-1F0B", "PHOTOS")}),
            std::vector<Drive>{drive("64A2-1F0B", "PHOTOS", "/mnt/elsewhere")});
  EXPECT_EQ(connected({local("/media/bob/3A1F-0C22", std::nullopt, std::nullopt, 31914983424)}),
            std::vector<Drive>{drive("vol:3A1F-0C22:31914983424", "3A1F-0C22", "/media/bob/3A1F-0C22")});
  EXPECT_EQ(connected({local("/media/bob/card", std::nullopt, "")}),
            std::vector<Drive>{drive("vol:card:0", "card", "/media/bob/card")});
}

TEST(DrivesConnected, UnknownFactsCountAsLocalAndBrowsable) {
  EXPECT_EQ(connected({volume("/media/x")}), std::vector<Drive>{drive("vol:x:0", "x", "/media/x")});
  Volume hidden = local("/media/hidden", "1234");
  hidden.browsable = false;
  EXPECT_TRUE(connected({hidden}).empty());
  Volume hiddenShare = share("/mnt/nas", "smb://nas/hidden");
  hiddenShare.browsable = false;  // browsable only matters for local volumes
  EXPECT_EQ(connected({hiddenShare}).size(), 1u);
}

TEST(DrivesConnected, SharesAreKnownByHostAndPathAndKeepNoPassword) {
  struct Case {
    std::optional<std::string> url;
    std::optional<std::string> source;
    std::string id;
    std::string remote;
  };
  const Case cases[] = {
      {"smb://bob:secret@NAS/Photos", std::nullopt, "net:nas/photos", "smb://bob@NAS/Photos"},
      {"smb://NAS/Photos/", std::nullopt, "net:nas/photos", "smb://NAS/Photos/"},
      {"afp://nas/My%20Photos?x#y", std::nullopt, "net:nas/my photos", "afp://nas/My%20Photos"},
      {"nfs://Nas/", std::nullopt, "net:nas/", "nfs://Nas/"},
      {"https://bob:secret@NAS/Photos", std::nullopt, "net:nas/photos", ""},
      {"sftp://bob@server/srv", std::nullopt, "net:server/srv", ""},
      {std::nullopt, "//guest@NAS/Photos", "net:nas/photos", ""},
      {std::nullopt, "bob@Server:/srv/Photos", "net:server:/srv/photos", ""},
      {std::nullopt, "ftp://bob:secret@Host/", "net:host/", ""},
      {std::nullopt, "//NAS/Photos", "net://nas/photos", ""},
      {std::nullopt, std::nullopt, "net:/mnt/remote", ""},
      {"not a url", std::nullopt, "net:/mnt/remote", ""},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> sources;
    if (c.source) sources["/mnt/Remote"] = *c.source;
    const auto drives = connected({share("/mnt/Remote", c.url)}, sources);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0], drive(c.id, "Remote", "/mnt/Remote", true, c.remote))
        << c.url.value_or("-") << " " << c.source.value_or("-");
  }
}

TEST(DrivesConnected, TheFirstOfTwoVolumesWithOneIdentityWins) {
  const auto drives = connected({local("/media/a", "1234", "A"), local("/media/b", "1234", "B"),
                                 share("/mnt/x", "smb://nas/photos"), share("/mnt/y", "smb://bob@NAS/Photos")});
  EXPECT_EQ(drives, (std::vector<Drive>{drive("1234", "A", "/media/a"),
                                        drive("net:nas/photos", "x", "/mnt/x", true, "smb://nas/photos")}));
}

TEST(DrivesConnected, TheStartupDiskIsAddedWithoutTheDuplicateCheck) {
  Volume home = local("/home", "1234");
  home.rootFileSystem = true;
  EXPECT_EQ(connected({local("/media/a", "1234", "A"), home}),
            (std::vector<Drive>{drive("1234", "A", "/media/a"), thisMac("1234")}));
}

TEST(DrivesWithoutPassword, KeepsOnlySmbAfpAndNfsWithoutTheSecrets) {
  const std::pair<const char*, const char*> cases[] = {
      {"smb://bob:secret@NAS/Photos", "smb://bob@NAS/Photos"},
      {"SMB://bob:secret@nas/photos?x=1#frag", "SMB://bob@nas/photos"},
      {"smb://:secret@nas/photos", "smb://nas/photos"},
      {"smb://bob%40corp:pw@nas:445/My%20Photos", "smb://bob%40corp@nas:445/My%20Photos"},
      {"smb://CORP;bob@nas/photos", "smb://CORP;bob@nas/photos"},
      {"afp://nas/Photos", "afp://nas/Photos"},
      {"nfs://nas/volume1/photos", "nfs://nas/volume1/photos"},
      {"smb://[fe80::1]/photos", "smb://[fe80::1]/photos"},
      {"https://bob:pw@nas/photos", ""},
      {"sftp://bob@server/srv", ""},
      {"file:///home/bob", ""},
      {"smb://bob:p@ss@nas/x", ""},
      {"smb://nas/my photos", ""},
      {"nas/photos", ""},
      {"", ""},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(NetworkShares::withoutPassword(url), expected) << url;
}

class DrivesMerge : public testing::Test {
 protected:
  test::TempDir dir;
  PhotoIndex index{dir / "index.db"};

  void raws(const std::string& vol, int count) {
    PhotoIndex::Listing listing;
    for (int i = 0; i < count; ++i)
      listing.files.push_back(
          {"DSCF000" + std::to_string(i) + ".RAF", "DSCF000" + std::to_string(i), Kind::raw, 100, 1, 0});
    listing.files.push_back({"DSCF0009.JPG", "DSCF0009", Kind::jpeg, 100, 1, 0});
    index.save({listing}, vol);
  }
};

TEST_F(DrivesMerge, ConnectedFirstThenStartupLocalNetworkAndNameWithoutCase) {
  Drive away = drive("old", "Alpha", "/media/Alpha");
  Drive awayShare = drive("net:nas/old", "aardvark", "/mnt/old", true, "smb://nas/old");
  index.saveDrive(away);
  index.saveDrive(awayShare);
  const std::vector<Drive> now{drive("net:nas/photos", "Photos", "/mnt/nas", true, "smb://nas/photos"),
                               drive("b", "beta", "/media/beta"), drive("g", "Gamma", "/media/Gamma"),
                               thisMac("startup"), drive("a", "Zed", "/media/zed")};
  std::vector<std::string> order;
  for (const Drive& d : Drives::merge(now, index)) order.push_back(d.id + (d.connected ? "+" : "-"));
  EXPECT_EQ(order, (std::vector<std::string>{"startup+", "b+", "g+", "a+", "net:nas/photos+", "old-", "net:nas/old-"}));
}

TEST_F(DrivesMerge, RemembersSkipReadsAndRawsAndRefreshesTheRest) {
  Drive stick = drive("1234", "Old name", "/media/old");
  index.saveDrive(stick);
  index.setSkip("1234", true);
  index.finished("1234", 7);
  raws("1234", 3);
  Drive seen = drive("1234", "PHOTOS", "/media/bob/PHOTOS");
  const auto merged = Drives::merge({seen}, index);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].name, "PHOTOS");
  EXPECT_EQ(merged[0].mount, "/media/bob/PHOTOS");
  EXPECT_TRUE(merged[0].connected);
  EXPECT_TRUE(merged[0].skip);
  EXPECT_TRUE(merged[0].scanned);
  EXPECT_EQ(merged[0].unread, 7);
  EXPECT_EQ(merged[0].raws, 3);
}

TEST_F(DrivesMerge, AShareSeenWithoutAnAddressKeepsTheOneItHad) {
  index.saveDrive(drive("net:nas/photos", "Photos", "/mnt/nas", true, "smb://bob@nas/photos"));
  const auto merged = Drives::merge({drive("net:nas/photos", "photos", "/run/user/1000/gvfs/x", true, "")}, index);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].remote, "smb://bob@nas/photos");
  EXPECT_EQ(merged[0].mount, "/run/user/1000/gvfs/x");
  EXPECT_FALSE(merged[0].canConnect());
}

TEST_F(DrivesMerge, AnUnpluggedDriveIsListedAwayAfterEveryConnectedOne) {
  const auto first = Drives::merge({thisMac("startup"), drive("1234", "PHOTOS", "/media/p")}, index);
  EXPECT_EQ(first.size(), 2u);
  const auto later = Drives::merge({thisMac("startup")}, index);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_TRUE(later[0].connected);
  EXPECT_EQ(later[1].id, "1234");
  EXPECT_FALSE(later[1].connected);
  EXPECT_EQ(later[1].raws, 0);
}

// A read checks that the drive is still on the mount it was found on, which
// a drive mounted again is not; the home folder is not checked.
TEST_F(DrivesMerge, TheMountADriveWasFoundOnGoesWithItIntoTheMergedList) {
  Volume root = local("/", "root-uuid");
  root.rootFileSystem = true;
  root.mountId = 22;
  Volume card = local("/media/bob/CARD", "1234");
  card.mountId = 41;
  const std::vector<Drive> now = connected({root, card});
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].mountId, 0u);
  EXPECT_EQ(now[1].mountId, 41u);

  const std::vector<Drive> merged = Drives::merge(now, index);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[1].id, "1234");
  EXPECT_EQ(merged[1].mountId, 41u);
  const std::vector<Drive> later = Drives::merge({now[0]}, index);
  EXPECT_EQ(later[1].mountId, 0u);  // away, on no mount
}

}  // namespace
}  // namespace tolvane
