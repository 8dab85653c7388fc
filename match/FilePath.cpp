/*
 * Turns a row's drive id and relative path into a full path through a map of drives, and reads a
 * file's header under the share call guard.
 */
#include "base/ShareCalls.h"
#include "capture/PhotoHeader.h"
#include "match/RawFinder.h"
#include "platform/core/FileFlags.h"

namespace tolvane {

DriveMap RawFinder::driveMap(const std::vector<Drive>& drives) {
  DriveMap map;
  // `emplace` keeps the first drive when an id comes twice.
  for (const Drive& drive : drives) map.emplace(drive.id, drive);
  return map;
}

std::optional<std::string> RawFinder::path(const FileRow& row, const DriveMap& drives) {
  return path(row.vol, row.relative(), drives);
}

std::optional<std::string> RawFinder::path(const std::string& drive, const std::string& relative,
                                           const DriveMap& drives) {
  const auto found = drives.find(drive);
  if (found == drives.end() || !found->second.connected) return std::nullopt;
  const std::string& mount = found->second.mount;
  // A mount of "/" is dropped, so "a/b.dng" gives "/a/b.dng", not "//a/b.dng".
  return (mount == "/" ? std::string() : mount) + "/" + relative;
}

bool RawFinder::onlyInCloud(const std::string& path) { return FileFlags::onlyInCloud(path); }

std::optional<Shot> RawFinder::header(const std::string& path) {
  try {
    return ShareCalls::run(path, [path] { return PhotoHeader::read(path); });
  } catch (const ShareCalls::Abandoned&) {
    // An abandoned call becomes an empty result, not an exception.
    return std::nullopt;
  }
}

}  // namespace tolvane
