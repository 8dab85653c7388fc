#include "drives/Scanner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "base/Path.h"
#include "store/Database.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/Nobody.h"
#include "support/Run.h"
#include "support/ScanOutcome.h"
#include "support/TempDir.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

using Outcome = Scanner::Outcome;

constexpr std::int64_t past = 1'600'000'000;  // September 2020
constexpr std::int64_t later = 1'650'000'000;

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class ScannerTest : public testing::Test {
 protected:
  void SetUp() override {
    drive.id = "d1";
    drive.name = "Photos";
    drive.mount = tree.path();
    index.saveDrive(drive);
  }

  std::string query(const std::string& sql) { return test::query(store / "index.db", sql); }
  std::vector<std::string> rows(const std::string& sql) { return sorted(test::lines(query(sql))); }

  std::vector<std::string> storedFiles() { return rows(test::IndexSql::filesInFolders); }
  std::string storedTime(const std::string& folder) { return query(test::IndexSql::folderTime(folder)); }

  // What a read of `made` stores, as storedFiles() gives it.
  static std::vector<std::string> expectedFiles(const tools::TreeReport& made) {
    std::vector<std::string> files;
    for (const tools::MadeFile& f : made.indexed())
      files.push_back(Path::parent(f.rel) + "|" + Path::last(f.rel) + "|" + f.key + "|" +
                      std::to_string(static_cast<int>(f.kind)) + "|" + std::to_string(f.size) + "|" +
                      std::to_string(f.mtime) + "|" + std::to_string(f.day));
    return sorted(files);
  }

  static std::int64_t indexedRaws(const tools::TreeReport& made) {
    const std::vector<tools::MadeFile> files = made.indexed();
    return std::count_if(files.begin(), files.end(), [](const tools::MadeFile& f) { return f.kind == Kind::raw; });
  }

  // A tree of sparse files with every time in the past.
  tools::TreeReport generate(int photos, int folders, int others, bool extras = true) {
    tools::TreeShape shape;
    shape.photos = photos;
    shape.folders = folders;
    shape.others = others;
    shape.extras = extras;
    shape.home = drive.startup;
    tools::TreeReport made = tools::makePhotoTree(tree.path(), shape);
    test::settle();
    return made;
  }

  // Folders holding one raw each, and the top folder, all with the time `past`.
  void flatTree(int folders) {
    char name[32];
    for (int i = 0; i < folders; ++i) {
      std::snprintf(name, sizeof name, "f%03d", i);
      test::sparseFile(tree / name + "/DSCF" + std::to_string(1000 + i) + ".RAF", 30'000'000);
      test::setTime(tree / name, past);
    }
    test::setTime(tree.path(), past);
    test::settle();
  }

  test::TempDir tree;
  test::TempDir store;
  PhotoIndex index{store / "index.db"};
  Drive drive;
};

TEST_F(ScannerTest, AFirstReadStoresEveryPhotographAndFolderATreeHolds) {
  drive.startup = true;
  index.saveDrive(drive);
  const tools::TreeReport made = generate(600, 20, 200);

  Scanner scanner;
  EXPECT_EQ(scanner.scan(drive, index), Outcome::done(0));

  std::vector<std::string> folders;
  const std::vector<std::string> files = expectedFiles(made);
  const std::int64_t raws = indexedRaws(made);
  for (const tools::MadeFolder& f : made.folders)
    if (f.indexed) folders.push_back(f.rel);
  EXPECT_EQ(storedFiles(), files);
  EXPECT_EQ(rows(test::IndexSql::folderPaths), sorted(folders));
  EXPECT_EQ(query(test::IndexSql::unlistedFolderCount), "0");

  const Scanner::Progress progress = scanner.progress();
  EXPECT_EQ(progress.folders, static_cast<std::int64_t>(folders.size()));
  EXPECT_EQ(progress.raws, raws);
  EXPECT_EQ(progress.unread, 0);
  const std::vector<Drive> drives = index.drives();
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_TRUE(drives[0].scanned.has_value());
  EXPECT_EQ(drives[0].unread, 0);
}

