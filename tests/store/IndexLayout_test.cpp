// Every older layout of the index file is brought up to today's, one
// version at a time, keeping every row and answer; read as it is, an older
// file answers the same.
#include "store/IndexLayout.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/PhotoIndex.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

std::vector<std::string> texts(Database& db, const std::string& sql) {
  return db.rows(sql, {}, [](const Database::Row& r) { return r.str(0); });
}

// The tables as each version wrote them.
const char* const unversionedVolumes =
    "CREATE TABLE volumes (id TEXT PRIMARY KEY, name TEXT, mount TEXT, network INTEGER, startup INTEGER, "
    "skip INTEGER DEFAULT 0, scanned REAL, unread INTEGER DEFAULT 0)";
const char* const dirsTable =
    "CREATE TABLE dirs (id INTEGER PRIMARY KEY, vol TEXT, path TEXT, mtime REAL, UNIQUE(vol, path))";
const char* const textFiles =
    "CREATE TABLE files (id INTEGER PRIMARY KEY, dir INTEGER, name TEXT, key TEXT, kind INTEGER, "
    "size INTEGER, mtime INTEGER, day INTEGER, captured TEXT, subsec TEXT, model TEXT)";
// The indexes of layouts 2 to 5.
const char* const compactIndexes[] = {
    "CREATE INDEX f_dir ON files(dir)",
    "CREATE INDEX f_key ON files(key)",
    "CREATE INDEX f_day ON files(day) WHERE kind < 3 AND captured IS NULL",
    "CREATE INDEX f_mtime ON files(mtime) WHERE kind < 3 AND captured IS NULL",
    "CREATE INDEX f_cap ON files(captured) WHERE kind < 3 AND captured > 0",
};
const char* const textIndexes[] = {
    "CREATE INDEX f_dir ON files(dir)",
    "CREATE INDEX f_key ON files(key)",
    "CREATE INDEX f_day ON files(day) WHERE kind < 3",
    "CREATE INDEX f_mtime ON files(mtime) WHERE kind < 3",
    "CREATE INDEX f_cap ON files(captured) WHERE kind < 3 AND captured > ''",
};

// One drive, one folder and files whose capture times are every case a text
// layout held: valid, read without a time, never read, and texts that are no
// valid time (a 30th of February, a fraction in the time), which stay texts.
void fill(Database& db, bool remote, bool raws, bool prints) {
  if (remote) db.run("ALTER TABLE volumes ADD COLUMN remote TEXT DEFAULT ''");
  if (raws) db.run("ALTER TABLE volumes ADD COLUMN raws INTEGER DEFAULT 0");
  db.run("INSERT INTO volumes (id,name,mount,network,startup,scanned) VALUES ('card','Card','/media/card',0,0,99.5)");
  db.run("INSERT INTO dirs VALUES (7,'card','DCIM',1234.5)");
  db.run(
      "INSERT INTO files VALUES "
      "(3,7,'DSCF0001.RAF','DSCF0001',1,100,500,20240102,'2024:01:02 03:04:05','12','X-T3'),"
      "(4,7,'DSCF0002.RAF','DSCF0002',1,100,501,20240102,'','',''),"
      "(5,7,'DSCF0003.RAF','DSCF0003',1,100,502,20240102,NULL,NULL,NULL),"
      "(6,7,'DSCF0004.RAF','DSCF0004',1,100,503,20240102,'2024:02:30 00:00:00','','X-T3'),"
      "(9,7,'DSCF0005.HEIC','DSCF0005',2,100,504,20240102,'2024:01:02 03:04:05.5','','iPhone'),"
      "(12,7,'DSCF0001.JPG','DSCF0001',3,2000000,500,20240102,'2024:01:02 03:04:05','12','X-T3')");
  if (raws) db.run("UPDATE volumes SET raws=4");
  if (prints) {
    db.run("CREATE TABLE prints (file INTEGER PRIMARY KEY, b0 INTEGER, b1 INTEGER, b2 INTEGER, b3 INTEGER)");
    db.run("INSERT INTO prints VALUES (3,1,2,3,4)");
  }
}

