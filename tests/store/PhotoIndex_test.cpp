/*
 * Tests the photo index against real SQLite files in temporary folders, from opening and upgrading
 * a file to saving, counting and forgetting drives. The open tests shape a file through a plain
 * Database connection or raw sqlite3, open a PhotoIndex on it, then read the tables back. The
 * later tests share a fixture that holds the index and a second connection to the same file, so
 * that what the index reports can be checked against its rows. Older files are imitated by
 * dropping columns and setting user_version back, which must be done before the next open because
 * upgrades happen in the constructor.
 */
#include "store/PhotoIndex.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "base/Clock.h"
#include "store/IndexLayout.h"
#include "support/Nobody.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Reads the first column of the first row. A query that yields no row makes at(0) throw, which
// fails the test instead of passing as zero.
std::int64_t one(Database& db, const std::string& sql) {
  return db.rows(sql, {}, [](const Database::Row& r) { return r.int64(0); }).at(0);
}

// The strings come back in the order the SQL gives, so a query that can return several rows needs
// an ORDER BY before it is compared with a fixed list.
std::vector<std::string> texts(Database& db, const std::string& sql) {
  return db.rows(sql, {}, [](const Database::Row& r) { return r.str(0); });
}

// The mount is built from d.name because the name parameter has already been moved from. Fields
// not set here keep the defaults of Drive.
Drive drive(std::string id, std::string name, bool network = false, std::string remote = "") {
  Drive d;
  d.id = std::move(id);
  d.name = std::move(name);
  d.mount = "/media/" + d.name;
  d.network = network;
  d.remote = std::move(remote);
  return d;
}

TEST(PhotoIndexOpen, ANewFileGetsTheSchemaTheAddressColumnAndTheLatestVersion) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  { PhotoIndex index(path); }
  // The index was closed at the end of the block above, so this connection sees what it left in
  // the file.
  Database db(path);
  EXPECT_EQ(texts(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
            (std::vector<std::string>{"delivered", "dirs", "files", "listed", "models", "prints", "volumes"}));
  // In LIKE the underscore matches any one character, so the pattern takes every index whose name
  // starts with f and has at least one more character. SQLite's own sqlite_autoindex entries fall
  // outside it.
  EXPECT_EQ(texts(db, "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'f_%' ORDER BY name"),
            (std::vector<std::string>{"f_cap", "f_day", "f_dir", "f_key", "f_mtime"}));
  EXPECT_EQ(texts(db, "SELECT name FROM pragma_table_info('volumes') WHERE name='remote'"),
            std::vector<std::string>{"remote"});
  EXPECT_EQ(one(db, "PRAGMA user_version"), IndexLayout::current);

  // Opening again changes nothing.
  const auto schema = texts(db, "SELECT sql FROM sqlite_master ORDER BY name");
  { PhotoIndex again(path); }
  EXPECT_EQ(texts(db, "SELECT sql FROM sqlite_master ORDER BY name"), schema);
}

TEST(PhotoIndexOpen, AFileWithoutTheAddressColumnGetsItEmptyForEveryDrive) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    Database old(path);
    // Only volumes exists here, without the remote and raws columns, so the open has to accept a
    // file that lacks the other tables too.
    old.run(
        "CREATE TABLE volumes (id TEXT PRIMARY KEY, name TEXT, mount TEXT, network INTEGER, startup INTEGER, "
        "skip INTEGER DEFAULT 0, scanned REAL, unread INTEGER DEFAULT 0)");
    old.run("INSERT INTO volumes (id,name,mount,network,startup,scanned) VALUES ('u1','Card','/media/Card',0,0,5.0)");
    old.run("PRAGMA user_version=1");
  }
  PhotoIndex index(path);
  auto drives = index.drives();
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].remote, "");
  EXPECT_EQ(drives[0].scanned, 5.0);  // a version-1 file keeps its read times
}

