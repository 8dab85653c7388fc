// The folder and file operations of the index: what the scanner saves and
// reads back, and the lookups of the raw finder.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "store/IndexLayout.h"
#include "store/KindCodes.h"
#include "store/PhotoIndex.h"

namespace tolvane {

namespace {

// The lookups that return every row they find read only file rows, and
// take each row's drive and folder from `folderNames`; those with a cap on
// their rows (and every lookup, as a last resort) join each row with its
// folder and drive, so that the cap counts only searched drives.
#define MODEL_NAME "(SELECT name FROM models WHERE id=f.model)"
#define FILES_HEAD                                                                       \
  "SELECT f.id,f.name,f.key,f.kind,f.size,f.mtime,f.day,f.captured,f.subsec," MODEL_NAME \
  ",f.dir "                                                                              \
  "FROM files f WHERE "
#define LOOKUP_HEAD                                                                      \
  "SELECT f.id,f.name,f.key,f.kind,f.size,f.mtime,f.day,f.captured,f.subsec," MODEL_NAME \
  ",d.vol,d.path "                                                                       \
  "FROM files f JOIN dirs d ON d.id=f.dir JOIN volumes v ON v.id=d.vol AND v.skip=0 WHERE "
#define LOOKUP(condition) \
  PhotoIndex::Lookup { FILES_HEAD condition, LOOKUP_HEAD condition }

// The columns both heads begin with: everything of the file but where it is.
FileRow fileColumns(const Database::Row& r) {
  FileRow f;
  f.id = r.int64(0);
  f.name = r.str(1);
  f.key = r.str(2);
  f.kind = kindFrom(r.int64(3)).value_or(Kind::raw);
  f.size = r.int64(4);
  f.mtime = r.int64(5);
  f.day = r.int64(6);
  f.captured = IndexLayout::capturedAt(r, 7);
  f.subsec = r.str(8);
  f.model = r.str(9);
  return f;
}

// A row of LOOKUP_HEAD: the file with its drive and folder path.
FileRow fileRow(const Database::Row& r) {
  FileRow f = fileColumns(r);
  f.vol = r.str(10);
  f.dir = r.str(11);
  return f;
}

// The drive and path of one folder, and whether the drive is searched; one
// row even for an id no longer there, so the reader always sees the version.
const std::string folderOf =
    "SELECT d.vol,d.path,ifnull(v.skip=0,0) FROM (SELECT ?1 AS id) q "
    "LEFT JOIN dirs d ON d.id=q.id LEFT JOIN volumes v ON v.id=d.vol";

// Versions of the file seen in one pass; consistent only while all are equal.
struct Versions {
  std::optional<std::uint32_t> first;
  bool moved = false;
  void saw(std::uint32_t version) {
    if (!first) first = version;
    moved = moved || version != *first;
  }
};

// Rows written many to a statement: SQLite's cost is mostly per statement
// run, beside its rows.
constexpr std::size_t rowsPerStatement = 32;

// `head` followed by `rows` groups of `group`, joined by commas, then `tail`.
std::string manyRows(const std::string& head, const std::string& group, std::size_t rows,
                     const std::string& tail = "") {
  std::string sql = head + group;
  for (std::size_t i = 1; i < rows; ++i) sql += "," + group;
  return sql + tail;
}

// The texts of `head` followed by 1 to rowsPerStatement groups of `group`,
// the one for n rows at [n - 1], so that any number of rows goes in as few
// statements as it can.
std::vector<std::string> eachCount(const std::string& head, const std::string& group) {
  std::vector<std::string> texts;
  for (std::size_t n = 1; n <= rowsPerStatement; ++n) texts.push_back(manyRows(head, group, n));
  return texts;
}

// New file rows, written many to a statement: SQLite's cost is mostly per
// statement run, and a first read inserts every row of a drive. Rows go in
// in the order they were added, so they get the ids that inserting them one
// by one would give. Inside a transaction of `db`; the files must outlive
// `flush`.
class FileInserts {
 public:
  explicit FileInserts(Database& db) : db(db) {}

  void add(std::int64_t dir, const PhotoIndex::Listing::File& file) {
    waiting.emplace_back(dir, &file);
    if (waiting.size() == rowsPerStatement) flush();
  }

