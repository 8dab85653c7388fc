// The files of a GVfs share read through GIO in this process, as look
// harder reads them in the window and tolvane-cli, against the bytes on the
// server's own disk and against the same share read through the FUSE
// folder. GIO meets the session bus once per process, so each test takes
// the desktop's bus before GIO's first use (ctest runs every test alone).
#include "platform/linux/GioShareFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "support/Commits.h"
#include "support/GvfsShareTest.h"
#include "support/Relay.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

class GioShareFilesTest : public test::GvfsShareTest {
 protected:
  void SetUp() override {
    GvfsShareTest::SetUp();
    if (!IsSkipped()) takeTheDesktopsBus();
  }

  test::TempDir store;
  GioShareFiles files;
};

TEST_F(GioShareFilesTest, ReadsEachRangeTheServersFileHoldsAndOpensNothingElse) {
  std::string bytes(300000, '\0');
  std::mt19937 random(7);
  for (char& byte : bytes) byte = static_cast<char>(random());
  test::writeFile(samba.photos + "/2024/DSCF0001.RAF", bytes);
  std::filesystem::create_directories(samba.photos + "/2024/edits");
  test::writeFile(store / "local.RAF", bytes);
  const std::string share = mountPhotos();

  const std::unique_ptr<ShareFile> file = files.open(share + "/2024/DSCF0001.RAF");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 300000);
  struct Range {
    std::int64_t offset, count, expected;
  };
  // In the order a header is read: forward, back to the start, over the end, past it.
  for (const Range& range :
       {Range{0, 16, 16}, Range{65536, 65536, 65536}, Range{200000, 70000, 70000}, Range{12, 4000, 4000},
        Range{299990, 100, 10}, Range{300000, 10, 0}, Range{131072, 1, 1}}) {
    SCOPED_TRACE(std::to_string(range.offset) + "+" + std::to_string(range.count));
    std::string got(static_cast<std::size_t>(range.count), '\0');
    ASSERT_EQ(file->read(got.data(), range.count, range.offset), range.expected);
    got.resize(static_cast<std::size_t>(range.expected));
    EXPECT_EQ(got, bytes.substr(static_cast<std::size_t>(range.offset), static_cast<std::size_t>(range.expected)));
  }
  EXPECT_FALSE(files.open(store / "local.RAF")) << "a local file is read by the file system";
  EXPECT_FALSE(files.open(share + "/2024/DSCF0002.RAF")) << "no such file";
  EXPECT_FALSE(files.open(share + "/2024/edits")) << "a folder";
}

// Through a relay that counts the share's requests: once a read has found
// a file's end, nothing past it goes to the server; a read after the server has gone fails, where
// an end of file would look like a file cut short.
TEST_F(GioShareFilesTest, AReadToTheEndAsksNothingPastItAndAFailureIsNotTakenForTheEnd) {
  std::string bytes(1000, '\0');
  std::mt19937 random(11);
  for (char& byte : bytes) byte = static_cast<char>(random());
  test::writeFile(samba.photos + "/2024/SHORT.NEF", bytes);
  test::writeFile(samba.photos + "/2024/LONG.NEF", std::string(200000, 'x'));
  test::Relay relay(samba.port, 0);
  std::string error;
  const std::optional<std::string> share =
      desktop.mount("smb://127.0.0.1:" + std::to_string(relay.port) + "/photos", "", &error);
  ASSERT_TRUE(share) << error;
  const auto reads = [&] {
    const test::Relay::Smb sent = relay.smb();
    return sent.commands.count(8) ? sent.commands.at(8) : 0;
  };

  const std::unique_ptr<ShareFile> shorter = files.open(*share + "/2024/SHORT.NEF");
  ASSERT_TRUE(shorter);
  std::string page(65536, '\0');
  std::uint64_t before = reads();
  ASSERT_EQ(shorter->read(page.data(), 1000, 0), 1000);
  EXPECT_EQ(page.substr(0, 1000), bytes);
  // GVfs reads at least 4 KiB, and its SMB library asks once more where that
  // comes back short, to hear the end.
  EXPECT_GE(reads() - before, 1u) << "the relay counts the share's reads";
  EXPECT_LE(reads() - before, 2u) << "the file's length asked for";
  EXPECT_EQ(shorter->read(page.data(), 64536, 1000), 0);
  before = reads();
  EXPECT_EQ(shorter->read(page.data(), 64536, 1000), 0);
  EXPECT_EQ(shorter->read(page.data(), 16, 70000), 0);
  EXPECT_EQ(reads(), before) << "the end was known: nothing more asked";
  ASSERT_EQ(shorter->read(page.data(), 16, 984), 16) << "bytes before the end are still read";
  EXPECT_EQ(page.substr(0, 16), bytes.substr(984));

  const std::unique_ptr<ShareFile> longer = files.open(*share + "/2024/LONG.NEF");
  ASSERT_TRUE(longer);
  ASSERT_EQ(longer->read(page.data(), 65536, 0), 65536);
  samba.stop();
  EXPECT_EQ(longer->read(page.data(), 65536, 65536), -1) << "a server gone is a failure, not the file's end";
  EXPECT_EQ(longer->read(page.data(), 65536, 131072), -1);
}