TEST(PhotoIndexOpen, AFileWithoutRawCountsGetsThemCountedOnceFromItsRows) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    PhotoIndex index(path);
    index.saveDrive(drive("u1", "Card"));
    index.saveDrive(drive("u2", "Empty"));
    // Two of the three files are raws, and u2 gets no files at all, so a correct recount gives u1
    // the value 2 and leaves u2 out of the map.
    index.save({{"",
                 1.0,
                 {{"A.RAF", "A", Kind::raw, 1, 1, 0},
                  {"B.NEF", "B", Kind::raw, 1, 1, 0},
                  {"C.HEIC", "C", Kind::heic, 1, 1, 0}},
                 {}}},
               "u1");
  }
  {
    // A file written before the counts were kept.
    Database old(path);
    // Both changes are needed to imitate the older file: the column has to be absent, and the
    // version has to be below the current one.
    old.run("ALTER TABLE volumes DROP COLUMN raws");
    old.run("PRAGMA user_version=2");
  }
  {
    // Read-only, nothing is added: the raws are counted from the rows.
    PhotoIndex readOnly(path, true);
    EXPECT_EQ(readOnly.rawCounts(), (std::map<std::string, std::int64_t>{{"u1", 2}}));
  }
  {
    // This has to be checked before the writable open below, which may add the column and would
    // hide a change made by the read-only one.
    Database old(path);
    EXPECT_TRUE(texts(old, "SELECT name FROM pragma_table_info('volumes') WHERE name='raws'").empty());
  }
  PhotoIndex index(path);
  EXPECT_EQ(index.rawCounts(), (std::map<std::string, std::int64_t>{{"u1", 2}}));
  Database db(path);
  EXPECT_EQ(texts(db, "SELECT name FROM files ORDER BY name"), (std::vector<std::string>{"A.RAF", "B.NEF", "C.HEIC"}));
  EXPECT_EQ(one(db, "PRAGMA user_version"), IndexLayout::current);
}

TEST(PhotoIndexOpen, AFileWithoutListingTimesOrFolderSizesGetsThemUnknownSoEveryFolderIsListedAgain) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  { PhotoIndex index(path); }
  {
    Database old(path);
    // The folder goes in while the table is still complete, then loses two of its columns. It is
    // the first row in dirs, hence the id 1 expected below.
    old.run("INSERT INTO dirs (vol,path,mtime) VALUES ('u1','2024',1234.5)");
    old.run("ALTER TABLE dirs DROP COLUMN began");
    old.run("ALTER TABLE dirs DROP COLUMN size");
    old.run("PRAGMA user_version=2");
  }
  PhotoIndex index(path);
  // The modification time 1234.5 survives the upgrade. The final 0 and -1 are the values that
  // stand for unknown in the two columns that were dropped.
  EXPECT_EQ(index.dirs("u1"), (std::map<std::string, PhotoIndex::Dir>{{"2024", {1, 1234.5, 0, -1}}}));
}

TEST(PhotoIndexOpen, AVersionZeroFileIsMarkedForAFullReadAgain) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  { PhotoIndex index(path); }
  {
    Database db(path);
    db.run("INSERT INTO volumes (id,name,mount,network,startup,scanned) VALUES ('u1','Card','/m',0,0,99.5)");
    db.run("INSERT INTO dirs (vol,path,mtime) VALUES ('u1','2024',1234.5)");
    // Zero is also the user_version SQLite gives a brand new file, so here the version alone does
    // not show that the file already holds folders and drives.
    db.run("PRAGMA user_version=0");
  }
  { PhotoIndex index(path); }
  Database db(path);
  // The folder time goes from 1234.5 to 0 and the drive's scanned time from 99.5 to NULL, while
  // both rows stay in place.
  EXPECT_EQ(one(db, "SELECT count(*) FROM dirs WHERE mtime=0"), 1);
  EXPECT_EQ(one(db, "SELECT count(*) FROM volumes WHERE scanned IS NULL"), 1);
  EXPECT_EQ(one(db, "PRAGMA user_version"), IndexLayout::current);

  // At version 1 the folder times stay.
  db.run("UPDATE dirs SET mtime=77");
  { PhotoIndex index(path); }
  EXPECT_EQ(one(db, "SELECT count(*) FROM dirs WHERE mtime=77"), 1);
}

