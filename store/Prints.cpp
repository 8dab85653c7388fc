// The compact picture prints of the index's files.
#include "store/PhotoIndex.h"

namespace tolvane {

namespace {

// Older files take the table as it comes; the trigger removes a file's
// print wherever its row is deleted (a changed file gets a new row, and
// row ids may be given again to new files).
const char* const printSchema[] = {
    "CREATE TABLE IF NOT EXISTS prints (file INTEGER PRIMARY KEY, b0 INTEGER, b1 INTEGER, b2 INTEGER, b3 INTEGER)",
    "CREATE TRIGGER IF NOT EXISTS prints_gone AFTER DELETE ON files BEGIN DELETE FROM prints WHERE file=old.id; END",
};

}  // namespace

void PhotoIndex::createPrints() {
  for (const char* statement : printSchema) db.run(statement);
}

void PhotoIndex::savePrints(const std::vector<std::pair<std::int64_t, std::optional<PrintBits>>>& prints) {
  db.transaction([&] {
    for (const auto& [file, bits] : prints) {
      // A file deleted since it was read keeps no print.
      static const std::string sql =
          "INSERT OR REPLACE INTO prints (file,b0,b1,b2,b3) SELECT ?,?,?,?,? WHERE EXISTS (SELECT 1 FROM files WHERE "
          "id=?)";
      if (bits)
        db.run(sql, {file, static_cast<std::int64_t>((*bits)[0]), static_cast<std::int64_t>((*bits)[1]),
                     static_cast<std::int64_t>((*bits)[2]), static_cast<std::int64_t>((*bits)[3]), file});
      else db.run(sql, {file, nullptr, nullptr, nullptr, nullptr, file});
    }
  });
}

std::vector<PhotoIndex::StoredPrint> PhotoIndex::prints() {
  return db.rows("SELECT file,b0,b1,b2,b3 FROM prints WHERE b0 IS NOT NULL", {}, [](const Database::Row& r) {
    StoredPrint print{r.int64(0), {}};
    for (int i = 0; i < 4; ++i) print.bits[i] = static_cast<std::uint64_t>(r.int64(i + 1));
    return print;
  });
}

std::vector<FileRow> PhotoIndex::withoutPrint(std::vector<FileRow> rows) {
  std::erase_if(rows, [&](const FileRow& row) {
    return !db.rows("SELECT 1 FROM prints WHERE file=?", {row.id}, [](const Database::Row&) { return 0; }).empty();
  });
  return rows;
}

std::vector<PhotoIndex::Unprinted> PhotoIndex::unprintedFolders(const std::string& vol) {
  return db.rows(
      "SELECT f.dir, count(*), max(f.day) FROM files f JOIN dirs d ON d.id=f.dir\n"
      "WHERE d.vol=? AND NOT EXISTS (SELECT 1 FROM prints p WHERE p.file=f.id) GROUP BY f.dir",
      {vol}, [](const Database::Row& r) {
        return Unprinted{r.int64(0), r.int64(1), r.int64(2)};
      });
}

}  // namespace tolvane
