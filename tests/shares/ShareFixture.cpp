/*
 * Reads one drive's rows straight from the SQLite file with SQL, without going through PhotoIndex.
 * Both queries share one helper that turns each row into text and sorts the rows, the order that
 * comparing two lists depends on.
 */
#include "ShareFixture.h"

#include <sqlite3.h>

#include <algorithm>

namespace tolvane::test {

namespace {

std::vector<std::string> rows(const std::string& index, const char* sql, const std::string& drive) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Read-only, so a missing index is not created: any failure here or in preparing gives an empty
  // list, not an error.
  if (sqlite3_open_v2(index.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, drive.data(), static_cast<int>(drive.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
          const unsigned char* text = sqlite3_column_text(statement, i);
          // NULL and empty text look alike here; a file's row begins like
          // "2024/2024-05-06|DSCF7522.RAF|".
          row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        out.push_back(row);
      }
    }
    // Finalized before the close, which SQLite refuses while a statement is open.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> storedFolders(const std::string& index, const std::string& drive) {
  return rows(index, "SELECT path FROM dirs WHERE vol=?", drive);
}

std::vector<std::string> storedFiles(const std::string& index, const std::string& drive) {
  return rows(index,
              "SELECT d.path,f.name,f.key,f.kind,f.size,f.mtime,f.day FROM files f JOIN dirs d ON d.id=f.dir "
              "WHERE d.vol=?",
              drive);
}

std::string difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> onlyA, onlyB;
  // Repeats count: a row twice in `a` and once in `b` is listed once.
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
  std::string out;
  // At most 20 rows a side are printed; the closing totals count them all.
  for (std::size_t i = 0; i < onlyA.size() && i < 20; ++i) out += "only in the first: " + onlyA[i] + "\n";
  for (std::size_t i = 0; i < onlyB.size() && i < 20; ++i) out += "only in the second: " + onlyB[i] + "\n";
  return out + std::to_string(onlyA.size()) + " and " + std::to_string(onlyB.size()) + " rows differ";
}

}  // namespace tolvane::test
