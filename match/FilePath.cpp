#include "match/RawFinder.h"

namespace tolvane {

std::optional<std::string> RawFinder::path(const FileRow& row, const DriveMap& drives) {
  const auto drive = drives.find(row.vol);
  if (drive == drives.end() || !drive->second.connected) return std::nullopt;
  const std::string& mount = drive->second.mount;
  return (mount == "/" ? std::string() : mount) + "/" + row.relative();
}

}  // namespace tolvane
