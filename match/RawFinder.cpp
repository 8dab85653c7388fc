#include "match/RawFinder.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/FrameKey.h"
#include "base/ShareCalls.h"
#include "drives/FolderListing.h"
#include "match/FinderSteps.h"

namespace tolvane {

namespace {

// Rows of one key weighed at most, those of the JPEG's days first.
constexpr std::size_t keyRowLimit = 1500;
// Files whose modification time may be the capture time seen through a
// camera clock set to another time zone (FinderSteps::maxClockShift), in
// whole hours, 3 seconds early to 5 seconds late.
constexpr std::int64_t early = 3;
constexpr std::int64_t late = 5;

void addKeys(std::vector<std::string>& keys, std::string_view name) {
  for (std::string& key : FrameKey::parse(FrameKey::split(name).stem).keys)
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
}

void append(std::vector<FileRow>& rows, std::vector<FileRow> more) {
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Only rows on plugged-in local drives.
void keepLocal(std::vector<FileRow>& rows, const DriveMap& drives) {
  std::erase_if(rows, [&](const FileRow& row) {
    const auto drive = drives.find(row.vol);
    return drive == drives.end() || !drive->second.connected || drive->second.network;
  });
}

// The distinct files (by name and size) among the rows that gave no hit.
std::int64_t others(const std::vector<FileRow>& rows, const std::vector<Hit>& hits) {
  std::unordered_set<std::int64_t> hitIds;
  for (const Hit& hit : hits) hitIds.insert(hit.row.id);
  std::unordered_set<std::string> files;
  for (const FileRow& row : rows)
    if (!hitIds.count(row.id)) files.insert(row.name + "|" + std::to_string(row.size));
  return static_cast<std::int64_t>(files.size());
}

// A hit that settles the search without a wider look: likely or sure, and
// not a small DNG, which is never the full raw.
bool strong(const Hit& hit) { return hit.sure >= Sureness::likely && !hit.smallDng; }

// The days on which a raw taken at the JPEG's moment may be filed: its day,
// the day before (a camera clock behind), and the day with month and day of
// the month exchanged when that is a date too.
std::set<std::int64_t> nearDays(std::int64_t day) {
  std::set<std::int64_t> days{day, FinderSteps::dayBefore(day)};
  const std::int64_t month = day / 100 % 100;
  const std::int64_t ofMonth = day % 100;
  if (ofMonth <= 12) days.insert(day / 10000 * 10000 + ofMonth * 100 + month);
  std::erase_if(days, [](std::int64_t d) { return d <= 0; });
  return days;
}

}  // namespace

// What the search knows of the dropped JPEG.
struct RawFinder::Jpeg {
  std::string path;
  Shot shot;                         // empty when the header cannot be read
  std::vector<std::string> keys;     // from the preserved raw name, then from its own name
  std::vector<std::string> ownKeys;  // from its own name
  std::int64_t nameDay = 0;
  std::set<std::int64_t> days;  // of its capture time and its name

  explicit Jpeg(const std::string& at) : path(at), shot(header(at).value_or(Shot())) {
    const std::string name = Path::last(path);
    addKeys(keys, shot.rawName);
    addKeys(keys, name);
    addKeys(ownKeys, name);
    nameDay = FrameKey::day(FrameKey::split(name).stem);
    for (const std::int64_t day : {shot.day(), nameDay})
      if (day > 0) days.insert(day);
  }