// The same files as the compact layout holds them: valid times as seconds,
// "" as 0, models by number, and the texts that are no valid time as texts.
void fillCompact(Database& db, bool raws, bool began) {
  db.run("ALTER TABLE volumes ADD COLUMN remote TEXT DEFAULT ''");
  if (raws) db.run("ALTER TABLE volumes ADD COLUMN raws INTEGER DEFAULT 0");
  if (began) db.run("ALTER TABLE dirs ADD COLUMN began REAL DEFAULT 0");
  db.run(IndexLayout::modelsTable);
  db.run("INSERT INTO models VALUES (1,'X-T3'),(2,'iPhone')");
  db.run("INSERT INTO volumes (id,name,mount,network,startup,scanned) VALUES ('card','Card','/media/card',0,0,99.5)");
  db.run("INSERT INTO dirs (id,vol,path,mtime) VALUES (7,'card','DCIM',1234.5)");
  db.run(
      "INSERT INTO files VALUES "
      "(3,7,'DSCF0001.RAF','DSCF0001',1,100,500,20240102,1704164645,'12',1),"
      "(4,7,'DSCF0002.RAF','DSCF0002',1,100,501,20240102,0,'',NULL),"
      "(5,7,'DSCF0003.RAF','DSCF0003',1,100,502,20240102,NULL,NULL,NULL),"
      "(6,7,'DSCF0004.RAF','DSCF0004',1,100,503,20240102,'2024:02:30 00:00:00','',1),"
      "(9,7,'DSCF0005.HEIC','DSCF0005',2,100,504,20240102,'2024:01:02 03:04:05.5','',2),"
      "(12,7,'DSCF0001.JPG','DSCF0001',3,2000000,500,20240102,1704164645,'12',1)");
  if (raws) db.run("UPDATE volumes SET raws=4");
}

struct Older {
  const char* name;
  int version;
  bool remote, raws, prints;
  bool compact = false;  // capture times as seconds (layout 2)
  bool began = false;    // dirs.began, the compact layouts only
  bool sized = false;    // dirs.size (layout 4)
  bool delivered = false;  // the delivered table (layout 5)
};

class OlderLayout : public testing::TestWithParam<Older> {
 protected:
  void write(const std::string& path) {
    const Older& older = GetParam();
    Database db(path);
    db.run(unversionedVolumes);
    db.run(dirsTable);
    if (older.compact) {
      db.run(IndexLayout::filesTable);
      for (const char* index : compactIndexes) db.run(index);
      fillCompact(db, older.raws, older.began);
      if (older.sized) db.run("ALTER TABLE dirs ADD COLUMN size INTEGER");
      if (older.delivered) db.run(IndexLayout::deliveredTable);
    } else {
      db.run(textFiles);
      for (const char* index : textIndexes) db.run(index);
      fill(db, older.remote, older.raws, older.prints);
    }
    db.run("PRAGMA user_version=" + std::to_string(older.version));
  }
};

// What a file of each layout answers, read through the index.
struct Answers {
  std::vector<FileRow> inFolder;  // every file, by id
  std::vector<FileRow> atTime;    // by the valid capture time
  std::vector<FileRow> undated;
  std::vector<FileRow> byKey;  // the raws and HEICs of one key, and the camera's JPEG of it
  std::map<std::string, std::int64_t> raws;
  bool operator==(const Answers&) const = default;
};

Answers answers(PhotoIndex& index) {
  Answers out;
  out.inFolder = index.byIds({3, 4, 5, 6, 9, 12});
  out.atTime = index.byCaptured("2024:01:02 03:04:05", "2024:01:02 03:04:05");
  out.undated = index.undated(7);
  out.byKey = index.byKey("DSCF0001", false);
  for (FileRow& row : index.byKey("DSCF0001", true)) out.byKey.push_back(std::move(row));
  out.raws = index.rawCounts();
  return out;
}