// Folders listed with other raw extensions than the program's (fewer before a
// format was added, or others by another build) are listed again once; the
// files, their capture times and the drives' counts stay as they were.
TEST(PhotoIndexOpen, FoldersListedWithOtherRawExtensionsAreMarkedToBeListedAgainOnce) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    PhotoIndex index(path);
    index.saveDrive(drive("u1", "Card"));
    index.save({{"2024", 1234.5, {{"A.RAF", "A", Kind::raw, 1, 1, 0}}, {}}}, "u1");
  }
  Database db(path);
  { PhotoIndex index(path); }
  // This open found the same extension list as the one stored, so the folder time must be
  // untouched. Without this check, a reset on every open would go unnoticed.
  EXPECT_EQ(one(db, "SELECT count(*) FROM dirs WHERE mtime=1234.5"), 1);

  // Replaces the stored list, so that the next open finds a difference between it and the
  // program's own.
  db.run(
      "UPDATE listed SET exts='3fr arw cr2 cr3 crw dcr dng erf fff gpr iiq kdc mef mos nef nrw orf pef raf rw2 "
      "rwl sr2 srf srw x3f'");
  { PhotoIndex index(path); }
  EXPECT_EQ(one(db, "SELECT count(*) FROM dirs WHERE mtime=0"), 1);
  EXPECT_EQ(texts(db, "SELECT name||' '||ifnull(captured,'unread') FROM files"),
            std::vector<std::string>{"A.RAF unread"});
  EXPECT_EQ(one(db, "SELECT raws FROM volumes"), 1);

  // 77 is a marker that another reset would turn into 0. It survives only if the previous open
  // also stored the new extension list, since otherwise the lists would still differ.
  db.run("UPDATE dirs SET mtime=77");
  { PhotoIndex index(path); }
  EXPECT_EQ(one(db, "SELECT count(*) FROM dirs WHERE mtime=77"), 1);
}

TEST(PhotoIndexOpen, AFileThatIsNotAnIndexFails) {
  test::TempDir dir;
  // The content must not be empty, because SQLite takes a zero-length file for a new database.
  // These bytes lack the SQLite header, so the file cannot be read as one.
  test::writeFile(dir / "index.db", std::string(8192, 'z'));
  EXPECT_THROW(PhotoIndex(dir / "index.db"), DBError);
}

