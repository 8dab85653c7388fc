#pragma once

#include <string>

namespace tolvane::test {

// Every text of SQL that tests outside the store run against the index to
// look at what it holds or to make it fail, so that a change of the schema
// changes this file and the store's own tests only. The queries are for
// test::query and Commits::after, which give rows as "a|b" lines; the
// statements are for Database::run.
namespace IndexSql {

// A text as an SQL string literal, quotes doubled.
inline std::string literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Drives.
inline const std::string drives = "SELECT * FROM volumes";
inline const std::string driveRecords = "SELECT id,name,mount,network,startup,skip,unread,remote FROM volumes";
inline const std::string driveScanned = "SELECT scanned FROM volumes";
inline const std::string startupScanned = "SELECT scanned FROM volumes WHERE startup=1";
// With the time as ?1 and the drive id as ?2.
inline const std::string setDriveScanned = "UPDATE volumes SET scanned=? WHERE id=?";

// Folders.
inline const std::string folders = "SELECT id,vol,path,mtime FROM dirs ORDER BY id";
inline const std::string folderPaths = "SELECT path FROM dirs";
inline const std::string folderCount = "SELECT count(*) FROM dirs";
inline const std::string unlistedFolderCount = "SELECT count(*) FROM dirs WHERE mtime=0";
inline const std::string listedFolderCount = "SELECT count(*) FROM dirs WHERE mtime>0";
inline const std::string listedFolderTimes = "SELECT path,mtime FROM dirs WHERE mtime>0 ORDER BY path";
// Every folder taken for one listed after every change it will have.
inline const std::string folderListedInTheFuture = "UPDATE dirs SET began=4e9";
inline std::string folderTime(const std::string& path) { return "SELECT mtime FROM dirs WHERE path=" + literal(path); }
inline std::string folderAndTime(const std::string& path) {
  return "SELECT path,mtime FROM dirs WHERE path=" + literal(path);
}
inline std::string foldersUnderWithTimes(const std::string& path) {
  return "SELECT path,mtime FROM dirs WHERE path LIKE " + literal(path + "/%");
}
inline std::string foldersTimedCount(double mtime) {
  return "SELECT count(*) FROM dirs WHERE mtime=" + std::to_string(mtime);
}

// Files.
// A file's capture time as the text a header gives, NULL when unread (the
// index keeps a valid time as its seconds, and "" as 0).
#define TOLVANE_CAPTURE_TEXT                                                                             \
  "CASE WHEN typeof(captured)!='integer' THEN captured WHEN captured=0 THEN '' "                         \
  "ELSE strftime('%Y:%m:%d %H:%M:%S',captured,'unixepoch') END"
inline const std::string files = "SELECT * FROM files ORDER BY id";
inline const std::string fileNames = "SELECT name FROM files";
inline std::string fileNamesOn(const std::string& vol) {
  return "SELECT f.name FROM files f JOIN dirs d ON d.id=f.dir WHERE d.vol=" + literal(vol) + " ORDER BY f.name";
}
inline const std::string fileCount = "SELECT count(*) FROM files";
// folder path|name|key|kind|size|mtime|day of every file.
inline const std::string filesInFolders =
    "SELECT d.path,f.name,f.key,f.kind,f.size,f.mtime,f.day FROM files f JOIN dirs d ON d.id=f.dir";
// name=capture time (NULL when unread) of every file, by name.
inline const std::string capturesByName = "SELECT name||'='||ifnull(" TOLVANE_CAPTURE_TEXT ",'NULL') FROM files ORDER BY name";
inline const std::string datedCount = "SELECT count(*) FROM files WHERE captured IS NOT NULL";
inline const std::string undatedCount = "SELECT count(*) FROM files WHERE captured IS NULL";
inline std::string fileId(const std::string& name) { return "SELECT id FROM files WHERE name=" + literal(name); }
inline std::string fileCountNamed(const std::string& name) {
  return "SELECT count(*) FROM files WHERE name=" + literal(name);
}
// The capture time, NULL when unread.
inline std::string captured(const std::string& name) {
  return "SELECT ifnull(" TOLVANE_CAPTURE_TEXT ",'NULL') FROM files WHERE name=" + literal(name);
}
// fraction/model.
inline std::string fractionAndModel(const std::string& name) {
  return "SELECT subsec||'/'||ifnull((SELECT m.name FROM models m WHERE m.id=files.model),'') FROM files WHERE name=" +
         literal(name);
}

// What a program from before the raw extensions were recorded left: no
// record of the extensions its folders were listed with.
inline const std::string forgetListedExtensions = "DROP TABLE listed";

// The file as a whole: "ok" when sound, and the names of the indexes of files.
inline const std::string integrityCheck = "PRAGMA integrity_check";
inline const std::string fileIndexes = "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='files'";

// Failures: triggers that make the index refuse, with "disk says no".
inline std::string refuseSavingFile(const std::string& name) {
  return "CREATE TRIGGER refuse BEFORE INSERT ON files WHEN NEW.name=" + literal(name) +
         " BEGIN SELECT RAISE(ABORT,'disk says no'); END";
}
inline const std::string refuseUpdatingFiles =
    "CREATE TRIGGER refuse BEFORE UPDATE ON files BEGIN SELECT RAISE(ABORT,'disk says no'); END";

#undef TOLVANE_CAPTURE_TEXT

}  // namespace IndexSql

}  // namespace tolvane::test
