#include "match/PictureFinder.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "base/InBatches.h"
#include "base/Log.h"
#include "base/ShareCalls.h"
#include "match/FinderSteps.h"
#include "prints/PrintMaker.h"

namespace tolvane {

namespace {

// A folder dated this many days before a wanted picture's day, or up to it,
// is likely: pictures are shared in the weeks after they were taken.
constexpr int daysBefore = 60;

// Days since 1970 of a YYYYMMDD day; none for 0 or an impossible date.
std::optional<std::int64_t> serial(std::int64_t day) {
  using namespace std::chrono;
  const year_month_day date{year(static_cast<int>(day / 10000)), month(static_cast<unsigned>(day / 100 % 100)),
                            std::chrono::day(static_cast<unsigned>(day % 100))};
  if (day <= 0 || !date.ok()) return std::nullopt;
  return sys_days(date).time_since_epoch().count();
}

bool likely(std::int64_t folderDay, const std::vector<PictureFinder::Wanted>& wanted) {
  const std::optional<std::int64_t> at = serial(folderDay);
  if (!at) return false;
  return std::any_of(wanted.begin(), wanted.end(), [&](const PictureFinder::Wanted& w) {
    const std::optional<std::int64_t> shared = serial(w.day);
    return shared && *at <= *shared && *shared - *at <= daysBefore;
  });
}

}  // namespace

// Prints as the reading threads make them, stored in the index by `save`
// (the reading goes on meanwhile), and kept for `all` when `kept`.
class PictureFinder::Prints {
 public:
  Prints(PhotoIndex& index, bool kept) : index(index), kept(kept) {}

  // Any thread. A file that could not be opened is printed on a later run.
  void add(std::int64_t id, const PrintMaker::Made& print) {
    if (!print.opened) return;
    std::lock_guard<std::mutex> held(lock);
    if (print.print) {
      read.emplace_back(id, print.print->words);
      if (kept) made.emplace_back(id, *print.print);
    } else {
      read.emplace_back(id, std::nullopt);
    }
  }

  // Stores what was added since the last time.
  void save() {
    Read batch;
    {
      std::lock_guard<std::mutex> held(lock);
      batch = std::exchange(read, {});
    }
    if (batch.empty()) return;
    try {
      index.savePrints(batch);
    } catch (const DBError& e) {
      // The files are printed again on a later run.
      Log::failure("store of the prints of " + std::to_string(batch.size()) + " files", e.description);
    }
  }

  // Once no thread adds.
  std::vector<std::pair<std::int64_t, CompactPrint>> all() { return std::move(made); }

  // What was added since the last `save`, taken instead of stored.
  std::unordered_map<std::int64_t, std::optional<PhotoIndex::PrintBits>> take() {
    std::lock_guard<std::mutex> held(lock);
    std::unordered_map<std::int64_t, std::optional<PhotoIndex::PrintBits>> out(read.begin(), read.end());
    read.clear();
    return out;
  }

