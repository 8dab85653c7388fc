#include "store/IndexLayout.h"

#include "capture/Shot.h"
#include "store/KindCodes.h"

namespace tolvane {

const char* const IndexLayout::filesTable =
    "CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY, dir INTEGER, name TEXT, key TEXT, kind INTEGER, "
    "size INTEGER, mtime INTEGER, day INTEGER, captured, subsec TEXT, model INTEGER)";
const char* const IndexLayout::modelsTable =
    "CREATE TABLE IF NOT EXISTS models (id INTEGER PRIMARY KEY, name TEXT UNIQUE)";

const char* const IndexLayout::folderIndex = "CREATE INDEX IF NOT EXISTS f_dir ON files(dir)";

const char* const IndexLayout::deliveredTable =
    "CREATE TABLE IF NOT EXISTS delivered (vol TEXT, folder TEXT, name TEXT, PRIMARY KEY (vol, folder, name)) "
    "WITHOUT ROWID";

namespace {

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
  db.run(IndexLayout::filesTable);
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

// To 6. Prints made from a small picture of another shape than the photo's
// go, so that the printing pass makes them again: earlier builds printed the
// black bands a camera draws above and below such a thumbnail (a CR2's, an
// ARW's, a camera JPEG's 160 x 120 Exif one...), which put the print as far
// from the photo's own as another picture's. Only a NEF's and a DNG's prints
// came from pictures of the photo's shape. Files read without a print go
// too, as RW2s and ORFs were, since their pictures are found now. A print of
// a file on a drive that is not connected is made again once it is.
void printsMadeAgain(Database& db) {
  if (!IndexLayout::hasColumn(db, "prints", "file")) return;  // a file from before prints
  db.run(
      "DELETE FROM prints WHERE file IN (SELECT id FROM files "
      "WHERE name NOT LIKE '%.nef' AND name NOT LIKE '%.nrw' AND name NOT LIKE '%.dng')");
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
                          {IndexLayout::reprinted, printsMadeAgain, "PRAGMA user_version=6"}};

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
