// Reads across file systems: one mounted inside the drive, and a drive that
// goes away while it is read. Both need to mount, so they run as root and
// skip elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "drives/Scanner.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/LoopDrive.h"
#include "support/Mounted.h"
#include "support/Run.h"
#include "support/ScanOutcome.h"
#include "support/TempDir.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

using Outcome = Scanner::Outcome;
using test::Mounted;

class ScannerMounts : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    drive.id = "d1";
    drive.name = "Photos";
    drive.mount = tree.path();
    index.saveDrive(drive);
  }

  test::TempDir tree;
  test::TempDir store;
  PhotoIndex index{store / "index.db"};
  Drive drive;
};

TEST_F(ScannerMounts, AFileSystemMountedInsideTheDriveIsNotRead) {
  test::sparseFile(tree / "2024/DSCF0001.RAF", 30'000'000);
  std::filesystem::create_directories(tree / "2024/Mounted");
  Mounted inside(tree / "2024/Mounted");
  if (!inside.tmpfs()) GTEST_SKIP() << "cannot mount a tmpfs here";
  test::sparseFile(tree / "2024/Mounted/DSCF0002.RAF", 1'000'000);
  test::sparseFile(tree / "2024/Mounted/Deeper/DSCF0003.RAF", 1'000'000);

  EXPECT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  const std::string db = store / "index.db";
  EXPECT_EQ(test::query(db, test::IndexSql::fileNames), "DSCF0001.RAF");
  // Known as a sub-folder of its parent, never listed itself.
  EXPECT_EQ(test::query(db, test::IndexSql::foldersUnderWithTimes("2024")), "2024/Mounted|0.0");
}

TEST_F(ScannerMounts, ADriveUnmountedDuringTheReadIsUnplugged) {
  const std::string mountPoint = tree / "drive";
  std::filesystem::create_directories(mountPoint);
  Mounted image(mountPoint);
  if (!image.ext4(store / "drive.img", 256, 40000)) GTEST_SKIP() << "cannot make and mount an ext4 image here";
  tools::TreeShape shape;
  shape.photos = 12000;
  shape.folders = 3000;
  shape.others = 0;
  tools::makePhotoTree(mountPoint, shape);
  drive.mount = mountPoint;

  Scanner scanner;
  std::atomic<bool> over = false;
  Outcome outcome = Outcome::cancelled();  // not run yet
  std::thread reading([&] {
    outcome = scanner.scan(drive, index);
    over = true;
  });
  while (!over && scanner.progress().folders < 20) std::this_thread::sleep_for(std::chrono::microseconds(100));
  const bool midway = !over;
  image.detach();
  reading.join();

  ASSERT_TRUE(midway) << "the read ended before the drive could be taken away";
  EXPECT_EQ(outcome, Outcome::unplugged());
  EXPECT_FALSE(index.drives().at(0).scanned.has_value());
}

// A folder whose listing ends after the drive went away is not saved: some
// of its files may have failed to be looked at, and saving the listing would
// take them out of the index.
TEST_F(ScannerMounts, AListingFinishedAfterTheDriveWentAwayIsNotSaved) {
  const std::string mountPoint = tree / "drive";
  std::filesystem::create_directories(mountPoint);
  Mounted image(mountPoint);
  if (!image.ext4(store / "drive.img", 256, 40000)) GTEST_SKIP() << "cannot make and mount an ext4 image here";
  char name[32];
  for (int i = 0; i < 30000; ++i) {
    std::snprintf(name, sizeof name, "/big/DSCF%05d.RAF", i);
    test::sparseFile(mountPoint + name, 30'000'000);
  }
  drive.mount = mountPoint;

  Scanner scanner;
  std::atomic<bool> over = false;
  Outcome outcome = Outcome::cancelled();  // not run yet
  std::thread reading([&] {
    outcome = scanner.scan(drive, index, 1);  // the top folder first, then big
    over = true;
  });
  while (!over && scanner.progress().at != "big") std::this_thread::sleep_for(std::chrono::microseconds(50));
  image.detach();
  const bool midway = scanner.progress().folders == 1;
  reading.join();

  if (!midway) GTEST_SKIP() << "the folder was read before the drive could be taken away";
  EXPECT_EQ(outcome, Outcome::unplugged());
  const std::string db = store / "index.db";
  EXPECT_EQ(test::query(db, test::IndexSql::folderAndTime("big")), "big|0.0");  // known, never listed
  EXPECT_EQ(test::query(db, test::IndexSql::fileCount), "0");
}