 private:
  using Read = std::vector<std::pair<std::int64_t, std::optional<PhotoIndex::PrintBits>>>;
  PhotoIndex& index;
  const bool kept;
  std::mutex lock;
  std::vector<std::pair<std::int64_t, CompactPrint>> made;  // with lock
  Read read;                                                // with lock: since the last save
};

std::vector<std::pair<std::int64_t, CompactPrint>> PictureFinder::print(const std::vector<FileRow>& rows,
                                                                        const DriveMap& drives,
                                                                        const RawFinder::Cancelled& cancelled) {
  Prints made(index, true);
  inBatches(
      rows.size(), cancelled,
      [&](std::size_t k) {
        const FileRow& row = rows[k];
        // An unplugged drive or a cloud placeholder is printed on a later run.
        const std::optional<std::string> full = RawFinder::path(row, drives);
        if (!full) return;
        try {
          // A share that does not answer is printed on a later run.
          made.add(row.id, ShareCalls::run(*full, [full = *full] {
                     return RawFinder::onlyInCloud(full) ? PrintMaker::Made{} : PrintMaker::make(full);
                   }));
        } catch (const ShareCalls::Abandoned&) {
        }
      },
      [&] { made.save(); });
  return made.all();
}

std::vector<FileRow> PictureFinder::dateAndPrint(RawFinder& finder, std::vector<FileRow> rows,
                                                 const std::vector<FileRow>& unprinted, const DriveMap& drives,
                                                 const RawFinder::Cancelled& cancelled, std::size_t atOnce) {
  Prints made(index, false);
  RawFinder::Printing printing{
      {}, [&made](std::int64_t id, const PrintMaker::Made& print) { made.add(id, print); }, [&made] { made.save(); }};
  for (const FileRow& row : unprinted) printing.ids.insert(row.id);
  return finder.date(std::move(rows), drives, cancelled, &printing, nullptr, atOnce);
}

PictureFinder::Unstored PictureFinder::readAhead(RawFinder& finder, std::vector<FileRow> rows,
                                                 const std::vector<FileRow>& unprinted, const DriveMap& drives,
                                                 const RawFinder::Cancelled& cancelled, std::size_t atOnce) {
  Prints made(index, false);
  RawFinder::Printing printing{
      {}, [&made](std::int64_t id, const PrintMaker::Made& print) { made.add(id, print); }, [] {}};
  for (const FileRow& row : unprinted) printing.ids.insert(row.id);
  RawFinder::Shots shots;
  finder.date(std::move(rows), drives, cancelled, &printing, &shots, atOnce);
  return {{std::make_move_iterator(shots.begin()), std::make_move_iterator(shots.end())}, made.take()};
}

void PictureFinder::keep(const Unstored& read, const std::vector<FileRow>& rows) {
  RawFinder::Shots shots;
  std::vector<std::pair<std::int64_t, std::optional<PhotoIndex::PrintBits>>> prints;
  for (const FileRow& row : rows) {
    if (const auto shot = read.shots.find(row.id); shot != read.shots.end()) shots.push_back(*shot);
    if (const auto print = read.prints.find(row.id); print != read.prints.end()) prints.push_back(*print);
  }
  try {
    if (!shots.empty()) index.remember(shots);
  } catch (const DBError& e) {
    // The files are read again on a later run.
    Log::failure("store of the capture times of " + std::to_string(shots.size()) + " files", e.description);
  }
  try {
    if (!prints.empty()) index.savePrints(prints);
  } catch (const DBError& e) {
    Log::failure("store of the prints of " + std::to_string(prints.size()) + " files", e.description);
  }
}

void PictureFinder::printMissing(const std::vector<Wanted>& wanted, const std::vector<Drive>& drives,
                                 const RawFinder::Cancelled& cancelled, const RawFinder::Progress& progress) {
  if (wanted.empty()) return;
  const DriveMap map = RawFinder::driveMap(drives);
  // The closest stored print of each wanted picture so far, but its own
  // file's when the picture itself lies on an indexed drive.
  std::vector<int> best(wanted.size(), CompactPrint::bits + 1);
  const auto take = [&](const FileRow& row, const CompactPrint& print) {
    const std::optional<std::string> full = RawFinder::path(row, map);
    for (std::size_t i = 0; i < wanted.size(); ++i)
      if (!full || *full != wanted[i].path) best[i] = std::min(best[i], wanted[i].print.distance(print));
  };
  const auto found = [&] { return std::all_of(best.begin(), best.end(), [](int d) { return d <= closeEnough; }); };
  // Of the prints stored before, only those close enough can end the run.
  std::unordered_map<std::int64_t, CompactPrint> close;
  index.eachPrint([&](const std::vector<PhotoIndex::StoredPrint>& stored) {
    for (const PhotoIndex::StoredPrint& s : stored) {
      const CompactPrint print{s.bits};
      if (std::any_of(wanted.begin(), wanted.end(),
                      [&](const Wanted& w) { return w.print.distance(print) <= closeEnough; }))
        close[s.file] = print;
    }
  });
  std::vector<std::int64_t> ids;
  for (const auto& [id, print] : close) ids.push_back(id);
  // The array may hold prints of files gone since; the index tells.
  close.clear();
  for (const PhotoIndex::StoredPrint& s : index.printsOf(ids)) close[s.file] = CompactPrint{s.bits};
  ids.clear();
  for (const auto& [id, print] : close) ids.push_back(id);
  for (const FileRow& row : index.byIds(ids)) take(row, close.at(row.id));
  if (found()) return;

  std::vector<PhotoIndex::Unprinted> likelier, others;
  std::int64_t total = 0;
  for (const Drive& drive : drives) {
    if (!drive.connected || drive.skip) continue;
    for (const PhotoIndex::Unprinted& folder : index.unprintedFolders(drive.id)) {
      total += folder.count;
      (likely(folder.day, wanted) ? likelier : others).push_back(folder);
    }
  }
  // Newest first; folders without a day last. Stable, so drive order stays.
  const auto newer = [](const PhotoIndex::Unprinted& a, const PhotoIndex::Unprinted& b) { return a.day > b.day; };
  std::stable_sort(likelier.begin(), likelier.end(), newer);
  std::stable_sort(others.begin(), others.end(), newer);
  progress(0, total);

  FinderSteps::readFolders(
      likelier, others, total, cancelled, progress,
      [&](const PhotoIndex::Unprinted& folder) {
        const std::vector<FileRow> rows = index.unprinted(folder.dir);
        std::unordered_map<std::int64_t, const FileRow*> byId;
        for (const FileRow& row : rows) byId[row.id] = &row;
        for (const auto& [id, print] : print(rows, map, cancelled)) take(*byId.at(id), print);
      },
      found);
}

std::vector<std::vector<Match>> PictureFinder::closest(const std::vector<CompactPrint>& prints,
                                                       const std::vector<Drive>& drives, std::size_t count) {
  std::vector<std::vector<Match>> out(prints.size());
  if (prints.empty()) return out;
  // (distance, file) of every print near enough to each print given, from
  // the array in memory, in one pass over it.
  std::vector<std::vector<std::pair<int, std::int64_t>>> nearby(prints.size());
  index.eachPrint([&](const std::vector<PhotoIndex::StoredPrint>& stored) {
    for (const PhotoIndex::StoredPrint& s : stored) {
      const CompactPrint print{s.bits};
      for (std::size_t i = 0; i < prints.size(); ++i)
        if (const int d = prints[i].distance(print); d <= farthest) nearby[i].emplace_back(d, s.file);
    }
  });
  const DriveMap map = RawFinder::driveMap(drives);
  for (std::size_t i = 0; i < prints.size(); ++i) {
    // The closest `count` whose prints are stored now as the array holds
    // them: it may still hold files removed since, or printed again.
    std::vector<std::pair<int, std::int64_t>>& near = nearby[i];
    std::sort(near.begin(), near.end());
    std::vector<std::pair<int, std::int64_t>> kept;
    std::set<std::int64_t> taken;
    for (std::size_t from = 0; from < near.size() && kept.size() < count; from += count) {
      std::vector<std::int64_t> files;
      for (std::size_t k = from; k < std::min(near.size(), from + count); ++k) files.push_back(near[k].second);
      std::unordered_map<std::int64_t, int> now;
      for (const PhotoIndex::StoredPrint& s : index.printsOf(files))
        now[s.file] = prints[i].distance(CompactPrint{s.bits});
      for (std::size_t k = from; k < std::min(near.size(), from + count) && kept.size() < count; ++k) {
        const auto [d, file] = near[k];
        const auto stored = now.find(file);
        if (stored != now.end() && stored->second == d && taken.insert(file).second) kept.emplace_back(d, file);
      }
    }

    std::unordered_map<std::int64_t, int> distance;
    std::vector<std::int64_t> ids;
    for (const auto& [d, file] : kept) {
      distance[file] = d;
      ids.push_back(file);
    }
    std::vector<Hit> hits;
    for (FileRow& row : index.byIds(ids))
      hits.push_back(Hit{std::move(row), Sureness::name, Reason::looksAlike, false});
    RawFinder finder(index);
    std::vector<Match> matches = finder.group(finder.datedForGrouping(std::move(hits), map), map);
    // A match is as close as its closest copy.
    const auto closeness = [&](const Match& m) {
      int d = CompactPrint::bits + 1;
      for (const Copy& copy : m.copies) d = std::min(d, distance[copy.id]);
      return d;
    };
    std::stable_sort(matches.begin(), matches.end(),
                     [&](const Match& a, const Match& b) { return closeness(a) < closeness(b); });
    out[i] = std::move(matches);
  }
  return out;
}

}  // namespace tolvane