// A first read into an empty index leaves the lookups' indexes out until its
// end. Killed part way, it must leave a file that opens, checks clean, has
// every index again, and that the next read completes exactly.
TEST_F(ScannerTest, AFirstReadKilledPartWayLeavesASoundIndexThatTheNextReadCompletes) {
  const tools::TreeReport made = generate(4000, 900, 0);
  const std::vector<std::string> files = expectedFiles(made);
  const std::int64_t raws = indexedRaws(made);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PhotoIndex own(store / "index.db");
    Scanner().scan(drive, own);
    _exit(0);
  }
  // Killed as soon as a first batch is in, which is long before the end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (query(test::IndexSql::fileCount) == "0" && std::chrono::steady_clock::now() < deadline) {
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string stored = query(test::IndexSql::fileCount);
  EXPECT_NE(stored, "0");
  EXPECT_NE(stored, std::to_string(files.size())) << "the read ended before it was killed";

  PhotoIndex reopened(store / "index.db");
  EXPECT_EQ(query(test::IndexSql::integrityCheck), "ok");
  EXPECT_EQ(rows(test::IndexSql::fileIndexes),
            (std::vector<std::string>{"f_cap", "f_day", "f_dir", "f_key", "f_mtime"}));
  EXPECT_EQ(Scanner().scan(drive, reopened), Outcome::done(0));
  EXPECT_EQ(storedFiles(), files);
  EXPECT_EQ(reopened.rawCounts(), (std::map<std::string, std::int64_t>{{drive.id, raws}}));

  const std::vector<std::string> before = rows(test::IndexSql::files);
  EXPECT_EQ(Scanner().scan(drive, reopened), Outcome::done(0));
  EXPECT_EQ(rows(test::IndexSql::files), before);
}

TEST_F(ScannerTest, ASecondReadOfAnUnchangedTreeListsNoFolderAndWritesOnlyTheFinishTime) {
  generate(600, 20, 200);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  const std::string dirs = query(test::IndexSql::folders);
  const std::string files = query(test::IndexSql::files);
  const std::string volume = query(test::IndexSql::driveRecords);
  const std::string finished = query(test::IndexSql::driveScanned);

  test::Commits commits(store / "index.db");
  Scanner again;
  EXPECT_EQ(again.scan(drive, index), Outcome::done(0));

  EXPECT_EQ(commits.after(test::IndexSql::folders), std::vector<std::string>{dirs});
  EXPECT_EQ(query(test::IndexSql::files), files);
  EXPECT_EQ(query(test::IndexSql::driveRecords), volume);
  EXPECT_NE(query(test::IndexSql::driveScanned), finished);
  EXPECT_EQ(again.progress().raws, 0);
  EXPECT_EQ(again.progress().folders, static_cast<std::int64_t>(test::lines(dirs).size()));
}

TEST_F(ScannerTest, AFolderChangedAsTheReadBeginsIsStoredWithTimeZeroAndListedAgain) {
  flatTree(3);
  test::sparseFile(tree / "f001/DSCF2000.RAF", 30'000'000);  // f001 changes now
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  EXPECT_EQ(storedTime("f001"), "0.0");
  EXPECT_EQ(storedTime("f000"), std::to_string(past) + ".0");

  // Settled since: the next read lists it again, whatever its time is now.
  test::setTime(tree / "f001", past);
  test::Commits commits(store / "index.db");
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  const std::vector<std::string> times = commits.after(test::IndexSql::listedFolderTimes);
  ASSERT_EQ(times.size(), 2u);  // the one listing, then the finish time
  EXPECT_EQ(times[0], "|" + std::to_string(past) + ".0\nf000|1600000000.0\nf001|1600000000.0\nf002|1600000000.0");
}