  // Whether rows of folder `dir` wait, which a read of its rows would miss.
  bool holds(std::int64_t dir) const {
    return std::any_of(waiting.begin(), waiting.end(), [&](const auto& row) { return row.first == dir; });
  }

  // Inserts every row waiting.
  void flush() {
    static const std::vector<std::string> texts = eachCount(head, "(?,?,?,?,?,?,?)");
    args.clear();
    for (const auto& [dir, file] : waiting)
      args.insert(args.end(), {dir, Val::text(file->name), Val::text(file->key), static_cast<int>(file->kind),
                               file->size, file->mtime, file->day});
    if (!waiting.empty()) db.run(texts[waiting.size() - 1], args);
    waiting.clear();
  }

 private:
  static constexpr const char* head = "INSERT INTO files (dir,name,key,kind,size,mtime,day) VALUES ";

  Database& db;
  std::vector<std::pair<std::int64_t, const PhotoIndex::Listing::File*>> waiting;
  std::vector<Val> args;
};

// Sub-folders not yet known, recorded with time 0 (list them at the next
// read) many to a statement, in order, so that each gets the id recording
// them one by one would give.
void recordSubs(Database& db, const std::string& vol, const std::vector<std::string>& subs) {
  static const std::vector<std::string> texts =
      eachCount("INSERT OR IGNORE INTO dirs (vol,path,mtime) VALUES ", "(?,?,0)");
  std::vector<Val> args;
  for (std::size_t at = 0; at < subs.size(); at += rowsPerStatement) {
    const std::size_t count = std::min(rowsPerStatement, subs.size() - at);
    args.clear();
    for (std::size_t i = at; i < at + count; ++i) args.insert(args.end(), {Val::text(vol), Val::text(subs[i])});
    db.run(texts[count - 1], args);
  }
}

// A statement of today's layout as an older file, read as it is, takes it:
// its models and capture times are texts.
std::string inTextLayout(std::string sql) {
  const auto replace = [&](const std::string& from, const std::string& to) {
    for (std::size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + to.size()))
      sql.replace(at, from.size(), to);
  };
  replace(MODEL_NAME, "f.model");
  replace("f.captured>0", "f.captured>''");
  return sql;
}

}  // namespace

const std::string& PhotoIndex::layout(const std::string& sql, std::string& older) const {
  if (!textTimes) return sql;
  older = inTextLayout(sql);
  return older;
}

Val PhotoIndex::time(const std::string& captured) const {
  return textTimes ? Val(captured) : IndexLayout::storedTime(captured);
}

void PhotoIndex::keepTo(std::set<std::string> drives) {
  Held held(keptLock);
  keptTo = std::move(drives);
}

std::vector<FileRow> PhotoIndex::kept(std::vector<FileRow> rows) {
  std::set<std::string> to;
  {
    Held held(keptLock);
    if (keptTo.empty()) return rows;
    to = keptTo;
  }
  std::erase_if(rows, [&](const FileRow& row) { return !to.count(row.vol); });
  return rows;
}

std::vector<FileRow> PhotoIndex::lookup(const std::string& sql, const std::vector<Val>& args) {
  std::string older;
  return kept(db.rows(layout(sql, older), args, fileRow));
}

std::vector<FileRow> PhotoIndex::lookup(const Lookup& sql, const std::vector<Val>& args) {
  std::string olderFiles, olderJoined;
  const Lookup lookup{layout(sql.files, olderFiles), layout(sql.joined, olderJoined)};
  // Another connection may change the file between the statements of one
  // try, which the versions they read show; after a few such tries the
  // joined statement answers in one go.
  for (int tries = 0; tries < 3; ++tries) {
    Versions versions;
    // One statement reads one version, so its first row tells.
    std::vector<FolderNames::Unplaced> rows = db.rows(lookup.files, args, [&](const Database::Row& r) {
      if (!versions.first) versions.saw(db.dataVersion());
      return FolderNames::Unplaced{fileColumns(r), r.int64(10)};
    });
    if (rows.empty()) return {};
    std::vector<std::int64_t> unknown;
    if (auto placed = folderNames.place(*versions.first, rows, unknown)) return kept(std::move(*placed));
    for (const std::int64_t id : unknown) {
      auto folder = db.rows(folderOf, {id}, [&](const Database::Row& r) {
        versions.saw(db.dataVersion());
        return FolderNames::Folder{r.str(0), r.str(1), r.int64(2) != 0};
      });
      if (versions.moved) break;
      folderNames.keep(*versions.first, id, std::move(folder.at(0)));
    }
    if (versions.moved) continue;
    if (auto placed = folderNames.place(*versions.first, rows, unknown)) return kept(std::move(*placed));
  }
  return kept(db.rows(lookup.joined, args, fileRow));
}

