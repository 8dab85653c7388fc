// The folders of a GVfs share listed through GIO in this process, as the
// window and tolvane-cli list them, against what the server's own disk says.
// GIO meets the session bus once per process, so each test takes the
// desktop's bus before GIO's first use (ctest runs every test alone).
#include "platform/linux/GioShareFolders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "ShareFixture.h"
#include "drives/FolderListing.h"
#include "drives/Scanner.h"
#include "support/GvfsShareTest.h"
#include "support/PhotoDrive.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

class GioShareFoldersTest : public test::GvfsShareTest {
 protected:
  void SetUp() override {
    GvfsShareTest::SetUp();
    if (!IsSkipped()) takeTheDesktopsBus();
  }

  Scanner::Outcome readWhile(const std::function<void(const std::string& victim)>& meanwhile, std::string& victim);
  std::string indexPath() const { return store / "index.db"; }

  test::TempDir store;
  GioShareFolders folders;
  Drive drive = photosShare();
};

TEST_F(GioShareFoldersTest, ListsEachNameWithTheKindSizeAndTimeTheServersDiskHas) {
  test::writeFile(samba.photos + "/2024/DSCF0001.RAF", std::string(12345, 'r'));
  test::writeFile(samba.photos + "/2024/notes.txt", "x");
  std::filesystem::create_directories(samba.photos + "/2024/edits");
  const std::string share = mountPhotos();
  ASSERT_TRUE(folders.serves(share));
  EXPECT_FALSE(folders.serves(store.path())) << "a local folder is listed by the file system";

  const std::optional<std::vector<FolderEntry>> listed = folders.list(share + "/2024");
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 3u);
  for (const FolderEntry& entry : *listed) {
    SCOPED_TRACE(entry.name);
    struct stat st {};
    ASSERT_EQ(lstat((samba.photos + "/2024/" + entry.name).c_str(), &st), 0);
    EXPECT_EQ(entry.kind, S_ISDIR(st.st_mode) ? FolderEntry::Kind::folder : FolderEntry::Kind::file);
    if (!S_ISDIR(st.st_mode)) {
      EXPECT_EQ(entry.size, st.st_size);
    }
    EXPECT_EQ(static_cast<std::int64_t>(entry.mtime), st.st_mtim.tv_sec);
    // A folder's facts as the read again takes them from its parent's
    // listing, against the same folder looked at through the FUSE folder,
    // which gives whole seconds.
    const std::optional<FolderListing::Info> fuse = FolderListing::info(share + "/2024/" + entry.name);
    ASSERT_TRUE(fuse);
    ASSERT_TRUE(entry.ctime);
    if (entry.kind == FolderEntry::Kind::folder) {
      EXPECT_EQ(entry.size, fuse->size);
    }
    EXPECT_EQ(std::floor(entry.mtime), fuse->mtime);
    EXPECT_EQ(std::floor(*entry.ctime), fuse->ctime);
  }
  EXPECT_FALSE(folders.list(share + "/no such folder"));
}

// Every folder of a GVfs share is listed on every read; through GIO each
// folder's own facts come from its parent's listing rather than a look
// through the FUSE folder. What the read stores of each folder is what a
// read through the FUSE folder stores, times in whole seconds as it gives
// them, though GIO has their fractions.
TEST_F(GioShareFoldersTest, EachFolderIsStoredWithTheTimeAndSizeAReadThroughTheFuseFolderStores) {
  tools::TreeShape shape;
  shape.photos = 200;
  shape.folders = 15;
  shape.others = 0;
  shape.extras = false;
  tools::makePhotoTree(samba.photos, shape);
  // Times in the past, a second apart and with a fraction, so that no folder
  // counts as still changing and no two look alike.
  double when = 1.7e9 + 0.25;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(samba.photos))
    if (entry.is_directory()) {
      const struct timespec times[2] = {{static_cast<time_t>(when), 250000000}, {static_cast<time_t>(when), 250000000}};
      ASSERT_EQ(utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0);
      when += 1;
    }
  drive.mount = mountPhotos();
  const auto read = [&](const std::string& path, std::shared_ptr<const ShareFolders> through) {
    PhotoIndex index(path);
    index.saveDrive(drive);
    Scanner::Options options;
    options.shareFolders = std::move(through);
    EXPECT_EQ(Scanner(options).scan(drive, index), Scanner::Outcome::done(0));
    std::map<std::string, std::pair<double, std::int64_t>> stored;
    for (const auto& [rel, dir] : index.dirs(drive.id)) stored[rel] = {dir.mtime, dir.size};
    return stored;
  };
  const auto throughGio = read(store / "gio.db", std::make_shared<GioShareFolders>());
  const auto throughFuse = read(store / "fuse.db", nullptr);
  EXPECT_GT(throughGio.size(), 15u);
  EXPECT_EQ(throughGio, throughFuse);
  for (const auto& [rel, facts] : throughGio) EXPECT_EQ(facts.first, std::floor(facts.first)) << rel;
}

