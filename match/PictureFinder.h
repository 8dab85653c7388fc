#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "capture/Shot.h"
#include "match/Match.h"
#include "match/RawFinder.h"
#include "prints/CompactPrint.h"
#include "store/Drive.h"
#include "store/FileRow.h"
#include "store/PhotoIndex.h"

namespace tolvane {

// Finds files by how their pictures look, through the compact prints of
// their embedded previews stored in the index: for a picture that carries
// nothing else to go on (no frame number, no capture time, no raw name).
//
// Holds only a reference to the index and no state of its own, so one
// serves any number of threads. `print` and `printMissing` read files on
// connected drives (never those held only in cloud storage) and store what
// they made; a failure to store prints is not an error. `printMissing` and
// `closest` raise the index's DBError when a lookup fails.
class PictureFinder {
 public:
  // Prints this many bits apart or fewer show the same picture for sure
  // enough to stop printing; unrelated pictures lie about 128 apart.
  static constexpr int closeEnough = 24;
  // Files farther than this from a picture are never given as its match.
  static constexpr int farthest = 100;

  // One picture looked for: its print, the day written in its name (0 for
  // none), which makes folders of the weeks before it likelier, and its
  // path, so that the picture itself, when it lies on an indexed drive, is
  // not taken for its own raw.
  struct Wanted {
    CompactPrint print;
    std::int64_t day = 0;
    std::string path;
  };

  explicit PictureFinder(PhotoIndex& index) : index(index) {}

  // Makes and stores the prints of `rows` that are on connected drives, 96
  // files at a time in parallel on the shared worker pool, asking
  // `cancelled` before each batch. Files that cannot be opened now stay
  // without a print; files without a readable preview are stored as read.
  // Returns the prints made, by row id. Blocks until done.
  std::vector<std::pair<std::int64_t, CompactPrint>> print(const std::vector<FileRow>& rows, const DriveMap& drives,
                                                           const RawFinder::Cancelled& cancelled);

  // `finder.date(rows, ...)`, with the prints of `unprinted` (rows among
  // `rows` that were never dated) made from the same opening of each file
  // and stored as `print` stores them; `atOnce` as `date` takes it. Blocks
  // until done.
  std::vector<FileRow> dateAndPrint(RawFinder& finder, std::vector<FileRow> rows, const std::vector<FileRow>& unprinted,
                                    const DriveMap& drives, const RawFinder::Cancelled& cancelled,
                                    std::size_t atOnce = 0);

  // What `readAhead` read and has not stored: capture times and prints
  // (none for a file without a readable preview) by row id.
  struct Unstored {
    std::unordered_map<std::int64_t, Shot> shots;
    std::unordered_map<std::int64_t, std::optional<PhotoIndex::PrintBits>> prints;
  };

  // `dateAndPrint`, storing nothing: for reading ahead of what is known to
  // be wanted, keeping only what turns out to be (`keep`).
  Unstored readAhead(RawFinder& finder, std::vector<FileRow> rows, const std::vector<FileRow>& unprinted,
                     const DriveMap& drives, const RawFinder::Cancelled& cancelled, std::size_t atOnce = 0);

  // Stores what `read` holds of `rows`, as `dateAndPrint` would have; a
  // failure to store is not an error.
  void keep(const Unstored& read, const std::vector<FileRow>& rows);

  // Prints every raw, HEIC and JPEG without a print on the connected drives
  // that are not left out: first the folders whose latest day lies in the
  // 60 days up to a wanted picture's day, then the others, newest first.
  // Stops early once every wanted picture has a stored print closeEnough to
  // it. `progress` (files printed, files to print) and `cancelled` are
  // called on the calling thread; what was stored before a stop stays.
  void printMissing(const std::vector<Wanted>& wanted, const std::vector<Drive>& drives,
                    const RawFinder::Cancelled& cancelled, const RawFinder::Progress& progress);

  // For each print given, in order: the stored files whose prints lie
  // within `farthest` bits, closest first, the closest `count` of them but
  // those on drives left out, as matches of sureness `name` for
  // Reason::looksAlike;
  // copies of one file (same frame key, extension and size) make one match.
  std::vector<std::vector<Match>> closest(const std::vector<CompactPrint>& prints, const std::vector<Drive>& drives,
                                          std::size_t count);

 private:
  class Prints;  // prints being made, and their store
  PhotoIndex& index;
};

}  // namespace tolvane