// A folder whose time has not changed is not listed again, so a raw format
// added to the program would never be found in folders read before it. An
// index listed with other extensions has every folder listed once more, and
// keeps the rows it had with what was read from them.
TEST_F(ScannerTest, AnIndexListedBeforeAFormatWasAddedListsEachFolderOnceMoreAndKeepsItsRows) {
  test::sparseFile(tree / "2004/DSC_0001.NEF", 10'000'000);
  test::setTime(tree / "2004", past);
  test::setTime(tree.path(), past);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  const std::string id = query(test::IndexSql::fileId("DSC_0001.NEF"));
  Shot read;
  read.captured = "2004:06:09 16:02:35";
  index.remember({{std::stoll(id), read}});

  // A Minolta raw lies there too, in a folder whose times say it is
  // unchanged since it was listed (as by a program that passed over MRW).
  test::sparseFile(tree / "2004/PICT0001.MRW", 9'000'000);
  test::setTime(tree / "2004", past);
  query(test::IndexSql::folderListedInTheFuture);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  EXPECT_EQ(query(test::IndexSql::fileCountNamed("PICT0001.MRW")), "0");

  // As the program before this one left the index.
  Database(store / "index.db").run(test::IndexSql::forgetListedExtensions);
  {
    PhotoIndex reopened(store / "index.db");
    EXPECT_EQ(query(test::IndexSql::listedFolderCount), "0");
    ASSERT_EQ(Scanner().scan(drive, reopened), Outcome::done(0));
    EXPECT_EQ(reopened.rawCounts(), (std::map<std::string, std::int64_t>{{"d1", 2}}));
  }
  EXPECT_EQ(query(test::IndexSql::fileCountNamed("PICT0001.MRW")), "1");
  EXPECT_EQ(query(test::IndexSql::fileId("DSC_0001.NEF")), id);
  EXPECT_EQ(query(test::IndexSql::captured("DSC_0001.NEF")), "2004:06:09 16:02:35");

  // Once is enough: opened again, the folders keep their times.
  PhotoIndex again(store / "index.db");
  EXPECT_EQ(query(test::IndexSql::unlistedFolderCount), "0");
}

