// Opening the index, its schema and migration, and the drive records.
#include "store/PhotoIndex.h"

#include <set>

#include "base/Clock.h"
#include "base/FrameKey.h"
#include "store/IndexLayout.h"
#include "store/KindCodes.h"

namespace tolvane {

namespace {

const char* const schema[] = {
    "CREATE TABLE IF NOT EXISTS volumes (id TEXT PRIMARY KEY, name TEXT, mount TEXT, network INTEGER, "
    "startup INTEGER, skip INTEGER DEFAULT 0, scanned REAL, unread INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS dirs (id INTEGER PRIMARY KEY, vol TEXT, path TEXT, mtime REAL, UNIQUE(vol, path))",
    IndexLayout::filesTable,
    IndexLayout::modelsTable,
};

// The capture-time index, which a read never fills.
const char* const captureIndex =
    "CREATE INDEX IF NOT EXISTS f_cap ON files(captured) WHERE kind < " SQL_KIND_JPEG " AND captured > 0";

// The indexes a first fill of an empty index leaves out and builds once at
// its end (FirstFill); an index left without them by a crash in the middle
// gets them back here, on its next open. The folder index is among them: a
// read lists its folders in another order than it met them, and so gave them
// their ids, so each folder's rows went into the middle of that index, which
// cost a first read as much again as inserting the rows. Days and
// modification times are looked up only for files whose capture time was
// never read (a file with a known time is found by that time), so only those
// are in them.
struct LookupIndex {
  const char* name;
  const char* create;
};
const LookupIndex lookupIndexes[] = {
    {"f_dir", IndexLayout::folderIndex},
    {"f_key", "CREATE INDEX IF NOT EXISTS f_key ON files(key)"},
    {"f_day", "CREATE INDEX IF NOT EXISTS f_day ON files(day) WHERE kind < " SQL_KIND_JPEG " AND captured IS NULL"},
    {"f_mtime",
     "CREATE INDEX IF NOT EXISTS f_mtime ON files(mtime) WHERE kind < " SQL_KIND_JPEG " AND captured IS NULL"},
};

void createLookupIndexes(Database& db) {
  for (const LookupIndex& index : lookupIndexes) db.run(index.create);
}

const std::set<std::string> ownTables{"volumes", "dirs", "files"};

// The layout of the file this build makes and brings older files up to
// (IndexLayout); a file at a higher one was made by a newer build, whose
// tables and columns this one may not know.
constexpr std::int64_t layout = IndexLayout::current;

// The raw extensions the folders were last listed with, one text in one row.
// A folder read with other extensions may hold raws the index never saw, and
// one whose time has not changed is never listed again; so when the program's
// extensions differ (an index made before a format was added, or by a program
// that knew others) every folder counts as changed once, and the next read of
// each drive lists it again. Rows of files already indexed are kept as they
// are, with what was read from them.
void listWithTheseExtensions(Database& db) {
  db.run("CREATE TABLE IF NOT EXISTS listed (exts TEXT)");
  std::string exts;
  for (const auto& ext : FrameKey::rawExts()) exts += (exts.empty() ? "" : " ") + ext;
  const auto stored = db.rows("SELECT exts FROM listed", {}, [](const Database::Row& r) { return r.str(0); });
  if (stored.size() == 1 && stored.front() == exts) return;
  db.run("UPDATE dirs SET mtime=0");
  db.run("DELETE FROM listed");
  db.run("INSERT INTO listed (exts) VALUES (?)", {Val::text(exts)});
}

// Refuses, before anything in it is changed, an SQLite file of another
// program: one with tables the index does not know and without all of its
// own. An empty file, or an index with a table added, is taken. An index of a
// newer layout is refused too, unless it is only to be read.
Database::Check notAnotherPrograms(const std::string& path, bool readOnly) {
  return [path, readOnly](Database& db) {
    if (!readOnly) {
      const auto version = db.rows("PRAGMA user_version", {}, [](const Database::Row& r) { return r.int64(0); });
      if (!version.empty() && version.front() > layout)
        throw DBError("The index at " + path + " was made by a newer version of Tolvane", DBError::Cause::newer);
    }
    bool foreign = false;
    std::set<std::string> own;
    for (const std::string& table :
         db.rows("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'", {},
                 [](const Database::Row& r) { return r.str(0); })) {
      if (ownTables.count(table)) own.insert(table);
      else foreign = true;
    }
    if (foreign && own != ownTables)
      throw DBError(path + " is another program's database, not an index; it was left as it is");
  };
}

}  // namespace

PhotoIndex::PhotoIndex(const std::string& path, bool readOnly)
    : db(path, notAnotherPrograms(path, readOnly), readOnly), readOnly_(readOnly) {
  if (readOnly) {
    // Nothing can be made or brought up to date: read the index as it is.
    db.rows("SELECT id FROM volumes LIMIT 1", {}, [](const Database::Row&) { return 0; });
    countsKept = IndexLayout::hasColumn(db, "volumes", "raws");
    textTimes = IndexLayout::version(db) < IndexLayout::compact;
    deliveries = IndexLayout::version(db) >= IndexLayout::delivered;
    listingStarts = IndexLayout::hasColumn(db, "dirs", "began");
    folderSizes = IndexLayout::hasColumn(db, "dirs", "size");
    return;
  }
  // One immediate transaction, so that a second program making the index at
  // the same moment waits for this one and then finds it made.
  db.transaction([&] {
    // The version the file was at, before the tables are made: a new file's
    // tables are made in today's layout, and its steps up change nothing.
    const int version = IndexLayout::version(db);
    for (const char* statement : schema) db.run(statement);

    IndexLayout::stepUp(db, version);

    db.run(captureIndex);
    createLookupIndexes(db);
    createPrints();
    listWithTheseExtensions(db);
  });
}

std::vector<Drive> PhotoIndex::drives() {
  try {
    return db.rows(
        "SELECT id,name,mount,network,startup,skip,scanned,unread,remote FROM volumes "
        "ORDER BY network, name COLLATE NOCASE",
        {}, [](const Database::Row& r) {
          Drive d;
          d.id = r.str(0);
          d.name = r.str(1);
          d.mount = r.str(2);
          d.network = r.int64(3) == 1;
          d.startup = r.int64(4) == 1;
          d.skip = r.int64(5) == 1;
          if (!r.isNull(6)) d.scanned = r.dbl(6);
          d.unread = r.int64(7);
          d.remote = r.str(8);
          return d;
        });
  } catch (const DBError&) {
    return {};
  }
}

std::map<std::string, std::int64_t> PhotoIndex::rawCounts() {
  std::map<std::string, std::int64_t> counts;
  try {
    // Only an older file opened read-only has no counts kept.
    const char* const sql =
        countsKept ? "SELECT id, raws FROM volumes WHERE raws>0"
                   : "SELECT d.vol, count(*) FROM files f JOIN dirs d ON d.id=f.dir WHERE f.kind=" SQL_KIND_RAW
                     " GROUP BY d.vol";
    for (auto& [vol, count] : db.rows(sql, {}, [](const Database::Row& r) { return std::pair(r.str(0), r.int64(1)); }))
      counts[vol] = count;
  } catch (const DBError&) {
    return {};
  }
  return counts;
}

void PhotoIndex::saveDrive(const Drive& d) {
  db.run(
      "INSERT INTO volumes (id,name,mount,network,startup,remote) VALUES (?,?,?,?,?,?)\n"
      "ON CONFLICT(id) DO UPDATE SET name=excluded.name, mount=excluded.mount, network=excluded.network, "
      "startup=excluded.startup,\n"
      "    remote=CASE WHEN excluded.remote>'' THEN excluded.remote ELSE volumes.remote END",
      {d.id, d.name, d.mount, d.network, d.startup, d.remote});
}

void PhotoIndex::setSkip(const std::string& id, bool skip) {
  db.run("UPDATE volumes SET skip=? WHERE id=?", {skip, id});
}

void PhotoIndex::finished(const std::string& id, std::int64_t unread) {
  db.run("UPDATE volumes SET scanned=?, unread=? WHERE id=?", {secondsSince1970(), unread, id});
}

void PhotoIndex::forget(const std::string& id) {
  db.transaction([&] {
    db.run("DELETE FROM files WHERE dir IN (SELECT id FROM dirs WHERE vol=?)", {id});
    db.run("DELETE FROM dirs WHERE vol=?", {id});
    db.run("DELETE FROM delivered WHERE vol=?", {id});
    db.run("DELETE FROM volumes WHERE id=?", {id});
  });
}

std::int64_t PhotoIndex::othersVersion() {
  return db.rows("PRAGMA data_version", {}, [](const Database::Row& r) { return r.int64(0); }).at(0);
}

PhotoIndex::FirstFill::FirstFill(PhotoIndex& index) : index(index) {
  Held held(index.fillLock);
  if (index.filling > 0) {
    joined = true;
    ++index.filling;
    return;
  }
  try {
    Database& db = index.db;
    std::int64_t version = 0;
    db.transaction([&] {
      if (!db.rows("SELECT 1 FROM files LIMIT 1", {}, [](const Database::Row&) { return 0; }).empty()) return;
      for (const LookupIndex& lookup : lookupIndexes) db.run(std::string("DROP INDEX IF EXISTS ") + lookup.name);
      version = index.othersVersion();
      joined = true;
    });
    if (joined) index.foldersUnindexed = FoldersUnindexed{version, {}};
  } catch (const DBError&) {
    joined = false;  // the indexes stay and are kept up to date row by row
  }
  if (!joined) return;
  ++index.filling;
  // The files' rows go in at the end of their trees, and the folders' tree is
  // small, so a lean cache serves the fill as well as the full one; the sorts
  // that build the indexes at the end then spill to a temporary file sooner,
  // and the read's memory stays the same whatever the size of the drive.
  try {
    index.db.pageCache(Database::PageCache::lean);
  } catch (const DBError&) {
    // The full cache stays: the same fill, with more memory.
  }
}

PhotoIndex::FirstFill::~FirstFill() {
  Held held(index.fillLock);
  if (!joined || --index.filling > 0) return;
  // Should the build fail, saves read each folder's rows back as they would
  // with the folder index: slower without it, never wrong.
  index.foldersUnindexed.reset();
  try {
    index.db.transaction([&] { createLookupIndexes(index.db); }, Database::Commit::copiedLater);
  } catch (const DBError&) {
    // Lookups still answer without them, only slower; the next open builds them.
  }
  try {
    index.db.pageCache(Database::PageCache::full);
  } catch (const DBError&) {
    // Lookups stay right with the lean cache, only slower.
  }
}

}  // namespace tolvane
