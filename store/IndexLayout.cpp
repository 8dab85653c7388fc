#include "store/IndexLayout.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "capture/Shot.h"
#include "store/KindCodes.h"

namespace tolvane {

// `key` is worked out from the name and `keyed` whenever it is read, and
// only the key index holds it: an integer in `keyed` says where the name
// spells the key (see spelledKey), a text is the key itself.
const char* const IndexLayout::filesTable =
    "CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY, dir INTEGER, name TEXT, "
    "key TEXT AS (CASE WHEN typeof(keyed)='integer' THEN upper(substr(name,(keyed>>8)+1,(keyed>>4)&15))||"
    "substr(name,(keyed>>8)+((keyed>>4)&15)+((keyed>>3)&1)+1,(keyed&7)+4) ELSE keyed END), "
    "kind INTEGER, size INTEGER, mtime INTEGER, day INTEGER, captured, subsec TEXT, model INTEGER, keyed)";
const char* const IndexLayout::modelsTable =
    "CREATE TABLE IF NOT EXISTS models (id INTEGER PRIMARY KEY, name TEXT UNIQUE)";

const char* const IndexLayout::deliveredTable =
    "CREATE TABLE IF NOT EXISTS delivered (vol TEXT, folder TEXT, name TEXT, PRIMARY KEY (vol, folder, name)) "
    "WITHOUT ROWID";

namespace {

// The files table of layouts 2 to 5, which kept each key as its text.
const char* const keyTextFiles =
    "CREATE TABLE files (id INTEGER PRIMARY KEY, dir INTEGER, name TEXT, key TEXT, kind INTEGER, "
    "size INTEGER, mtime INTEGER, day INTEGER, captured, subsec TEXT, model INTEGER)";

// To 1. A file from before versioning is read again in full: every folder
// counts as changed and every drive as never read to the end.
void fromUnversioned(Database& db) {
  db.run("UPDATE dirs SET mtime=0");
  db.run("UPDATE volumes SET scanned=NULL");
}

// To 2. Capture times and models as text become seconds and numbers.
// SQLite's own date functions make the seconds, and only a text they give
// back unchanged (a real day and time in the EXIF form, after the first day
// of 1970: what a header gives as valid) is turned into seconds; any other
// text stays text. The table is written anew, since a column's type cannot
// be changed, and every row keeps its id.
void compactTimes(Database& db) {
  const bool textModels = !db.rows("SELECT 1 FROM pragma_table_info('files') WHERE name='model' AND type='TEXT'", {},
                                   [](const Database::Row&) { return 0; })
                               .empty();
  if (!textModels) return;  // a file made at version 0 or 1 in today's layout
  db.run("INSERT OR IGNORE INTO models (name) SELECT DISTINCT model FROM files WHERE model>''");
  // Its indexes and trigger go with the old table; the open makes them anew.
  db.run("ALTER TABLE files RENAME TO files_text");
  db.run(keyTextFiles);
  db.run(
      "INSERT INTO files (id,dir,name,key,kind,size,mtime,day,captured,subsec,model)\n"
      "SELECT id,dir,name,key,kind,size,mtime,day,\n"
      "  CASE WHEN captured IS NULL OR typeof(captured)!='text' THEN captured WHEN captured='' THEN 0\n"
      "    WHEN length(captured)=19 AND t>=86400 AND strftime('%Y:%m:%d %H:%M:%S',t,'unixepoch')=captured THEN t\n"
      "    ELSE captured END,\n"
      "  subsec, (SELECT m.id FROM models m WHERE m.name=f.model)\n"
      "FROM (SELECT *, unixepoch(replace(substr(captured,1,10),':','-')||substr(captured,11)) AS t FROM files_text) f\n"
      "ORDER BY id");
  db.run("DROP TABLE files_text");
}

// To 3. The columns that older opens added wherever they were missing, so
// that a file of any version has them the same way a new one gets them: the
// address a share is connected again from, the raws of each drive (counted
// once here from the rows; from then on every write that adds or removes
// raws keeps the count in its transaction), and when the read that last
// listed each folder began (unknown, 0, so every folder is listed again).
void keptColumns(Database& db) {
  if (!IndexLayout::hasColumn(db, "volumes", "remote")) db.run("ALTER TABLE volumes ADD COLUMN remote TEXT DEFAULT ''");
  if (!IndexLayout::hasColumn(db, "volumes", "raws")) {
    db.run("ALTER TABLE volumes ADD COLUMN raws INTEGER DEFAULT 0");
    db.run(
        "UPDATE volumes SET raws=(SELECT count(*) FROM files f JOIN dirs d ON d.id=f.dir "
        "WHERE d.vol=volumes.id AND f.kind=" SQL_KIND_RAW ")");
  }
  if (!IndexLayout::hasColumn(db, "dirs", "began")) db.run("ALTER TABLE dirs ADD COLUMN began REAL DEFAULT 0");
}

// To 4. Each folder's own size when it was last listed, which tells new
// names under an old time where the status-change time says nothing (a
// share); NULL, unknown, so every folder is listed once more.
void folderSizes(Database& db) {
  if (!IndexLayout::hasColumn(db, "dirs", "size")) db.run("ALTER TABLE dirs ADD COLUMN size INTEGER");
}

// To 5. The table of delivered files, empty: what earlier copy-outs made
// is not known, and those copies sort as any other until a copy-out makes
// them again.
void deliveries(Database& db) { db.run(IndexLayout::deliveredTable); }

// To 6. Keys are no longer stored beside the names that spell them: the
// files table is written anew with every row's id, each key that its name
// spells as a few positions in `keyed`, any other as its text. The
// positions are worked out here, row by row, into a table of their own that
// the copy takes them from.
void keysFromNames(Database& db) {
  if (IndexLayout::hasColumn(db, "files", "keyed")) return;  // made in today's layout
  db.run("CREATE TEMP TABLE spelled (id INTEGER PRIMARY KEY, keyed INTEGER)");
  std::vector<std::pair<std::int64_t, std::int64_t>> spelled;
  db.rows("SELECT id,name,key FROM files WHERE key>''", {}, [&](const Database::Row& r) {
    const Val keyed = IndexLayout::spelledKey(r.str(1), r.str(2));
    if (const auto* at = std::get_if<std::int64_t>(&keyed.value())) spelled.emplace_back(r.int64(0), *at);
    return 0;
  });
  constexpr std::size_t perStatement = 32;
  std::string many = "INSERT INTO temp.spelled (id,keyed) VALUES (?,?)";
  for (std::size_t i = 1; i < perStatement; ++i) many += ",(?,?)";
  std::vector<Val> args;
  std::size_t at = 0;
  for (; at + perStatement <= spelled.size(); at += perStatement) {
    args.clear();
    for (std::size_t i = at; i < at + perStatement; ++i) args.insert(args.end(), {spelled[i].first, spelled[i].second});
    db.run(many, args);
  }
  for (; at < spelled.size(); ++at)
    db.run("INSERT INTO temp.spelled (id,keyed) VALUES (?,?)", {spelled[at].first, spelled[at].second});
  // Its indexes and trigger go with the old table; the open makes them anew.
  db.run("ALTER TABLE files RENAME TO files_keys");
  db.run(IndexLayout::filesTable);
  db.run(
      "INSERT INTO files (id,dir,name,keyed,kind,size,mtime,day,captured,subsec,model)\n"
      "SELECT f.id,f.dir,f.name,ifnull(s.keyed,f.key),f.kind,f.size,f.mtime,f.day,f.captured,f.subsec,f.model\n"
      "FROM files_keys f LEFT JOIN temp.spelled s ON s.id=f.id ORDER BY f.id");
  db.run("DROP TABLE files_keys");
  db.run("DROP TABLE temp.spelled");
}

// Each step, by the version it brings a file to, in order, with the fixed
// text that sets that version.
struct Step {
  int to;
  void (*run)(Database&);
  const char* setVersion;
};
constexpr Step steps[] = {{1, fromUnversioned, "PRAGMA user_version=1"},
                          {IndexLayout::compact, compactTimes, "PRAGMA user_version=2"},
                          {IndexLayout::kept, keptColumns, "PRAGMA user_version=3"},
                          {IndexLayout::sized, folderSizes, "PRAGMA user_version=4"},
                          {IndexLayout::delivered, deliveries, "PRAGMA user_version=5"},
                          {IndexLayout::spelled, keysFromNames, "PRAGMA user_version=6"}};

// Every version from 1 to today's has its step, in order, and each step's
// text sets its own version.
constexpr bool numbered() {
  int to = 0;
  for (const Step& step : steps) {
    const char* digit = step.setVersion;
    while (*digit != '=') ++digit;
    if (step.to != ++to || digit[1] - '0' != to || digit[2] != '\0') return false;
  }
  return to == IndexLayout::current;
}
static_assert(numbered());

}  // namespace

int IndexLayout::version(Database& db) {
  const auto version = db.rows("PRAGMA user_version", {}, [](const Database::Row& r) { return r.int64(0); });
  return version.empty() ? 0 : static_cast<int>(version.front());
}

void IndexLayout::stepUp(Database& db, int from) {
  for (const Step& step : steps) {
    if (from >= step.to) continue;
    step.run(db);
    db.run(step.setVersion);
  }
}

bool IndexLayout::hasColumn(Database& db, const char* table, const char* column) {
  return !db.rows("SELECT 1 FROM pragma_table_info(?) WHERE name=?", {Val::text(table), Val::text(column)},
                  [](const Database::Row&) { return 0; })
              .empty();
}

Val IndexLayout::spelledKey(const std::string& name, const std::string& key) {
  // The key's letters, at most 15, and then its 4 to 8 digits.
  std::size_t letters = 0;
  while (letters < key.size() && key[letters] >= 'A' && key[letters] <= 'Z') ++letters;
  const std::size_t digits = key.size() - letters;
  const bool shaped = letters <= 15 && digits >= 4 && digits <= 8 &&
                      std::all_of(key.begin() + letters, key.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!shaped) return key;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const std::string_view wanted(key);
  for (std::size_t at = name.find(wanted.substr(letters)); at != std::string::npos;
       at = name.find(wanted.substr(letters), at + 1)) {
    for (const std::size_t gap : {0, 1}) {
      if (gap > at || letters > at - gap || (gap == 1 && letters == 0)) continue;
      const std::size_t from = at - gap - letters;
      bool same = true;
      for (std::size_t i = 0; i < letters && same; ++i) same = upper(name[from + i]) == key[i];
      // SQLite counts characters, not bytes: the positions hold only where
      // every byte up to the key's end is ASCII.
      same = same && std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(at + digits),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (same)
        return static_cast<std::int64_t>((from << 8) | (letters << 4) | (gap << 3) | (digits - 4));
    }
  }
  return key;
}

Val IndexLayout::storedTime(const std::string& captured) {
  if (captured.empty()) return std::int64_t{0};
  Shot shot;
  shot.captured = captured;
  if (shot.valid()) return *shot.seconds();
  return captured;
}

std::optional<std::string> IndexLayout::capturedAt(const Database::Row& row, int column) {
  if (row.isNull(column)) return std::nullopt;
  if (!row.isInteger(column)) return row.str(column);
  const std::int64_t seconds = row.int64(column);
  return seconds == 0 ? std::string() : Shot::text(seconds);
}

}  // namespace tolvane
