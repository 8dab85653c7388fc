// The files that copy-outs made, remembered by where they were put.
#include "store/PhotoIndex.h"

namespace tolvane {

void PhotoIndex::delivered(const std::string& vol, const std::string& folder, const std::vector<std::string>& names) {
  db.transaction([&] {
    for (const std::string& name : names)
      db.run("INSERT OR IGNORE INTO delivered (vol,folder,name) VALUES (?,?,?)",
             {Val::text(vol), Val::text(folder), Val::text(name)});
  });
}

std::set<std::int64_t> PhotoIndex::deliveredAmong(const std::vector<FileRow>& rows) {
  std::set<std::int64_t> out;
  if (!deliveries || rows.empty()) return out;
  // One statement per row: an answer has a few dozen rows at most, each
  // found by the table's key.
  for (const FileRow& row : rows)
    if (!db.rows("SELECT 1 FROM delivered WHERE vol=? AND folder=? AND name=?",
                 {Val::text(row.vol), Val::text(row.dir), Val::text(row.name)}, [](const Database::Row&) { return 0; })
             .empty())
      out.insert(row.id);
  return out;
}

}  // namespace tolvane