// Another program's SQLite file, made with its own journal mode.
void anotherPrograms(const std::string& path, const std::vector<std::string>& statements) {
  // Uses sqlite3 directly so that none of the settings of Database reach the file. ASSERT macros
  // need a void function and leave only this helper, so the calling test carries on after a
  // failure here.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const std::string& sql : statements)
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(PhotoIndexOpen, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
  // The first case shares no table name with the index. The second has a table called files with
  // other columns, so a matching name alone must not be enough for the file to be taken.
  for (const std::vector<std::string>& tables :
       {std::vector<std::string>{"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
                                 "INSERT INTO notes VALUES (1, 'keep')"},
        std::vector<std::string>{"CREATE TABLE files (path TEXT, hash BLOB)", "CREATE TABLE albums (name TEXT)",
                                 "INSERT INTO files VALUES ('a', x'00')"}}) {
    test::TempDir dir;
    const std::string path = dir / "other.db";
    anotherPrograms(path, tables);
    const std::string before = test::readFile(path);
    try {
      PhotoIndex index(path);
      // Reached only if the constructor returned, which means the foreign file was accepted.
      ADD_FAILURE() << "taken over: " << tables.front();
    } catch (const DBError& e) {
      EXPECT_EQ(e.description, path + " is another program's database, not an index; it was left as it is");
    }
    EXPECT_EQ(test::readFile(path), before) << tables.front();
    // A leftover log beside the file would show that it had been switched to write-ahead logging,
    // even if its main bytes were the same.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  }
}

TEST(PhotoIndexOpen, AnIndexWithATableAddedIsStillTaken) {
  test::TempDir dir;
  { PhotoIndex index(dir / "index.db"); }
  // The helper serves here to add a foreign table to a genuine index, so recognition must not
  // demand an exact set of tables.
  anotherPrograms(dir / "index.db", {"CREATE TABLE notes (body TEXT)"});
  PhotoIndex index(dir / "index.db");
  index.saveDrive(drive("A", "alpha"));
  EXPECT_EQ(index.drives().size(), 1u);
}

TEST(PhotoIndexOpen, ProgramsMakingTheIndexAtOnceAllOpenIt) {
  // A clash depends on timing and may not show in one try, so the race is run twenty times, each
  // on a fresh folder.
  for (int round = 0; round < 20; ++round) {
    test::TempDir dir;
    std::atomic<int> ready = 0;
    // Sized before the threads start and never resized, so each thread can write its own slot
    // without a lock.
    std::vector<std::string> errors(6);
    std::vector<std::thread> openers;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      // i is captured by value because the loop changes it. Each thread raises ready and spins
      // until all six have done so, which makes the constructors run as close together as
      // possible.
      openers.emplace_back([&, i] {
        ++ready;
        while (ready < static_cast<int>(errors.size())) std::this_thread::yield();
        // An exception that left the thread function would end the whole process, so the failure
        // is kept as text and checked after the join.
        try {
          PhotoIndex index(dir / "index.db");
        } catch (const DBError& e) {
          errors[i] = e.description;
        }
      });
    }
    // Joining comes first because the threads use ready, errors and dir by reference, and errors
    // may be read only once they have stopped writing.
    for (std::thread& t : openers) t.join();
    for (const std::string& error : errors) EXPECT_EQ(error, "") << "round " << round;
    Database db(dir / "index.db");
    EXPECT_EQ(one(db, "PRAGMA user_version"), IndexLayout::current);
    EXPECT_EQ(one(db, "SELECT count(*) FROM pragma_table_info('volumes') WHERE name='remote'"), 1);
  }
}

TEST(PhotoIndexOpen, AFolderThatCannotBeWrittenIsReadAsItIs) {
  test::TempDir dir;
  const std::string folder = dir / "support";
  std::filesystem::create_directory(folder);
  {
    PhotoIndex index(folder + "/index.db");
    index.saveDrive(drive("A", "alpha"));
  }
  // The other user must be able to pass through the temporary folder to reach the inner one. Only
  // the inner folder is made unwritable, so the refusal comes from there.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  {
    test::AsNobody nobody;
    if (!nobody.ok()) GTEST_SKIP() << "the tests cannot open files as another user";
    // The default open needs to write and so must fail, while the read-only open below works on
    // the same file. A write through that read-only index must still raise an error.
    EXPECT_THROW(PhotoIndex(folder + "/index.db"), DBError);
    PhotoIndex index(folder + "/index.db", true);
    ASSERT_EQ(index.drives().size(), 1u);
    EXPECT_EQ(index.drives()[0].name, "alpha");
    EXPECT_THROW(index.saveDrive(drive("B", "beta")), DBError);
  }
  ::chmod(folder.c_str(), 0755);
}

// Member order matters: the folder must exist before index creates the file, and side opens it
// after the schema is there. Destruction runs in reverse, closing both connections before the
// folder object goes.
class PhotoIndexTest : public testing::Test {
 protected:
  test::TempDir dir;
  PhotoIndex index{dir / "index.db"};
  Database side{dir / "index.db"};
};

TEST_F(PhotoIndexTest, SaveDriveKeepsTheStoredAddressWhenTheNewOneIsEmpty) {
  index.saveDrive(drive("net:nas/photos", "photos", true, "smb://bob@NAS/photos"));
  // The same id means the same row: the name is updated while the empty address counts as not
  // known and leaves the old one. A non-empty address, as in the next save, does replace it.
  index.saveDrive(drive("net:nas/photos", "Photos", true, ""));
  auto d = index.drives().at(0);
  EXPECT_EQ(d.remote, "smb://bob@NAS/photos");
  EXPECT_EQ(d.name, "Photos");
  index.saveDrive(drive("net:nas/photos", "Photos", true, "afp://NAS/photos"));
  EXPECT_EQ(index.drives().at(0).remote, "afp://NAS/photos");
}