std::map<std::string, PhotoIndex::Dir> PhotoIndex::dirs(const std::string& vol) {
  std::map<std::string, Dir> out;
  // An older file opened read-only may not know when a listing began or how
  // big its folder was: both unknown, as they are for a folder never listed.
  const char* const sql = folderSizes ? "SELECT path,id,mtime,began,size FROM dirs WHERE vol=?"
                          : listingStarts ? "SELECT path,id,mtime,began,NULL FROM dirs WHERE vol=?"
                                          : "SELECT path,id,mtime,0,NULL FROM dirs WHERE vol=?";
  for (auto& [path, dir] : db.rows(sql, {vol}, [](const Database::Row& r) {
         return std::pair(r.str(0), Dir{r.int64(1), r.dbl(2), r.dbl(3), r.isNull(4) ? -1 : r.int64(4)});
       }))
    out.emplace(std::move(path), dir);
  return out;
}

void PhotoIndex::save(const std::vector<Listing>& listings, const std::string& vol) {
  struct Known {
    std::int64_t id, size, mtime, kind;
  };
  // Held for the whole save, so that a first fill neither begins nor ends in
  // the middle of it.
  Held fill(fillLock);
  FoldersUnindexed* const unindexed = foldersUnindexed ? &*foldersUnindexed : nullptr;
  bool indexedAgain = false;
  db.transaction([&] {
    std::int64_t raws = 0;  // raws added less raws removed, for the drive's count
    FileInserts inserts(db);
    // Without the folder index, a folder's rows are read only where this
    // connection gave it some in the fill: the index was empty when the fill
    // began, and no other connection has written since, so no other rows
    // can be there. Once one has, the folder index is built here, and the
    // rest of the fill keeps it up to date.
    bool trusted = false;
    if (unindexed) {
      trusted = othersVersion() == unindexed->version;
      if (!trusted) db.run(IndexLayout::folderIndex);
      indexedAgain = !trusted;
    }
    // Otherwise a new folder's rows need no reading (on a first read no
    // folder's do): its id is above every folder id and every row's folder
    // there was when the transaction began, which holds the file's one write
    // lock, so the only rows it can hold are those the transaction gave it.
    const std::int64_t madeBefore =
        trusted ? 0
                : db.rows("SELECT max(ifnull((SELECT max(id) FROM dirs),0), ifnull((SELECT max(dir) FROM files),0))",
                          {}, [](const Database::Row& r) { return r.int64(0); })
                      .at(0);
    std::unordered_set<std::int64_t> givenHere;
    // New folders given rows so far.
    std::unordered_set<std::int64_t>& given = trusted ? unindexed->given : givenHere;
    for (const Listing& listing : listings) {
      const auto ids = db.rows(
          "INSERT INTO dirs (vol,path,mtime,began,size) VALUES (?,?,?,?,?) ON CONFLICT(vol,path) DO UPDATE SET "
          "mtime=excluded.mtime, began=excluded.began, size=excluded.size RETURNING id",
          {Val::text(vol), Val::text(listing.path), listing.mtime, listing.began,
           listing.size < 0 ? Val(nullptr) : Val(listing.size)},
          [](const Database::Row& r) { return r.int64(0); });
      recordSubs(db, vol, listing.subs);
      if (ids.empty()) continue;
      const std::int64_t dir = ids.front();

      std::unordered_map<std::string, Known> held;
      if (dir <= madeBefore || given.count(dir)) {
        // A folder listed twice in one batch finds the rows its first listing stored.
        if (inserts.holds(dir)) inserts.flush();
        db.rows("SELECT name,id,size,mtime,kind FROM files WHERE dir=?", {dir}, [&](const Database::Row& r) {
          held.emplace(r.str(0), Known{r.int64(1), r.int64(2), r.int64(3), r.int64(4)});
          return 0;
        });
      }
      if (dir > madeBefore && !listing.files.empty()) given.insert(dir);
      const auto remove = [&](const Known& known) {
        inserts.flush();  // rows keep the order of what was done to them
        db.run("DELETE FROM files WHERE id=?", {known.id});
        raws -= known.kind == static_cast<int>(Kind::raw);
      };

      for (const Listing::File& file : listing.files) {
        if (auto found = held.find(file.name); found != held.end()) {
          const Known known = found->second;
          held.erase(found);
          // An unchanged file keeps its row and whatever was read from it.
          if (known.size == file.size && known.mtime == file.mtime) continue;
          remove(known);
        }
        inserts.add(dir, file);
        raws += file.kind == Kind::raw;
      }
      for (const auto& [name, gone] : held) remove(gone);
    }
    inserts.flush();
    if (raws != 0) db.run("UPDATE volumes SET raws=raws+? WHERE id=?", {raws, vol});
  });
  if (indexedAgain) foldersUnindexed.reset();
}

