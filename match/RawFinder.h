#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "headers/Shot.h"
#include "match/Hit.h"
#include "match/Match.h"
#include "store/Drive.h"
#include "store/FileRow.h"

namespace tolvane {

// Drives by drive id, as a search was given them.
using DriveMap = std::unordered_map<std::string, Drive>;

// Finds the raw files an exported JPEG was made from, among the rows of the
// photo index, and says how sure it is and why.
//
// The functions here are pure: they read their arguments only, touch neither
// the index nor the disk, never fail, and are safe to call from any thread.
// `weigh`, `hit` and `group` are the search's inner steps, public so that they
// can be tested on their own.
class RawFinder {
 public:
  // The row's full path when its drive is in the map and connected: the
  // mount point ("/" counting as empty), "/", the path inside the drive.
  static std::optional<std::string> path(const FileRow& row, const DriveMap& drives);

  // A DNG of under 4,000,000 bytes: an editor's reduced copy, never the
  // full raw.
  static bool small(const FileRow& row);

  // Whether two fractions of a second, as digit texts, are the same fraction:
  // the shorter is padded with "0" on the right (5 and 50 agree, 05 and 5 do
  // not).
  static bool sameFraction(std::string_view a, std::string_view b);

  // The calendar day before a YYYYMMDD day, in the Gregorian calendar; 0
  // for a day of 0 or less.
  static std::int64_t dayBefore(std::int64_t day);

  // Whether a header's software text names an editing application, in any
  // mix of case; false for a camera's own firmware and for an empty text.
  static bool edited(std::string_view software);

  // The verdict on one index row for a JPEG with this shot, the day written
  // in its name (0 for none) and its frame-number keys: nothing when the row
  // is not its raw, otherwise how sure that is and the reason to show.
  static std::optional<Hit> weigh(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                                  const std::vector<std::string>& keys);

  // `weigh`, except that a small DNG is never more than `likely` and its
  // reason says that it is a small DNG.
  static std::optional<Hit> hit(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                                const std::vector<std::string>& keys);

  // Folds hits that are the same file (same key, extension and size) into
  // one match per file with all its copies, reachable copies first, and
  // orders the matches best first. Only the first hit for a row id counts.
  static std::vector<Match> group(const std::vector<Hit>& hits, const DriveMap& drives);

 private:
  // The lowercased name ends in ".dng".
  static bool dng(std::string_view name);
};

}  // namespace tolvane