TEST_F(ScannerTest, ADeletedFolderGoesAtTheEndWhileOneThatCannotBeReadKeepsWhatItHeld) {
  flatTree(3);  // f000 is deleted, f001 becomes unreadable, f002 stays
  test::sparseFile(tree / "f001/Inner/DSCF3000.RAF", 30'000'000);
  test::setTime(tree / "f001/Inner", past);
  test::setTime(tree / "f001", past);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  const std::string before = query(test::IndexSql::fileCount);
  ASSERT_EQ(before, "4");

  std::filesystem::remove_all(tree / "f000");
  ASSERT_EQ(chmod(tree.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((tree / "f001").c_str(), 0), 0);
  test::setTime(tree / "f001", later);     // changed, so it is listed and fails
  Outcome outcome = Outcome::cancelled();  // not run yet
  {
    test::AsNobody nobody;
    if (!nobody.ok()) GTEST_SKIP() << "cannot open files as another user";
    outcome = Scanner().scan(drive, index);
  }
  EXPECT_EQ(outcome, Outcome::done(1));
  EXPECT_EQ(rows(test::IndexSql::folderPaths), (std::vector<std::string>{"", "f001", "f001/Inner", "f002"}));
  EXPECT_EQ(rows(test::IndexSql::fileNames),
            (std::vector<std::string>{"DSCF1001.RAF", "DSCF1002.RAF", "DSCF3000.RAF"}));
  EXPECT_EQ(index.drives().at(0).unread, 1);
}

TEST_F(ScannerTest, ACancelledReadKeepsTheSavedBatchesAndRemovesNothing) {
  const tools::TreeReport made = generate(6000, 3000, 0, false);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  const std::string finished = query(test::IndexSql::driveScanned);
  const std::vector<tools::MadeFile> stored = made.indexed();
  std::filesystem::remove_all(tree / Path::parent(stored.back().rel));
  test::setTime(tree.path(), later);
  for (const tools::MadeFolder& f : made.folders)
    if (std::filesystem::exists(tree / f.rel)) test::setTime(tree / f.rel, later);

  Scanner scanner;
  std::atomic<bool> over = false;
  Outcome outcome = Outcome::cancelled();  // not run yet
  std::thread reading([&] {
    outcome = scanner.scan(drive, index, 2);
    over = true;
  });
  while (!over && scanner.progress().folders < 300) std::this_thread::sleep_for(std::chrono::microseconds(200));
  scanner.cancel();
  reading.join();

  EXPECT_EQ(outcome, Outcome::cancelled());
  const int saved = std::stoi(query(test::IndexSql::foldersTimedCount(later)));
  EXPECT_GE(saved, 200);
  EXPECT_LT(saved, static_cast<int>(made.folders.size()) - 1);
  EXPECT_EQ(query(test::IndexSql::folderCount), std::to_string(made.folders.size()));
  EXPECT_EQ(query(test::IndexSql::fileCount), std::to_string(stored.size()));
  EXPECT_EQ(query(test::IndexSql::driveScanned), finished);
}

TEST_F(ScannerTest, ChangedFoldersAreSavedInBatchesOf200) {
  flatTree(450);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  for (int i = 0; i < 450; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d", i);
    test::setTime(tree / name, later);
  }

  test::Commits commits(store / "index.db");
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  // Three batches, then the finish time.
  EXPECT_EQ(commits.after(test::IndexSql::foldersTimedCount(later)),
            (std::vector<std::string>{"200", "400", "450", "450"}));
}

TEST_F(ScannerTest, AFailedSaveEndsTheReadFailedWithTheStoresDescription) {
  flatTree(450);
  Database side(store / "index.db");
  side.run(test::IndexSql::refuseSavingFile("DSCF1300.RAF"));

  const Outcome outcome = Scanner().scan(drive, index);
  ASSERT_EQ(outcome.is(), Outcome::Case::failed);
  EXPECT_EQ(outcome.trouble().kind, Trouble::Kind::index);
  EXPECT_NE(outcome.trouble().detail.find("disk says no"), std::string::npos) << outcome.trouble().detail;
  EXPECT_EQ(query(test::IndexSql::fileCountNamed("DSCF1300.RAF")), "0");
  EXPECT_LT(std::stoi(query(test::IndexSql::listedFolderCount)), 451);  // its batch was rolled back
  EXPECT_FALSE(index.drives().at(0).scanned.has_value());
}

TEST_F(ScannerTest, AMissingDriveIsUnpluggedAndNothingIsTouched) {
  drive.mount = tree / "gone";
  const std::string volume = query(test::IndexSql::drives);
  EXPECT_EQ(Scanner().scan(drive, index), Outcome::unplugged());
  EXPECT_EQ(query(test::IndexSql::drives), volume);
  EXPECT_EQ(query(test::IndexSql::folderCount), "0");

  test::sparseFile(tree / "file", 10);
  drive.mount = tree / "file";
  EXPECT_EQ(Scanner().scan(drive, index), Outcome::unplugged());
}

TEST_F(ScannerTest, ATopFolderTheSystemRefusesFailsWithBlocked) {
  flatTree(2);
  ASSERT_EQ(chmod(tree.path().c_str(), 0), 0);
  Outcome outcome = Outcome::cancelled();  // not run yet
  {
    test::AsNobody nobody;
    if (!nobody.ok()) GTEST_SKIP() << "cannot open files as another user";
    outcome = Scanner().scan(drive, index);
  }
  ASSERT_EQ(outcome.is(), Outcome::Case::failed);
  EXPECT_EQ(outcome.trouble().kind, Trouble::Kind::blocked);
  EXPECT_EQ(outcome.trouble().error, EACCES);
  EXPECT_EQ(outcome.trouble().path, tree.path());
  ASSERT_TRUE(outcome.trouble().access);
  EXPECT_EQ(outcome.trouble().access->mode & 07777, 0u);
  EXPECT_FALSE(index.drives().at(0).scanned.has_value());
}

// A camera on a FAT card, `cp -a`, `rsync -t` and `touch -r` all leave a
// folder with new files and its old modification time; its status-change
// time, which nobody can set back, still moves.
TEST_F(ScannerTest, AFolderGivenNewFilesAndItsOldTimeBackIsListedAgain) {
  struct Way {
    const char* name;
    std::function<void(const std::string& folder, const std::string& raw)> add;
  };
  test::TempDir elsewhere;
  const std::vector<Way> ways{
      {"touch -r",
       [](const std::string& folder, const std::string& raw) {
         test::sparseFile(folder + "/" + raw, 30'000'000);
         test::setTime(folder, past);
       }},
      {"cp -a",
       [&](const std::string& folder, const std::string& raw) {
         const std::string copy = elsewhere / Path::last(folder);
         std::filesystem::remove_all(copy);
         test::sparseFile(copy + "/" + raw, 30'000'000);
         test::setTime(copy, past);
         ASSERT_EQ(test::quietly({"cp", "-a", copy, Path::parent(folder)}), 0);
       }},
  };
  flatTree(3);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  int n = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string raw = "DSCF" + std::to_string(2000 + n++) + ".RAF";
    way.add(tree / "f001", raw);
    ASSERT_EQ(storedTime("f001"), std::to_string(past) + ".0");  // what the index remembers
    ASSERT_EQ(FolderListing::info(tree / "f001")->mtime, past);  // and what the folder says again
    ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
    EXPECT_EQ(query(test::IndexSql::fileCountNamed(raw)), "1");
  }
}

