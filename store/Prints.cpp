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
  // The array in memory takes them once they are stored: an array read in
  // the meantime holds them already, and one read again later too.
  Held held(printsLock);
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
  if (!printArray) return;
  for (const auto& [file, bits] : prints)
    if (bits) printArray->push_back({file, *bits});
}

namespace {

PhotoIndex::StoredPrint storedPrint(const Database::Row& r) {
  PhotoIndex::StoredPrint print{r.int64(0), {}};
  for (int i = 0; i < 4; ++i) print.bits[i] = static_cast<std::uint64_t>(r.int64(i + 1));
  return print;
}

}  // namespace

void PhotoIndex::eachPrint(const std::function<void(const std::vector<StoredPrint>&)>& read) {
  Held held(printsLock);
  const std::int64_t version = othersVersion();
  if (!printArray || version != printsRead) {
    printArray.reset();  // no two arrays at once
    printArray = prints();
    printArray->shrink_to_fit();
    printsRead = version;
  }
  read(*printArray);
}

std::vector<PhotoIndex::StoredPrint> PhotoIndex::printsOf(const std::vector<std::int64_t>& files) {
  std::vector<StoredPrint> out;
  for (const std::int64_t file : files)
    for (StoredPrint& print :
         db.rows("SELECT file,b0,b1,b2,b3 FROM prints WHERE file=? AND b0 IS NOT NULL", {file}, storedPrint))
      out.push_back(print);
  return out;
}

std::vector<PhotoIndex::StoredPrint> PhotoIndex::prints() {
  return db.rows("SELECT file,b0,b1,b2,b3 FROM prints WHERE b0 IS NOT NULL", {}, storedPrint);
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