TEST_F(PhotoIndexTest, SaveDriveNeverChangesWhatTheUserAndTheScannerSet) {
  Drive d = drive("u1", "Card");
  index.saveDrive(d);
  index.setSkip("u1", true);
  index.finished("u1", 3);
  // These values contradict what setSkip and finished have just stored, so a save that wrote every
  // field would undo them. Only the name and mount are meant to follow the passed drive.
  d.skip = false;
  d.unread = 0;
  d.scanned = std::nullopt;
  d.name = "Card 2";
  d.mount = "/media/Card 2";
  index.saveDrive(d);
  auto back = index.drives().at(0);
  EXPECT_TRUE(back.skip);
  EXPECT_EQ(back.unread, 3);
  EXPECT_TRUE(back.scanned.has_value());
  EXPECT_EQ(back.name, "Card 2");
  EXPECT_EQ(back.mount, "/media/Card 2");
  // The stored row does not say whether a drive is present, so drives() reports it as not
  // connected.
  EXPECT_FALSE(back.connected);
  EXPECT_EQ(back.raws, 0);
}

TEST_F(PhotoIndexTest, FinishedStampsTheCurrentTime) {
  index.saveDrive(drive("u1", "Card"));
  const double before = secondsSince1970();
  index.finished("u1", 0);
  const double after = secondsSince1970();
  auto scanned = index.drives().at(0).scanned;
  ASSERT_TRUE(scanned);
  // The millisecond of slack on both sides keeps a small rounding difference in the stored time
  // from failing the test.
  EXPECT_GE(*scanned, before - 0.001);
  EXPECT_LE(*scanned, after + 0.001);
}

TEST_F(PhotoIndexTest, DrivesListLocalDrivesByNameIgnoringCaseThenShares) {
  // Archive is saved first and would come second by name, so it lands last only because it is a
  // network drive. Plain byte order would also put Beta before alpha.
  index.saveDrive(drive("n1", "Archive", true));
  index.saveDrive(drive("u3", "gamma"));
  index.saveDrive(drive("u1", "alpha"));
  index.saveDrive(drive("u2", "Beta"));
  std::vector<std::string> names;
  for (const Drive& d : index.drives()) names.push_back(d.name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "gamma", "Archive"}));
}

TEST_F(PhotoIndexTest, RawCountsCountOnlyRawsAndOnlyDrivesThatHaveThem) {
  index.saveDrive(drive("u1", "Card"));
  index.saveDrive(drive("u2", "Empty"));
  index.save({{"",
               1.0,
               {{"A.RAF", "A", Kind::raw, 1, 1, 0},
                {"B.NEF", "B", Kind::raw, 1, 1, 0},
                {"C.HEIC", "C", Kind::heic, 1, 1, 0},
                {"D.JPG", "D", Kind::jpeg, 1, 1, 0}},
               {}}},
             "u1");
  // A drive whose files include no raws is absent from the result, not listed with 0, so callers
  // must not expect an entry for every drive.
  index.save({{"", 1.0, {{"E.HEIC", "E", Kind::heic, 1, 1, 0}}, {}}}, "u2");
  EXPECT_EQ(index.rawCounts(), (std::map<std::string, std::int64_t>{{"u1", 2}}));
}

