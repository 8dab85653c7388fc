#include "match/RawFinder.h"
#include "platform/core/FileFlags.h"

namespace tolvane {

DriveMap RawFinder::driveMap(const std::vector<Drive>& drives) {
  DriveMap map;
  for (const Drive& drive : drives) map.emplace(drive.id, drive);
  return map;
}

std::optional<std::string> RawFinder::path(const FileRow& row, const DriveMap& drives) {
  const auto drive = drives.find(row.vol);
  if (drive == drives.end() || !drive->second.connected) return std::nullopt;
  const std::string& mount = drive->second.mount;
  return (mount == "/" ? std::string() : mount) + "/" + row.relative();
}

bool RawFinder::onlyInCloud(const std::string& path) { return FileFlags::onlyInCloud(path); }

std::optional<std::string> RawFinder::readable(const FileRow& row, const DriveMap& drives) {
  std::optional<std::string> full = path(row, drives);
  if (full && onlyInCloud(*full)) return std::nullopt;
  return full;
}

}  // namespace tolvane