TEST_P(OlderLayout, IsBroughtUpToTodaysLayoutKeepingEveryRowAndAnswer) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  write(path);
  // Read as it is first: the older file answers without being changed.
  Answers before;
  {
    PhotoIndex readOnly(path, true);
    before = answers(readOnly);
    // Its folder as it was listed; what the layout did not yet keep is unknown.
    const auto folders = readOnly.dirs("card");
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders.at("DCIM"), (PhotoIndex::Dir{7, 1234.5, 0, -1}));
  }
  {
    Database db(path);
    EXPECT_EQ(IndexLayout::version(db), GetParam().version);
  }
  ASSERT_EQ(before.inFolder.size(), 6u);
  EXPECT_EQ(before.inFolder[0].captured, "2024:01:02 03:04:05");
  EXPECT_EQ(before.inFolder[0].model, "X-T3");
  EXPECT_EQ(before.inFolder[1].captured, "");
  EXPECT_EQ(before.inFolder[2].captured, std::nullopt);
  EXPECT_EQ(before.inFolder[3].captured, "2024:02:30 00:00:00");
  EXPECT_EQ(before.inFolder[4].captured, "2024:01:02 03:04:05.5");
  ASSERT_EQ(before.atTime.size(), 1u);
  EXPECT_EQ(before.atTime[0].id, 3);
  ASSERT_EQ(before.byKey.size(), 2u);
  EXPECT_EQ(before.byKey[1].id, 12);

  PhotoIndex index(path);
  EXPECT_EQ(answers(index), before);
  const std::string bogus = "2024:02:30 00:00:00";
  ASSERT_EQ(index.byCaptured(bogus, bogus).size(), 1u);  // a text kept as text is found as before

  Database db(path);
  EXPECT_EQ(IndexLayout::version(db), IndexLayout::current);
  EXPECT_EQ(texts(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  // Every column later writes rely on is there, the counts counted.
  for (const auto& [table, column] :
       {std::pair{"volumes", "remote"}, {"volumes", "raws"}, {"dirs", "began"}, {"dirs", "size"}})
    EXPECT_TRUE(IndexLayout::hasColumn(db, table, column)) << table << "." << column;
  EXPECT_EQ(texts(db, "SELECT raws FROM volumes"), std::vector<std::string>{"4"});
  // Valid times are seconds now, and models numbers.
  EXPECT_EQ(texts(db, "SELECT typeof(captured) FROM files WHERE id IN (3,4,6) ORDER BY id"),
            (std::vector<std::string>{"integer", "integer", "text"}));
  EXPECT_EQ(texts(db, "SELECT typeof(model) FROM files WHERE id=3"), std::vector<std::string>{"integer"});
  // Every folder is listed again: none of these files says which raw
  // extensions its folders were listed with.
  EXPECT_EQ(texts(db, "SELECT mtime FROM dirs WHERE id=7"), std::vector<std::string>{"0.0"});
  // The files copy-outs make are remembered from now on; none before.
  const std::vector<FileRow> rows = index.byIds({3, 4});
  EXPECT_TRUE(index.deliveredAmong(rows).empty());
  index.delivered("card", "DCIM", {"DSCF0002.RAF"});
  EXPECT_EQ(index.deliveredAmong(rows), std::set<std::int64_t>{4});
  // The RAF's print goes, to be made again without its thumbnail's bands.
  if (GetParam().prints) {
    EXPECT_TRUE(index.prints().empty());
    EXPECT_EQ(index.unprinted(7).size(), 6u);
  }

  // The schema is the one a new file gets, and opening again changes nothing.
  const std::string schema = "SELECT type||' '||name||' '||ifnull(sql,'') FROM sqlite_master ORDER BY name";
  const std::string fresh = dir / "new.db";
  { PhotoIndex made(fresh); }
  Database made(fresh);
  EXPECT_EQ(texts(db, schema), texts(made, schema));
  { PhotoIndex again(path); }
  EXPECT_EQ(texts(db, schema), texts(made, schema));
  EXPECT_EQ(answers(index), before);
}

INSTANTIATE_TEST_SUITE_P(Index, OlderLayout,
                         testing::Values(Older{"Unversioned", 0, false, false, false},
                                         Older{"UnversionedWithAddresses", 0, true, false, false},
                                         Older{"TextWithoutCounts", 1, true, false, false},
                                         Older{"TextWithoutPrints", 1, true, true, false},
                                         Older{"Text", 1, true, true, true},
                                         Older{"CompactWithoutCountsOrListingStarts", 2, true, false, false, true},
                                         Older{"CompactWithoutListingStarts", 2, true, true, false, true},
                                         Older{"Compact", 2, true, true, false, true, true},
                                         Older{"KeptWithoutFolderSizes", 3, true, true, false, true, true},
                                         Older{"Sized", 4, true, true, false, true, true, true},
                                         Older{"Delivered", 5, true, true, false, true, true, true, true}),
                         [](const testing::TestParamInfo<Older>& info) { return std::string(info.param.name); });

// A step that fails leaves the file as it was: the transaction of the open
// takes every step back.
TEST(IndexLayout, AFailedStepLeavesTheOlderFileAsItWas) {
  test::TempDir dir;
  const std::string path = dir / "index.db";
  {
    Database db(path);
    db.run(unversionedVolumes);
    db.run(dirsTable);
    db.run(textFiles);
    fill(db, true, true, false);
    db.run("PRAGMA user_version=1");
    // A table in the way of the step's own.
    db.run("CREATE TABLE files_text (x)");
  }
  EXPECT_THROW(PhotoIndex index(path), DBError);
  Database db(path);
  EXPECT_EQ(IndexLayout::version(db), 1);
  EXPECT_EQ(texts(db, "SELECT captured FROM files WHERE id=3"), std::vector<std::string>{"2024:01:02 03:04:05"});
}

// What remember stores reads back the same: times as seconds, models by
// number, and a text that is no valid time as it came.
TEST(IndexLayout, StoredTimesReadBackAsTheyWereGiven) {
  test::TempDir dir;
  PhotoIndex index(dir / "index.db");
  Drive card;
  card.id = "card";
  index.saveDrive(card);
  index.save({{"", 1.0, {{"A.RAF", "A", Kind::raw, 1, 1, 0}, {"B.RAF", "B", Kind::raw, 1, 1, 0}}, {}}}, "card");
  const std::int64_t a = index.byKey("A", false).at(0).id, b = index.byKey("B", false).at(0).id;
  for (const char* captured : {"2024:05:06 07:08:09", "", "1970:01:01 00:00:00", "2024:13:01 00:00:00"}) {
    index.remember({{a, Shot{captured, "041", "FUJIFILM", "X-T5", "", ""}}, {b, Shot{captured, "", "", "", "", ""}}});
    const FileRow row = index.byKey("A", false).at(0);
    EXPECT_EQ(row.captured, captured);
    EXPECT_EQ(row.subsec, "041");
    EXPECT_EQ(row.model, "X-T5");
    EXPECT_EQ(index.byKey("B", false).at(0).model, "");
  }
  Database db(dir / "index.db");
  EXPECT_EQ(texts(db, "SELECT count(*) FROM models"), std::vector<std::string>{"1"});
}

// The step to capture times as seconds writes the files table anew, inside
// the open's one transaction: a program killed at any moment of it leaves
// the older layout whole, answering as before, and the next open brings it
// up to date.
TEST(IndexLayout, AnOpenKilledWhileItWritesTheFilesAnewLeavesTheOlderLayoutWhole) {
  test::TempDir dir;
  const std::string older = dir / "older.db";
  constexpr int files = 50000, folders = 250;
  {
    Database db(older);
    db.run(unversionedVolumes);
    db.run(dirsTable);
    db.run(textFiles);
    for (const char* index : textIndexes) db.run(index);
    db.run("ALTER TABLE volumes ADD COLUMN remote TEXT DEFAULT ''");
    db.run("INSERT INTO volumes (id,name,mount,network,startup) VALUES ('card','Card','/media/card',0,0)");
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?)\n"
        "INSERT INTO dirs (id,vol,path,mtime) SELECT i,'card','DCIM/'||i,1000.5 FROM n",
        {folders});
    // Raws whose counters wrap, every other one dated, every tenth of those
    // with a time that is no valid one.
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<?)\n"
        "INSERT INTO files SELECT i, 1+(i-1)/200, printf('DSCF%04d.RAF',i%10000), printf('DSCF%04d',i%10000), 1,\n"
        "  20000000+i, 1700000000+i, 20240102,\n"
        "  CASE WHEN i%20=1 THEN '2024:02:30 00:00:00' WHEN i%2 THEN strftime('%Y:%m:%d %H:%M:%S',1704164645+i,'unixepoch') END,\n"
        "  CASE WHEN i%2 THEN '12' END, CASE WHEN i%2 THEN 'X-T3' END FROM n",
        {files});
    db.run("PRAGMA user_version=1");
  }
  // What the index answers, read as it is: every dated raw, every undated
  // one folder by folder, the raws of one key and the counts.
  struct Answered {
    std::vector<FileRow> rows;
    std::map<std::string, std::int64_t> raws;
    bool operator==(const Answered&) const = default;
  };
  const auto answered = [&](const std::string& path) {
    PhotoIndex index(path, true);
    // A text that is no valid time falls in the range only where times are texts.
    std::map<std::int64_t, FileRow> byId;
    const std::string bogus = "2024:02:30 00:00:00";
    for (auto rows : {index.byCaptured("1970:01:02 00:00:00", "2100:01:01 00:00:00"), index.byCaptured(bogus, bogus)})
      for (FileRow& row : rows) byId.insert_or_assign(row.id, std::move(row));
    for (int folder = 1; folder <= folders; ++folder)
      for (FileRow& row : index.undated(folder)) byId.insert_or_assign(row.id, std::move(row));
    std::vector<FileRow> out;
    for (auto& [id, row] : byId) out.push_back(std::move(row));
    for (FileRow& row : index.byKey("DSCF0042", false)) out.push_back(std::move(row));
    return Answered{out, index.rawCounts()};
  };
  const Answered before = answered(older);
  ASSERT_EQ(before.rows.size(), static_cast<std::size_t>(files + 5));
  ASSERT_EQ(before.raws, (std::map<std::string, std::int64_t>{{"card", files}}));
  const auto copy = [&](const std::string& to) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(to + suffix);
    std::filesystem::copy_file(older, to);
  };

  // How long a whole open takes here, to kill the others at points inside it.
  const std::string timed = dir / "timed.db";
  copy(timed);
  const auto start = std::chrono::steady_clock::now();
  { PhotoIndex index(timed); }
  const auto whole = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answered(timed), before);

  int killedPartWay = 0;
  for (const double part : {0.1, 0.3, 0.5, 0.7}) {
    SCOPED_TRACE(part);
    const std::string path = dir / "killed.db";
    copy(path);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      const char started = 1;
      if (write(ready[1], &started, 1) != 1) _exit(1);
      PhotoIndex index(path);
      _exit(0);
    }
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(whole * part));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    int version = 0;
    {
      Database db(path);
      version = IndexLayout::version(db);
      EXPECT_EQ(texts(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    EXPECT_TRUE(version == 1 || version == IndexLayout::current) << version;
    killedPartWay += version == 1;
    EXPECT_EQ(answered(path), before);
    { PhotoIndex index(path); }
    Database db(path);
    EXPECT_EQ(IndexLayout::version(db), IndexLayout::current);
    EXPECT_EQ(answered(path), before);
  }
  EXPECT_GT(killedPartWay, 0) << "every open had ended before it was killed";
}

}  // namespace
}  // namespace tolvane