void PhotoIndex::removeDirs(const std::vector<std::int64_t>& ids) {
  db.transaction([&] {
    for (std::int64_t id : ids) {
      db.run("UPDATE volumes SET raws=raws-(SELECT count(*) FROM files WHERE dir=?1 AND kind=" SQL_KIND_RAW
             ") "
             "WHERE id=(SELECT vol FROM dirs WHERE id=?1)",
             {id});
      db.run("DELETE FROM files WHERE dir=?", {id});
      db.run("DELETE FROM dirs WHERE id=?", {id});
    }
  });
}

std::vector<FileRow> PhotoIndex::byKey(const std::string& key, bool jpeg) {
  static const Lookup raws = LOOKUP("f.key=? AND f.kind<" SQL_KIND_JPEG);
  static const Lookup jpegs = LOOKUP("f.key=? AND f.kind=" SQL_KIND_JPEG);
  return lookup(jpeg ? jpegs : raws, {key});
}

std::map<std::string, std::vector<std::string>> PhotoIndex::keysEndingIn(const std::set<std::string>& counters) {
  std::map<std::string, std::vector<std::string>> out;
  std::set<std::size_t> lengths;
  for (const std::string& counter : counters) lengths.insert(counter.size());
  if (counters.empty()) return out;
  // Keys are letters and then digits; the key index gives each once, in order.
  db.rows("SELECT DISTINCT key FROM files WHERE key>''", {}, [&](const Database::Row& r) {
    const std::string key = r.str(0);
    const std::size_t first = key.find_first_of("0123456789");
    if (first == std::string::npos) return false;
    for (const std::size_t length : lengths) {
      if (length > key.size() - first) break;
      const auto counter = counters.find(key.substr(key.size() - length));
      if (counter != counters.end()) out[*counter].push_back(key);
    }
    return false;  // nothing kept per row
  });
  return out;
}

std::vector<FileRow> PhotoIndex::byCaptured(const std::string& lowest, const std::string& highest) {
  static const Lookup sql = LOOKUP("f.kind<" SQL_KIND_JPEG " AND f.captured>0 AND f.captured BETWEEN ? AND ?");
  return lookup(sql, {time(lowest), time(highest)});
}

std::vector<FileRow> PhotoIndex::byDay(std::int64_t day) {
  static const std::string sql =
      LOOKUP_HEAD "f.kind<" SQL_KIND_JPEG " AND f.captured IS NULL AND f.day=? ORDER BY f.name LIMIT 6000";
  return lookup(sql, {day});
}

std::vector<FileRow> PhotoIndex::byMtime(std::int64_t lowest, std::int64_t highest) {
  static const std::string sql =
      LOOKUP_HEAD "f.kind<" SQL_KIND_JPEG " AND f.captured IS NULL AND f.mtime BETWEEN ? AND ? LIMIT 500";
  return lookup(sql, {lowest, highest});
}

std::vector<FileRow> PhotoIndex::undated(std::int64_t dir) {
  static const Lookup sql = LOOKUP("f.dir=? AND f.kind<" SQL_KIND_JPEG " AND f.captured IS NULL");
  return lookup(sql, {dir});
}

