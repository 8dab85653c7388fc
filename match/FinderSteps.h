#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capture/Shot.h"
#include "match/Hit.h"
#include "match/Match.h"
#include "match/RawFinder.h"
#include "store/FileRow.h"

// The raw finder's inner steps, for the finder's own files and for the tests
// that check each step on its own; nothing outside match/ calls them. Free
// functions without state that touch neither the index nor the disk; any
// thread.
namespace tolvane::FinderSteps {

// The furthest a camera clock is taken to be off, set to another time zone:
// a whole number of hours up to the largest time zone difference, either
// way. Weighing takes a raw whose time is off by that much for likely, and
// the search looks for files modified that far from the JPEG's moment.
constexpr std::int64_t maxClockShift = 14 * 3600;

// The lowercased name ends in ".dng".
bool dng(std::string_view name);

// A DNG of under 4,000,000 bytes: an editor's reduced copy, never the
// full raw.
bool small(const FileRow& row);

// Whether two fractions of a second, as digit texts, are the same fraction:
// the shorter is padded with "0" on the right (5 and 50 agree, 05 and 5 do
// not).
bool sameFraction(std::string_view a, std::string_view b);

// The calendar day before a YYYYMMDD day, in the Gregorian calendar; 0
// for a day of 0 or less.
std::int64_t dayBefore(std::int64_t day);

// Whether a header's software text names an editing application, in any
// mix of case; false for a camera's own firmware and for an empty text.
bool edited(std::string_view software);

// Whether a raw of this file name's extension comes from another camera
// maker than the one a JPEG's Make text names: false when the Make is empty
// and for extensions any maker may write (DNG, TIFF and every one not tied
// to one maker).
bool otherMaker(std::string_view make, std::string_view fileName);

// The verdict on one index row for a JPEG with this shot, the day written
// in its name (0 for none) and its frame-number keys: nothing when the row
// is not its raw, otherwise how sure that is and why.
std::optional<Hit> weigh(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                         const std::vector<std::string>& keys);

// `weigh`, except that a frame number found only through the raw name the
// JPEG keeps in its metadata (among `keys`, not among `ownKeys`, those of its
// own file name) gives Reason::rawName, that a small DNG is flagged and never
// more than `likely`, and that a `name` hit on a raw of another maker than
// the JPEG's gives Reason::otherMaker.
std::optional<Hit> hit(const FileRow& row, const Shot& shot, std::int64_t nameDay, const std::vector<std::string>& keys,
                       const std::vector<std::string>& ownKeys);
// The same for a JPEG whose own name gave every key.
std::optional<Hit> hit(const FileRow& row, const Shot& shot, std::int64_t nameDay,
                       const std::vector<std::string>& keys);

// What tells the copies of one file from other files, capture times aside:
// its frame key, extension and size, as one text.
std::string fileOf(const FileRow& row);

// Folds hits that are the same file (same key, extension and size, and
// capture times that do not differ) into one match per file with all its
// copies, reachable copies first, and orders the matches best first, those
// of another maker than the JPEG's after the rest of their sureness. Only
// the first hit for a row id counts.
// `delivered`: the ids of rows that are files a copy-out made.
std::vector<Match> group(const std::vector<Hit>& hits, const DriveMap& drives,
                         const std::set<std::int64_t>& delivered = {});

// The folders of a list's shoot: of the candidates of each name of a list,
// the folder, or the folders of one day, that hold the most of its names.
// A folder's day is the day most of its candidates carry (in their names or
// folders, else in their capture times); folders without one stand alone.
// Copies of the shoot elsewhere (a backup whose folders carry no day) that
// hold as many names, as the same files, are part of it; any other folder
// that holds as many leaves no shoot, and neither does a list whose best
// folder holds only one of its names. Folders are (drive id, folder) pairs.
using Folder = std::pair<std::string, std::string>;
std::set<Folder> shoot(const std::vector<std::vector<FileRow>>& candidates);

// The verdict on a name's candidate: likely in the list's shoot, else a
// name match; a small DNG says so.
Hit listed(const FileRow& row, bool inShoot);

// The reading pass of a long search: `read` on each folder of `likely`, then
// of `others` (anything with a `count` of files), with `progress` (files of
// the folders read so far, `total`) after each. Stops when `cancelled` says
// so before a folder or `found` says every picture is found after one.
template <typename Folder, typename Read, typename Found>
void readFolders(const std::vector<Folder>& likely, const std::vector<Folder>& others, std::int64_t total,
                 const RawFinder::Cancelled& cancelled, const RawFinder::Progress& progress, Read&& read,
                 Found&& found) {
  std::int64_t done = 0;
  for (const std::vector<Folder>* list : {&likely, &others}) {
    for (const Folder& folder : *list) {
      if (cancelled()) return;
      read(folder);
      done += folder.count;
      progress(done, total);
      if (found()) return;
    }
  }
}

}  // namespace tolvane::FinderSteps