// A card on a bad cable: read once, then gone from under a read, or back
// on another mount, at a known point of the read. Beneath its mount point,
// in a folder of the same name as one of its own, lie raws that are not
// the card's.
class ComingAndGoing : public testing::Test {
 protected:
  void SetUp() override {
    if (!card.ok()) GTEST_SKIP() << card.why;
    ASSERT_TRUE(card.unmount());
    for (int i = 0; i < 50; ++i) test::sparseFile(card / ("DCIM/100/UNDR" + std::to_string(1000 + i) + ".RAF"), 10);
    ASSERT_TRUE(card.mount());
    // Made in this order, and in this order by name, so that a read with
    // one worker takes up DCIM first, whether it lists the top folder or
    // walks through it.
    test::sparseFile(card / "Albums/DSCF0001.RAF", 1000);
    for (int folder = 0; folder < 20; ++folder)
      for (int i = 0; i < 10; ++i)
        test::sparseFile(card / ("DCIM/" + std::to_string(100 + folder) + "_FUJI/DSCF" +
                                 std::to_string(2000 + folder * 10 + i) + ".RAF"),
                         1000);
    test::settle();
    drive.id = card.uuid();
    drive.name = "Card";
    drive.mount = card.path();
    drive.mountId = card.mountId();
    index.saveDrive(drive);
    ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
    ASSERT_EQ(query(test::IndexSql::fileCount), "201");
  }

  std::string query(const std::string& sql) { return test::query(store / "index.db", sql); }

  test::LoopDrive card;
  test::TempDir store;
  PhotoIndex index{store / "index.db"};
  Drive drive;
};

// Found a moment ago, gone now: the folder left behind is not the card.
TEST_F(ComingAndGoing, AReadOfTheBareMountPointOfADriveGoneSinceItWasFoundIsUnpluggedAndChangesNothing) {
  const std::string files = query(test::IndexSql::files);
  const std::string scanned = query(test::IndexSql::driveScanned);
  ASSERT_TRUE(card.unmount());
  EXPECT_EQ(Scanner().scan(drive, index), Outcome::unplugged());
  EXPECT_EQ(query(test::IndexSql::files), files);
  EXPECT_EQ(query(test::IndexSql::driveScanned), scanned);
}

// While a worker holds, the card goes, and comes back on the same loop
// device (the same device number) but another mount: at once, or only by
// the next folder. Either way the read saw part of something else and ends
// unplugged, and no folder of the card leaves the index.
TEST_F(ComingAndGoing, ADriveThatBlinksWhileItIsReadEndsUnpluggedAndLosesNoFolder) {
  struct Blink {
    const char* name;
    int backAt;  // the folder taken up after the top one at which the card is back
  };
  for (const Blink blink : {Blink{"back at once", 1}, Blink{"back by the next folder", 2}}) {
    SCOPED_TRACE(blink.name);
    ASSERT_TRUE(card.mountId() != 0 || card.mount());
    drive.mountId = card.mountId();
    const std::string folders = query(test::IndexSql::folders);
    const std::string files = query(test::IndexSql::files);

    std::vector<std::string> taken;
    Scanner::Options options;
    options.beforeFolder = [&](const std::string& rel) {
      taken.push_back(rel);
      if (taken.size() == 2) card.unmount();
      if (taken.size() == static_cast<std::size_t>(blink.backAt) + 1) card.mount();
    };
    const Outcome outcome = Scanner(options).scan(drive, index, 1);
    ASSERT_GE(taken.size(), 2u);
    ASSERT_EQ(taken[1], "DCIM") << "the folders were not taken up in the order they were made";
    EXPECT_EQ(outcome, Outcome::unplugged());
    EXPECT_EQ(query(test::IndexSql::folders), folders);
    EXPECT_EQ(query(test::IndexSql::files), files);
  }
}

}  // namespace
}  // namespace tolvane
