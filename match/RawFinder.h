#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "capture/Shot.h"
#include "match/Hit.h"
#include "match/Match.h"
#include "match/NameList.h"
#include "platform/Platform.h"
#include "prints/PrintMaker.h"
#include "store/Drive.h"
#include "store/FileRow.h"
#include "store/PhotoIndex.h"

namespace tolvane {

// Drives by drive id, as a search was given them. The list they come from
// must not hold the same id twice.
using DriveMap = std::unordered_map<std::string, Drive>;

// Finds the raw files an exported JPEG was made from, among the rows of the
// photo index, and says how sure it is and why.
//
// A finder holds only a reference to its index and no state of its own, so
// one finder serves any number of threads at once; every index call is
// serialised by the index. `find`, `date` and `lookHarder` read headers of
// files on connected drives and store the capture times they read back into
// the index; they raise the index's DBError when a lookup fails, and return
// nothing partial then. A failure to store read capture times is not an
// error. The static functions are safe from any thread and never fail; all
// but `onlyInCloud` and `header`, which look at a file, touch neither the
// index nor the disk. The search's inner steps are in match/FinderSteps.h.
class RawFinder {
 public:
  // Whether work should stop; asked between steps.
  using Cancelled = std::function<bool()>;
  // How far a long job has come: photographs done and photographs in all.
  using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

  // `shareFiles` reads the headers of the files on the shares it serves,
  // in place of their folder in the file system.
  explicit RawFinder(PhotoIndex& index, std::shared_ptr<const ShareFiles> shareFiles = nullptr)
      : index(index), shareFiles(std::move(shareFiles)) {}

  // The answer for the JPEG at `jpeg`, given every drive the caller knows,
  // connected or not. A `quick` search looks only at plugged-in local drives
  // and never for a renamed raw or the camera's own JPEG. A JPEG whose
  // header cannot be read is searched by its name alone, with an empty shot.
  Answer find(const std::string& jpeg, const std::vector<Drive>& drives, bool quick = false);

  // The answers for the names of a list (match/NameList.h), in its order,
  // given every drive the caller knows. A name's raws and HEICs are those
  // of its frame-number keys, and for a counter alone those of every key
  // that ends with it, whatever the camera put in front. Without a picture or a capture time
  // nothing is sure: the candidates in the list's shoot (FinderSteps::shoot)
  // are likely and come first, the rest are name matches. Reads the capture
  // times grouping needs, as `datedForGrouping` does.
  std::vector<Answer> findList(const std::vector<NameList::Name>& names, const std::vector<Drive>& drives);

  // The rows, in the order given, with the capture time, fraction and model
  // read from the header of each row that was never read, on connected
  // drives, skipping files held only in cloud storage and files whose header
  // cannot be read. Reads in batches of 96 in parallel on the shared worker
  // pool (base/InBatches.h), asks `cancelled` before each batch (returning the
  // rows as they are once the batches begun have ended when it says stop),
  // and stores what was read in the index on a thread of its own while the
  // reading goes on, 960 results or more to a transaction, and the rest at
  // the end. Blocks the calling thread until done, the last store included;
  // a failure to store is ignored.
  //
  // With `printing`, the rows whose ids it holds are printed from the same
  // opening of their files (look harder reads them for both: on a share,
  // one opening and one first page a file instead of two), `made` is
  // called with each print, on the reading threads, as it is made, and
  // `store` on the calling thread after each batch, while the reading of
  // the next ones goes on.
  struct Printing {
    std::unordered_set<std::int64_t> ids;
    std::function<void(std::int64_t id, const PrintMaker::Made& made)> made;
    std::function<void()> store;
  };
  //
  // With `unstored`, nothing is stored: what was read is added to it, by row
  // id, for the caller to `remember` (or not) when it knows what it keeps.
  //
  // Where a row lies on a network share, `atOnce` headers are read at once
  // (each read there waits round trips, not the processor), or
  // `shareReadsAtOnce` when it is 0.
  using Shots = std::vector<std::pair<std::int64_t, Shot>>;
  static constexpr std::size_t shareReadsAtOnce = 32;
  std::vector<FileRow> date(
      std::vector<FileRow> rows, const DriveMap& drives, const Cancelled& cancelled = [] { return false; },
      const Printing* printing = nullptr, Shots* unstored = nullptr, std::size_t atOnce = 0);

  // Reads the capture times of every undated raw and HEIC on the connected
  // drives that are not left out, the folders whose first and last capture
  // times lie within a day of one of `captured` first, until the index holds
  // a raw or HEIC with each of the capture texts in `captured`. Does nothing
  // when none of them reads as a time. `cancelled` and `progress` are called
  // on the calling thread; what was read before a stop stays in the index.
  void lookHarder(const std::vector<std::string>& captured, const std::vector<Drive>& drives,
                  const Cancelled& cancelled, const Progress& progress);

  // The hits, with the capture times read of the rows that grouping would
  // fold with another row of the same file (key, extension and size) while
  // the capture time of either was never read: only then can it tell two
  // photographs that share those apart. Reads as `date` does. A search
  // needs none of this: it weighs rows only once they are dated.
  std::vector<Hit> datedForGrouping(std::vector<Hit> hits, const DriveMap& drives);

  // The hits folded into matches (FinderSteps::group), the files a copy-out
  // made among them told apart (PhotoIndex::deliveredAmong). Raises DBError.
  std::vector<Match> group(const std::vector<Hit>& hits, const DriveMap& drives);

  // The drives by id.
  static DriveMap driveMap(const std::vector<Drive>& drives);

  // The row's full path when its drive is in the map and connected: the
  // mount point ("/" counting as empty), "/", the path inside the drive.
  static std::optional<std::string> path(const FileRow& row, const DriveMap& drives);
  // The same for the file at `relative` on the drive `drive`.
  static std::optional<std::string> path(const std::string& drive, const std::string& relative, const DriveMap& drives);

  // The match as it stands on `drives`, which may differ from those it was
  // found on: each copy's drive name, kind and path from the drive it lies
  // on (a path only while that drive is connected), the copies ordered
  // again, reachable ones first, and the match's name from the first.
  static void relocate(Match& match, const DriveMap& drives);

  // The file exists but its contents are held only in cloud storage, so
  // reading it would start a download. False when its status cannot be read.
  static bool onlyInCloud(const std::string& path);

  // The header of the file at `path`, or none when it cannot be read. On a
  // share the search stops waiting for a read that does not return
  // (base/ShareCalls.h), and that also gives none.
  static std::optional<Shot> header(const std::string& path);

 private:
  struct Jpeg;

  // Raws and HEICs taken at the JPEG's moment, whatever their names: stored
  // with that capture time, or else read among the files whose modification
  // time is that moment on a clock off by whole hours, or else among the
  // files of that day and the days it may be mistaken for.
  std::vector<FileRow> byMoment(const Shot& shot, const DriveMap& drives);
  // The camera's own JPEG of the same frame and moment, bigger than the
  // dropped one and not written by an editor, on a connected drive.
  std::optional<Match> cameraJpeg(const Jpeg& jpeg, const DriveMap& drives);

  PhotoIndex& index;
  const std::shared_ptr<const ShareFiles> shareFiles;
};

}  // namespace tolvane
