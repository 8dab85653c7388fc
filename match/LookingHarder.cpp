#include <algorithm>
#include <chrono>
#include <limits>
#include <span>
#include <utility>

#include "base/ShareCalls.h"
#include "match/PictureFinder.h"
#include "match/RawFinder.h"

namespace tolvane {

namespace {

// Folders whose ends are read in one step of the sorting pass.
constexpr std::size_t chunkSize = 48;
// How far outside a folder's first and last capture times a target may lie
// and still make the folder likely.
constexpr std::int64_t margin = 86400;

// A folder still holding undated files, how many raws and HEICs it holds,
// and whether it lies on a network share.
struct Folder {
  std::int64_t dir = 0;
  std::int64_t count = 0;
  bool share = false;
};

// How many files of a network share are read at once, and how many of its
// next folders' files are read together (a few times that, so the readers
// stay busy; it also bounds what is read past the folder that completes the
// answers). Each read there waits round trips, so one folder at a time
// leaves the connection idle; but a server that answers one call at a time
// (GVfs's FUSE folder on a slow network) makes each of many calls wait for
// all the others, and a call that waits the time a share is given up after
// takes the share for hung. So a read whose calls waited a quarter of that
// halves the number, and any other doubles it, up to
// RawFinder::shareReadsAtOnce; it starts at half of that, before any call
// has been timed.
class ShareLoad {
 public:
  std::size_t atOnce() const { return reads; }
  std::int64_t together() const { return static_cast<std::int64_t>(3 * reads); }

  // `files` were read, `atOnce()` at a time, in `time`.
  void took(std::chrono::steady_clock::duration time, std::size_t files) {
    if (files == 0) return;
    const auto eachWaited = time * static_cast<std::int64_t>(std::min(files, reads)) / static_cast<std::int64_t>(files);
    reads = eachWaited > ShareCalls::deadline() / 4 ? std::max<std::size_t>(1, reads / 2)
                                                     : std::min(RawFinder::shareReadsAtOnce, reads * 2);
  }

 private:
  std::size_t reads = RawFinder::shareReadsAtOnce / 2;
};

// Whether some target time lies within a day of the span of capture times
// of these rows; false when none of them has a readable capture time.
bool near(std::span<const FileRow> ends, const std::vector<std::int64_t>& targets) {
  std::optional<std::int64_t> lo, hi;
  for (const FileRow& row : ends) {
    const std::optional<std::int64_t> at = row.captured ? Shot::seconds(*row.captured) : std::nullopt;
    if (!at) continue;
    lo = std::min(lo.value_or(*at), *at);
    hi = std::max(hi.value_or(*at), *at);
  }
  if (!lo) return false;
  // A stored capture text may hold any numbers, so the margin stops at the
  // ends of the integer range instead of running past them.
  std::int64_t from, to;
  if (__builtin_sub_overflow(*lo, margin, &from)) from = std::numeric_limits<std::int64_t>::min();
  if (__builtin_add_overflow(*hi, margin, &to)) to = std::numeric_limits<std::int64_t>::max();
  return std::any_of(targets.begin(), targets.end(), [&](std::int64_t t) { return from <= t && t <= to; });
}

}  // namespace

void RawFinder::lookHarder(const std::vector<std::string>& captured, const std::vector<Drive>& drives,
                           const Cancelled& cancelled, const Progress& progress) {
  const DriveMap map = driveMap(drives);
  std::vector<std::int64_t> targets;
  for (const std::string& text : captured)
    if (const std::optional<std::int64_t> at = Shot::seconds(text)) targets.push_back(*at);
  if (targets.empty()) return;

  // Every JPEG has a raw or HEIC in the index taken at exactly its moment.
  const auto found = [&] {
    return std::all_of(captured.begin(), captured.end(),
                       [&](const std::string& text) { return !index.byCaptured(text, text).empty(); });
  };

  // The files are being read anyway: their pictures' prints come along.
  PictureFinder pictures(index);

  // Sorting pass: the first and last file of each folder tell whether it is
  // likely to hold the raws looked for.
  std::vector<Folder> likely, other;
  std::int64_t total = 0;
  ShareLoad load;
  for (const Drive& drive : drives) {
    if (!drive.connected || drive.skip) continue;
    const std::vector<PhotoIndex::FolderEnds> folders = index.folderEnds(drive.id);
    for (const PhotoIndex::FolderEnds& folder : folders) total += folder.count;
    for (std::size_t start = 0; start < folders.size(); start += chunkSize) {
      if (cancelled()) return;
      const std::size_t end = std::min(folders.size(), start + chunkSize);
      std::vector<FileRow> ends;
      for (std::size_t i = start; i < end; ++i) ends.insert(ends.end(), folders[i].ends.begin(), folders[i].ends.end());
      std::vector<FileRow> undatedEnds = ends;
      std::erase_if(undatedEnds, [](const FileRow& row) { return row.captured.has_value(); });
      // `date` keeps the order, so each folder's ends stay together.
      const auto began = std::chrono::steady_clock::now();
      const std::size_t reading = undatedEnds.size();
      ends = pictures.dateAndPrint(*this, std::move(ends), index.withoutPrint(std::move(undatedEnds)), map, cancelled,
                                   load.atOnce());
      if (drive.network) load.took(std::chrono::steady_clock::now() - began, reading);
      std::span<const FileRow> rest(ends);
      for (std::size_t i = start; i < end; ++i) {
        const std::size_t n = folders[i].ends.size();
        (near(rest.first(n), targets) ? likely : other).push_back({folders[i].dir, folders[i].count, drive.network});
        rest = rest.subspan(n);
      }
      progress(0, total);
    }
  }
  if (found()) return;

  // Reading pass: likely folders first, until every JPEG has its raw. The
  // next folders on a share are read together, and what they gave is kept
  // folder by folder in this order, checking after each: the pass stops
  // where reading them one at a time would, and keeps nothing past it.
  std::vector<Folder> order = std::move(likely);
  order.insert(order.end(), other.begin(), other.end());
  std::int64_t done = 0;
  for (std::size_t next = 0; next < order.size();) {
    if (cancelled()) return;
    std::vector<std::pair<const Folder*, std::vector<FileRow>>> folders;
    std::int64_t files = 0;
    do {
      const Folder& folder = order[next++];
      folders.emplace_back(&folder, index.undated(folder.dir));
      files += folder.count;
    } while (folders.front().first->share && next < order.size() && order[next].share &&
             files + order[next].count <= load.together());

    const auto start = std::chrono::steady_clock::now();
    std::vector<FileRow> rows;
    for (const auto& [folder, undated] : folders) rows.insert(rows.end(), undated.begin(), undated.end());
    std::optional<PictureFinder::Unstored> read;
    if (folders.size() == 1) {
      pictures.dateAndPrint(*this, rows, index.withoutPrint(rows), map, cancelled, load.atOnce());
    } else {
      read = pictures.readAhead(*this, rows, index.withoutPrint(rows), map, cancelled, load.atOnce());
    }
    if (folders.front().first->share) load.took(std::chrono::steady_clock::now() - start, rows.size());
    for (const auto& [folder, undated] : folders) {
      // A stop keeps the folders before it, as it would between reads.
      if (folder != folders.front().first && cancelled()) return;
      if (read) pictures.keep(*read, undated);
      done += folder->count;
      progress(done, total);
      if (found()) return;
    }
  }
}

}  // namespace tolvane