  std::optional<Hit> hit(const FileRow& row) const { return FinderSteps::hit(row, shot, nameDay, keys, ownKeys); }
  std::vector<Hit> hits(const std::vector<FileRow>& rows) const {
    std::vector<Hit> found;
    for (const FileRow& row : rows)
      if (std::optional<Hit> one = hit(row)) found.push_back(std::move(*one));
    return found;
  }
};

Answer RawFinder::find(const std::string& jpegPath, const std::vector<Drive>& driveList, bool quick) {
  const DriveMap drives = driveMap(driveList);
  const Jpeg jpeg(jpegPath);

  std::vector<FileRow> rows;
  for (const std::string& key : jpeg.keys) append(rows, index.byKey(key, false));
  if (quick) keepLocal(rows, drives);
  std::stable_partition(rows.begin(), rows.end(), [&](const FileRow& row) { return jpeg.days.count(row.day) > 0; });
  if (rows.size() > keyRowLimit) rows.resize(keyRowLimit);
  rows = date(std::move(rows), drives);
  std::vector<Hit> hits = jpeg.hits(rows);
  const std::int64_t otherCount = others(rows, hits);
  if (quick) return Answer(jpeg.shot, group(hits, drives), otherCount);

  if (jpeg.shot.valid() && std::none_of(hits.begin(), hits.end(), strong)) {
    const std::vector<Hit> renamed = jpeg.hits(byMoment(jpeg.shot, drives));
    hits.insert(hits.end(), renamed.begin(), renamed.end());
  }
  std::vector<Match> matches = group(hits, drives);
  if (std::any_of(matches.begin(), matches.end(), [](const Match& m) { return m.sureness >= Sureness::likely; }))
    return Answer(jpeg.shot, std::move(matches), otherCount);
  return Answer(jpeg.shot, std::move(matches), otherCount, cameraJpeg(jpeg, drives));
}

std::vector<Match> RawFinder::group(const std::vector<Hit>& hits, const DriveMap& drives) {
  std::vector<FileRow> rows;
  rows.reserve(hits.size());
  for (const Hit& hit : hits) rows.push_back(hit.row);
  return FinderSteps::group(hits, drives, index.deliveredAmong(rows));
}

std::vector<Hit> RawFinder::datedForGrouping(std::vector<Hit> hits, const DriveMap& drives) {
  std::unordered_map<std::string, std::vector<std::size_t>> byFile;  // the hits of each file
  for (std::size_t i = 0; i < hits.size(); ++i) byFile[FinderSteps::fileOf(hits[i].row)].push_back(i);
  std::vector<std::size_t> unread;
  for (const auto& file : byFile) {
    const std::vector<std::size_t>& at = file.second;
    const std::int64_t first = hits[at.front()].row.id;
    if (std::all_of(at.begin(), at.end(), [&](std::size_t i) { return hits[i].row.id == first; })) continue;
    for (std::size_t i : at)
      if (!hits[i].row.captured) unread.push_back(i);
  }
  if (unread.empty()) return hits;
  std::sort(unread.begin(), unread.end());
  std::vector<FileRow> rows;
  for (std::size_t i : unread) rows.push_back(hits[i].row);
  rows = date(std::move(rows), drives);
  for (std::size_t k = 0; k < unread.size(); ++k) hits[unread[k]].row = std::move(rows[k]);
  return hits;
}

std::vector<FileRow> RawFinder::byMoment(const Shot& shot, const DriveMap& drives) {
  std::vector<FileRow> rows = index.byCaptured(shot.captured, shot.captured);
  if (!rows.empty()) return rows;
  const auto taken = [&](std::vector<FileRow> found) {
    found = date(std::move(found), drives);
    std::erase_if(found, [&](const FileRow& row) { return row.captured != shot.captured; });
    return found;
  };
  if (const std::optional<std::int64_t> seconds = shot.seconds()) {
    for (std::int64_t t = *seconds + FinderSteps::maxClockShift; t >= *seconds - FinderSteps::maxClockShift; t -= 3600)
      append(rows, index.byMtime(t - early, t + late));
    rows = taken(std::move(rows));
    if (!rows.empty()) return rows;
  }
  for (const std::int64_t day : nearDays(shot.day())) append(rows, index.byDay(day));
  return taken(std::move(rows));
}

std::optional<Match> RawFinder::cameraJpeg(const Jpeg& jpeg, const DriveMap& drives) {
  std::optional<FolderListing::Info> dropped;
  try {
    dropped = ShareCalls::run(jpeg.path, [path = jpeg.path] { return FolderListing::info(path); });
  } catch (const ShareCalls::Abandoned&) {
  }
  std::vector<Hit> candidates;
  for (const std::string& key : jpeg.keys) {
    for (const FileRow& row : date(index.byKey(key, true), drives)) {
      std::optional<Hit> found = jpeg.hit(row);
      if (!found || found->sure != Sureness::sure) continue;
      // Only a connected drive gives a path.
      const std::optional<std::string> full = path(row, drives);
      if (!full || *full == jpeg.path) continue;
      if (dropped ? row.size <= dropped->size : row.size <= 0) continue;
      const std::optional<Shot> own = header(*full);
      if (!own || FinderSteps::edited(own->software)) continue;
      candidates.push_back(std::move(*found));
    }
  }
  const std::vector<Match> grouped = group(candidates, drives);
  if (grouped.empty()) return std::nullopt;
  // The largest, the first in match order among equals.
  return *std::max_element(grouped.begin(), grouped.end(),
                           [](const Match& a, const Match& b) { return a.size < b.size; });
}

}  // namespace tolvane