std::vector<PhotoIndex::FolderEnds> PhotoIndex::folderEnds(const std::string& vol) {
  struct Folder {
    std::int64_t dir;
    std::string first, last;
    std::int64_t count;
  };
  auto folders = db.rows(
      "SELECT f.dir, min(f.name), max(f.name), count(*) FROM files f JOIN dirs d ON d.id=f.dir\n"
      "WHERE d.vol=? AND f.kind<" SQL_KIND_JPEG " GROUP BY f.dir HAVING sum(f.captured IS NULL) > 0",
      {vol}, [](const Database::Row& r) {
        return Folder{r.int64(0), r.str(1), r.str(2), r.int64(3)};
      });
  static const Lookup ends = LOOKUP("f.dir=? AND f.kind<" SQL_KIND_JPEG " AND f.name IN (?,?)");
  std::vector<FolderEnds> out;
  out.reserve(folders.size());
  for (const Folder& folder : folders)
    out.push_back({folder.dir, folder.count, lookup(ends, {folder.dir, folder.first, folder.last})});
  return out;
}

void PhotoIndex::remember(const std::vector<std::pair<std::int64_t, Shot>>& shots) {
  // Files go many to a statement; the rest go one by one. A statement given one
  // file twice may store either, so 32 that hold a file twice go one by one:
  // what was given last stays.
  static const std::string many =
      manyRows("UPDATE files SET captured=v.column2,subsec=v.column3,model=v.column4 FROM (VALUES ", "(?,?,?,?)",
               rowsPerStatement, ") AS v WHERE files.id=v.column1");
  // The number of each camera model the call stores, NULL for none.
  std::unordered_map<std::string, Val> models;
  const auto model = [&](const std::string& name) -> const Val& {
    auto [at, added] = models.try_emplace(name, nullptr);
    if (!added || name.empty()) return at->second;
    const auto find = [&] {
      return db.rows("SELECT id FROM models WHERE name=?", {Val::text(name)},
                     [](const Database::Row& r) { return r.int64(0); });
    };
    std::vector<std::int64_t> id = find();
    if (id.empty()) id = {db.run("INSERT INTO models (name) VALUES (?)", {Val::text(name)})};
    at->second = id.front();
    return at->second;
  };
  const auto one = [&](std::size_t i) {
    const auto& [id, shot] = shots[i];
    db.run("UPDATE files SET captured=?,subsec=?,model=? WHERE id=?",
           {IndexLayout::storedTime(shot.captured), Val::text(shot.subsec), model(shot.model), id});
  };
  const auto distinct = [&](std::size_t from) {
    std::array<std::int64_t, rowsPerStatement> ids;
    for (std::size_t i = 0; i < rowsPerStatement; ++i) ids[i] = shots[from + i].first;
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
  };
  db.transaction([&] {
    std::vector<Val> args;
    args.reserve(4 * rowsPerStatement);
    std::size_t at = 0;
    for (; at + rowsPerStatement <= shots.size(); at += rowsPerStatement) {
      if (!distinct(at)) {
        for (std::size_t i = at; i < at + rowsPerStatement; ++i) one(i);
        continue;
      }
      args.clear();
      for (std::size_t i = at; i < at + rowsPerStatement; ++i) {
        const auto& [id, shot] = shots[i];
        args.insert(args.end(),
                    {id, IndexLayout::storedTime(shot.captured), Val::text(shot.subsec), model(shot.model)});
      }
      db.run(many, args);
    }
    for (; at < shots.size(); ++at) one(at);
  });
}

std::vector<FileRow> PhotoIndex::unprinted(std::int64_t dir) {
  static const Lookup sql = LOOKUP("f.dir=? AND NOT EXISTS (SELECT 1 FROM prints p WHERE p.file=f.id)");
  return lookup(sql, {dir});
}

std::vector<FileRow> PhotoIndex::byIds(const std::vector<std::int64_t>& ids) {
  static const Lookup sql = LOOKUP("f.id=?");
  std::vector<FileRow> out;
  for (std::int64_t id : ids)
    for (FileRow& row : lookup(sql, {id})) out.push_back(std::move(row));
  return out;
}

#undef LOOKUP
#undef LOOKUP_HEAD
#undef FILES_HEAD
#undef MODEL_NAME

}  // namespace tolvane