// The counts are kept by the writes, so they must always agree with a count
// of the rows themselves, whatever the writes did.
TEST_F(PhotoIndexTest, RawCountsFollowEveryWriteThatAddsOrRemovesRaws) {
  // Recounts from the rows through the second connection, where kind 1 is a raw. GROUP BY gives no
  // row for a drive without raws, so the map omits such drives just as rawCounts does.
  const auto counted = [&] {
    std::map<std::string, std::int64_t> out;
    for (auto& [vol, n] :
         side.rows("SELECT d.vol, count(*) FROM files f JOIN dirs d ON d.id=f.dir WHERE f.kind=1 GROUP BY d.vol", {},
                   [](const Database::Row& r) { return std::pair(r.str(0), r.int64(1)); }))
      out[vol] = n;
    return out;
  };
  index.saveDrive(drive("u1", "Card"));
  index.saveDrive(drive("u2", "Other"));
  using F = PhotoIndex::Listing::File;
  const F a{"A.RAF", "A", Kind::raw, 1, 1, 0}, b{"B.NEF", "B", Kind::raw, 1, 1, 0},
      c{"C.HEIC", "C", Kind::heic, 1, 1, 0};
  // The steps build on each other. By their listings u1 should hold 3 raws after the first save, 1
  // once the root lists only C.HEIC, 0 when the A.RAF in sub becomes a JPEG, 2 when sub lists A
  // and B, and 0 after sub is removed.
  struct Step {
    const char* what;
    std::function<void()> write;
  } steps[] = {
      {"first save",
       [&] {
         index.save({{"", 1.0, {a, b, c}, {"sub"}}, {"sub", 1.0, {a}, {}}}, "u1");
       }},
      {"other drive",
       [&] {
         index.save({{"", 1.0, {a}, {}}}, "u2");
       }},
      {"unchanged",
       [&] {
         index.save({{"", 1.0, {a, b, c}, {"sub"}}}, "u1");
       }},
      {"changed size",
       [&] {
         index.save({{"", 2.0, {F{"A.RAF", "A", Kind::raw, 9, 1, 0}, b, c}, {"sub"}}}, "u1");
       }},
      {"file gone",
       [&] {
         index.save({{"", 3.0, {c}, {"sub"}}}, "u1");
       }},
      {"raw became JPEG",
       [&] {
         index.save({{"sub", 2.0, {F{"A.RAF", "A", Kind::jpeg, 2, 1, 0}}, {}}}, "u1");
       }},
      {"back again",
       [&] {
         index.save({{"sub", 3.0, {a, b}, {}}}, "u1");
       }},
      {"folder removed", [&] { index.removeDirs({index.dirs("u1").at("sub").id}); }},
      {"unknown folder removed", [&] { index.removeDirs({987654}); }},
      {"drive forgotten", [&] { index.forget("u2"); }},
  };
  // The order must stay as it is, since the removal step looks up the id of sub only when it runs.
  // Comparing after each step ties a wrong count to the write that caused it.
  for (const Step& step : steps) {
    step.write();
    EXPECT_EQ(index.rawCounts(), counted()) << step.what;
  }
}

TEST_F(PhotoIndexTest, AFailedSaveLeavesTheCountAsItWas) {
  index.saveDrive(drive("u1", "Card"));
  index.save({{"", 1.0, {{"A.RAF", "A", Kind::raw, 1, 1, 0}}, {}}}, "u1");
  // The trigger is stored in the file, so it also acts on inserts made by the index's own
  // connection.
  side.run("CREATE TRIGGER refuse BEFORE INSERT ON files WHEN new.name='Z.RAF' BEGIN SELECT RAISE(ABORT,'no'); END");
  // B.RAF is listed before the refused Z.RAF, so the save can fail with work already done. The
  // total must stay 1, which requires the count and the rows to be undone together.
  EXPECT_THROW(
      index.save({{"b", 1.0, {{"B.RAF", "B", Kind::raw, 1, 1, 0}, {"Z.RAF", "Z", Kind::raw, 1, 1, 0}}, {}}}, "u1"),
      DBError);
  EXPECT_EQ(index.rawCounts(), (std::map<std::string, std::int64_t>{{"u1", 1}}));
}

