/*
 * Fills in the drive and path of file rows from a map that is emptied whenever the version
 * changes. If any folder is missing, `place` only reports the ids and leaves the rows intact, so
 * they can be placed once `keep` has supplied those folders.
 */
#include "store/FolderNames.h"

#include <algorithm>

namespace tolvane {

void FolderNames::settle(std::uint32_t version) {
  if (version == held) return;
  folders.clear();
  held = version;
}

std::optional<std::vector<FileRow>> FolderNames::place(std::uint32_t version, std::vector<Unplaced>& rows,
                                                       std::vector<std::int64_t>& unknown) {
  Held guard(lock);
  settle(version);
  unknown.clear();
  std::vector<const Folder*> folder;
  folder.reserve(rows.size());
  for (const Unplaced& r : rows) {
    const auto found = folders.find(r.dir);
    if (found == folders.end()) unknown.push_back(r.dir);
    else folder.push_back(&found->second);
  }
  if (!unknown.empty()) {
    // Rows sharing a folder repeat its id: 7, 3, 7 becomes 3, 7.
    std::sort(unknown.begin(), unknown.end());
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    return std::nullopt;
  }

  std::vector<FileRow> out;
  out.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // No id was unknown, so `folder[i]` belongs to `rows[i]`.
    if (!folder[i]->searched) continue;
    out.push_back(std::move(rows[i].row));
    out.back().vol = folder[i]->vol;
    out.back().dir = folder[i]->path;
  }
  return out;
}

void FolderNames::keep(std::uint32_t version, std::int64_t id, Folder folder) {
  Held guard(lock);
  settle(version);
  folders.insert_or_assign(id, std::move(folder));
}

}  // namespace tolvane