// Counts the files opened through the client it hands them to.
class Counted : public ShareFiles {
 public:
  std::unique_ptr<ShareFile> open(const std::string& path) const override {
    std::unique_ptr<ShareFile> file = client.open(path);
    if (file) ++opened;
    return file;
  }
  GioShareFiles client;
  mutable std::atomic<int> opened{0};
};

// Look harder over a share with real raw headers, through GIO and through
// the FUSE folder, each into an index of its own read from the share: the
// same capture times, models and prints for every file.
TEST_F(GioShareFilesTest, LookHarderThroughGioStoresWhatReadingThroughTheFuseFolderStores) {
  tools::TreeShape shape;
  shape.photos = 240;
  shape.folders = 12;
  shape.others = 0;
  shape.extras = false;
  tools::makePhotoTree(samba.photos, shape, tools::withHeaders);
  Drive drive = photosShare();
  drive.mount = mountPhotos();
  const std::string throughGio = store / "gio.db", throughFuse = store / "fuse.db";
  const auto lookHarder = [&](const std::string& path, std::shared_ptr<const ShareFiles> client) {
    PhotoIndex index(path);
    index.saveDrive(drive);
    ASSERT_EQ(Scanner().scan(drive, index), Scanner::Outcome::done(0));
    RawFinder(index, std::move(client))
        .lookHarder(
            {"1999:01:01 00:00:00"}, {drive}, [] { return false; }, [](std::int64_t, std::int64_t) {});
  };
  const auto counted = std::make_shared<Counted>();
  lookHarder(throughGio, counted);
  lookHarder(throughFuse, nullptr);

  const std::string shots =
      "SELECT group_concat(f.name || '=' || ifnull(f.captured, 'NULL') || '/' || ifnull(f.subsec, '') || '/' || "
      "ifnull((SELECT name FROM models m WHERE m.id = f.model), ''), char(10)) "
      "FROM (SELECT * FROM files ORDER BY name) f";
  const std::string prints =
      "SELECT group_concat(f.name || '=' || ifnull(p.b0, 'none') || ',' || ifnull(p.b1, '') || ',' || "
      "ifnull(p.b2, '') || ',' || ifnull(p.b3, ''), char(10)) FROM (SELECT * FROM files ORDER BY name) f "
      "LEFT JOIN prints p ON p.file = f.id";
  const std::string undated = "SELECT count(*) FROM files WHERE kind = 1 AND captured IS NULL";
  EXPECT_EQ(test::query(throughGio, shots), test::query(throughFuse, shots));
  EXPECT_EQ(test::query(throughGio, prints), test::query(throughFuse, prints));
  EXPECT_EQ(test::query(throughGio, undated), "0");
  const int raws = std::stoi(test::query(throughGio, "SELECT count(*) FROM files WHERE kind = 1"));
  EXPECT_GT(raws, 100);
  EXPECT_GE(counted->opened.load(), raws) << "every raw read through GIO";
}

}  // namespace
}  // namespace tolvane