// A read again of a share lists unchanged folders ahead of their visits for
// their sub-folders' times, from what the index knows; whatever changed
// below them, in a tree of years, months and days, it stores what a first
// read of the tree as it now is stores, and lists only the folders that
// changed, however many workers read.
TEST_F(ScannerTest, AReadAgainOfAShareListingFoldersAheadStoresWhatAFirstReadStores) {
  struct Change {
    const char* name;
    // Given a folder of raws two levels down or more whose parent holds
    // several folders, and the deepest folder of raws.
    std::function<void(const std::string& day, const std::string& deepest)> make;
  };
  const std::vector<Change> changes{
      {"nothing", [](const std::string&, const std::string&) {}},
      {"a raw added to a day",
       [&](const std::string& day, const std::string&) { test::sparseFile(tree / day + "/DSCF9001.RAF", 30'000'000); }},
      {"a raw added to the deepest folder",
       [&](const std::string&, const std::string& deepest) {
         test::sparseFile(tree / deepest + "/DSCF9001.RAF", 30'000'000);
       }},
      {"a day removed", [&](const std::string& day, const std::string&) { std::filesystem::remove_all(tree / day); }},
      {"a new folder of raws beside a day",
       [&](const std::string& day, const std::string&) {
         test::sparseFile(tree / Path::parent(day) + "/New/DSCF9002.RAF", 30'000'000);
       }},
  };
  const auto depth = [](const std::string& rel) { return std::count(rel.begin(), rel.end(), '/'); };
  drive.network = true;
  for (const Change& change : changes) {
    for (const int workers : {1, 3, 12}) {
      SCOPED_TRACE(std::string(change.name) + ", " + std::to_string(workers) + " workers");
      std::filesystem::remove_all(tree.path());
      std::filesystem::create_directories(tree.path());
      const tools::TreeReport made = generate(400, 40, 40);
      std::string day, deepest;
      for (const tools::MadeFile& f : made.indexed()) {
        if (f.kind != Kind::raw) continue;
        const std::string folder = Path::parent(f.rel);
        if (depth(folder) > depth(deepest)) deepest = folder;
        const auto siblings = std::count_if(made.folders.begin(), made.folders.end(), [&](const tools::MadeFolder& d) {
          return d.indexed && !d.rel.empty() && Path::parent(d.rel) == Path::parent(folder);
        });
        if (day.empty() && depth(folder) >= 1 && siblings >= 3) day = folder;
      }
      ASSERT_FALSE(day.empty());
      ASSERT_GE(depth(deepest), 2) << deepest;
      test::TempDir read;
      PhotoIndex again(read / "index.db");
      again.saveDrive(drive);
      Scanner first;
      ASSERT_EQ(first.scan(drive, again, workers), Outcome::done(0));
      change.make(day, deepest);
      test::settle();
      Scanner second;
      ASSERT_EQ(second.scan(drive, again, workers), Outcome::done(0));

      test::TempDir fresh;
      PhotoIndex once(fresh / "index.db");
      once.saveDrive(drive);
      ASSERT_EQ(Scanner().scan(drive, once, workers), Outcome::done(0));
      for (const std::string& sql : {test::IndexSql::filesInFolders, test::IndexSql::folderPaths})
        EXPECT_EQ(sorted(test::lines(test::query(read / "index.db", sql))),
                  sorted(test::lines(test::query(fresh / "index.db", sql))));
      // Raws are counted in the folders listed.
      if (std::string(change.name) == "nothing") {
        EXPECT_EQ(second.progress().raws, 0);
      }
      EXPECT_LT(second.progress().raws, first.progress().raws / 4);
    }
  }
}