TEST_F(PhotoIndexTest, AFirstFillOfAnEmptyIndexBuildsTheLookupIndexesWhenTheLastFillEnds) {
  const auto indexes = [&] {
    return texts(side, "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'f_%' ORDER BY name");
  };
  const std::vector<std::string> all{"f_cap", "f_day", "f_dir", "f_key", "f_mtime"};
  index.saveDrive(drive("u1", "Card"));
  {
    PhotoIndex::FirstFill first(index);
    // Starting a fill on an index without files drops four of the five lookup indexes and keeps
    // f_cap.
    EXPECT_EQ(indexes(), (std::vector<std::string>{"f_cap"}));
    index.save({{"", 1.0, {{"DSCF7522.RAF", "DSCF7522", Kind::raw, 1, 1, 20200312}}, {}}}, "u1");
    {
      PhotoIndex::FirstFill second(index);  // joins, though the index is no longer empty
    }
    // The second fill has ended but the first is still alive, so the indexes must not be rebuilt
    // yet.
    EXPECT_EQ(indexes(), (std::vector<std::string>{"f_cap"}));
    // Lookups answer the same meanwhile.
    EXPECT_EQ(index.byKey("DSCF7522", false).size(), 1u);
    // The empty path is the drive's root folder. The file counts as undated although its listing
    // gave the day 20200312, by which byDay finds it as well.
    EXPECT_EQ(index.undated(index.dirs("u1")[""].id).size(), 1u);
    EXPECT_EQ(index.byDay(20200312).size(), 1u);
  }
  EXPECT_EQ(indexes(), all);
  {
    // With a file already present, starting a fill must leave the lookup indexes alone, as
    // dropping them would slow a filled index.
    PhotoIndex::FirstFill again(index);  // the index holds files now
    EXPECT_EQ(indexes(), all);
  }
  EXPECT_EQ(indexes(), all);
}

TEST_F(PhotoIndexTest, ForgetRemovesTheDriveAndEverythingOnIt) {
  index.saveDrive(drive("u1", "Card"));
  index.saveDrive(drive("u2", "Other"));
  index.save({{"", 1.0, {{"A.RAF", "A", Kind::raw, 1, 1, 0}}, {"sub"}}}, "u1");
  index.save({{"", 1.0, {{"B.RAF", "B", Kind::raw, 1, 1, 0}}, {}}}, "u2");
  index.forget("u1");
  EXPECT_EQ(one(side, "SELECT count(*) FROM volumes WHERE id='u1'"), 0);
  EXPECT_EQ(one(side, "SELECT count(*) FROM dirs WHERE vol='u1'"), 0);
  EXPECT_EQ(texts(side, "SELECT name FROM files"), std::vector<std::string>{"B.RAF"});
  // An unknown id is no error and must leave the other drive in place.
  EXPECT_NO_THROW(index.forget("never seen"));
  EXPECT_EQ(index.drives().size(), 1u);
}

TEST_F(PhotoIndexTest, ReadsOfABrokenIndexLookEmptyWhileWritesRaise) {
  index.saveDrive(drive("u1", "Card"));
  // The tables vanish behind the open index, so its next statements fail inside SQLite.
  side.run("DROP TABLE volumes");
  side.run("DROP TABLE files");
  // The reads swallow the error, so an empty result does not prove that the index is empty. Code
  // that must know about a failure can rely only on the writes.
  EXPECT_TRUE(index.drives().empty());
  EXPECT_TRUE(index.rawCounts().empty());
  EXPECT_THROW(index.saveDrive(drive("u2", "New")), DBError);
  EXPECT_THROW(index.setSkip("u1", true), DBError);
  EXPECT_THROW(index.finished("u1", 0), DBError);
  EXPECT_THROW(index.forget("u1"), DBError);
}

TEST(DriveTest, CanConnectOnlyARememberedShareThatIsAway) {
  // The first case meets every condition. Each of the others breaks just one: already connected,
  // skipped, or without an address.
  struct {
    bool connected, skip;
    const char* remote;
    bool can;
  } cases[] = {{false, false, "smb://nas/photos", true},
               {true, false, "smb://nas/photos", false},
               {false, true, "smb://nas/photos", false},
               {false, false, "", false}};
  for (const auto& c : cases) {
    Drive d;
    d.connected = c.connected;
    d.skip = c.skip;
    d.remote = c.remote;
    EXPECT_EQ(d.canConnect(), c.can) << c.connected << c.skip << c.remote;
  }
}

}  // namespace
}  // namespace tolvane