// A read of a 300-photo tree on the share with its folders listed through
// GIO, during which `meanwhile` is done as the read takes up the deepest
// folder that holds photographs (its parent is listed by then); that
// folder's path in `victim`.
Scanner::Outcome GioShareFoldersTest::readWhile(const std::function<void(const std::string& victim)>& meanwhile,
                                                std::string& victim) {
  tools::TreeShape shape;
  shape.photos = 300;
  shape.folders = 20;
  shape.others = 0;
  shape.extras = false;
  const tools::TreeReport made = tools::makePhotoTree(samba.photos, shape);
  for (const tools::MadeFolder& folder : made.folders)
    if (folder.indexed && folder.rel.size() > victim.size()) victim = folder.rel;
  drive.mount = mountPhotos();
  PhotoIndex index(indexPath());
  index.saveDrive(drive);
  std::atomic<bool> met{false};
  Scanner::Options options;
  options.shareFolders = std::make_shared<GioShareFolders>();
  options.beforeFolder = [&](const std::string& rel) {
    if (rel == victim && !met.exchange(true)) meanwhile(victim);
  };
  Scanner scanner(options);
  const Scanner::Outcome outcome = scanner.scan(drive, index);
  EXPECT_TRUE(met);
  return outcome;
}

TEST_F(GioShareFoldersTest, AFolderRemovedOnTheServerMidReadKeepsNoneOfItsFilesAndEveryOtherIsStored) {
  std::string victim;
  const Scanner::Outcome outcome =
      readWhile([&](const std::string& rel) { std::filesystem::remove_all(samba.photos + "/" + rel); }, victim);
  // For a moment GVfs's SMB backend still answers for a folder removed on
  // the server, as an empty one: then the read is whole and the folder's
  // files go with it; a moment later the folder fails and is unread.
  // Neither keeps a file that is gone, nor loses one that is there.
  EXPECT_TRUE(outcome == Scanner::Outcome::done(1) || outcome == Scanner::Outcome::done(0)) << outcome.trouble().detail;
  std::size_t inVictim = 0;
  const std::vector<std::string> files = test::storedFiles(indexPath(), drive.id);
  for (const std::string& row : files) inVictim += row.starts_with(victim + "|");
  EXPECT_EQ(inVictim, 0u);
  EXPECT_GT(files.size(), 200u);
}

// GVfs lets go of a share with listings open only when forced, as the file
// manager's "unmount anyway" does.
TEST_F(GioShareFoldersTest, TheShareForcedOffMidReadEndsTheReadUnplugged) {
  std::string victim;
  const Scanner::Outcome outcome = readWhile(
      [&](const std::string&) {
        const test::Ran ran = test::runWithin(
            30, {test::program("gio"), "mount", "--unmount", "--force", samba.url("photos")}, desktop.env());
        EXPECT_EQ(ran.status, 0) << ran.err << ran.out;
      },
      victim);
  EXPECT_EQ(outcome.is(), Scanner::Outcome::Case::unplugged) << outcome.trouble().detail;
}

}  // namespace
}  // namespace tolvane