// A folder that changes after the read listed it, while the read goes on,
// is listed again by the next read, though its old time is put back.
TEST_F(ScannerTest, AFolderChangedAfterItWasListedIsListedAgainByTheNextRead) {
  flatTree(3);
  std::vector<std::string> taken;
  Scanner::Options options;
  options.beforeFolder = [&](const std::string& rel) {
    taken.push_back(rel);
    if (taken.size() == 3) {  // the first folder below the top is listed
      test::sparseFile(tree / taken[1] + "/DSCF2000.RAF", 30'000'000);
      test::setTime(tree / taken[1], past);
    }
  };
  ASSERT_EQ(Scanner(options).scan(drive, index, 1), Outcome::done(0));
  ASSERT_EQ(taken.size(), 4u);
  ASSERT_EQ(query(test::IndexSql::fileCountNamed("DSCF2000.RAF")), "0");  // listed before it came
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  EXPECT_EQ(query(test::IndexSql::fileCountNamed("DSCF2000.RAF")), "1");
}

// The times of folders on FAT and exFAT say nothing, and a read the user
// asks for looks at everything: every folder is listed, even one whose
// times say it is unchanged since it was listed.
TEST_F(ScannerTest, EveryFolderIsListedOnFatAndExfatAndWhenAsked) {
  struct Case {
    const char* name;
    const char* type;  // the drive's file system as the mount table says, or the real one
    bool everyFolder;
    bool listed;
  };
  flatTree(3);
  ASSERT_EQ(Scanner().scan(drive, index), Outcome::done(0));
  int n = 0;
  for (const Case c : {Case{"as it is", nullptr, false, false}, Case{"vfat", "vfat", false, true},
                       Case{"exfat", "exfat", false, true}, Case{"asked for", nullptr, true, true}}) {
    SCOPED_TRACE(c.name);
    const std::string raw = "DSCF" + std::to_string(2000 + n++) + ".RAF";
    test::sparseFile(tree / "f001/" + raw, 30'000'000);
    test::setTime(tree / "f001", past);
    query(test::IndexSql::folderListedInTheFuture);  // so its times say unchanged
    Scanner::Options options;
    options.everyFolder = c.everyFolder;
    if (c.type) {
      options.mountTable = [&, type = std::string(c.type)] {
        std::vector<Mount> mounts = MountInfo::live();
        Mount card;
        card.path = tree.path();
        card.type = type;
        card.source = "/dev/sdz1";
        mounts.push_back(card);
        return mounts;
      };
    }
    ASSERT_EQ(Scanner(options).scan(drive, index), Outcome::done(0));
    EXPECT_EQ(query(test::IndexSql::fileCountNamed(raw)), c.listed ? "1" : "0");
  }
}

}  // namespace
}  // namespace tolvane
