// The index store on a large archive: a million files in 5,000 folders saved
// in batches of 200 listings as the scanner hands them over, against a bare
// loop of one prepared INSERT per row in one transaction over the same rows
// and schema; the same rows as a first read into an empty index saves them
// (its lookup indexes built once at the end); then the raw finder's lookups on that index. The closing summary
// gives save/baseline, the lookup latencies and the index file's bytes per file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FrameKey.h"
#include "capture/Shot.h"
#include "samples/PhotoBytes.h"
#include "store/PhotoIndex.h"

namespace {

using tolvane::Kind;
using tolvane::PhotoIndex;
using Listing = PhotoIndex::Listing;
namespace chrono = std::chrono;

constexpr std::size_t folderCount = 5000;
constexpr std::size_t filesPerFolder = 200;
constexpr std::size_t batchSize = 200;
constexpr std::size_t datedFolderEvery = 10;  // capture times are remembered in one folder in ten
const std::string vol = "uuid:5E1F-archive";

// One camera's naming: its file name prefix, how many digits its counter
// has, the raw extension, and whether it writes a JPEG beside each raw.
struct Camera {
  const char* prefix;
  int digits;
  const char* raw;
  bool jpeg;
};

const Camera cameras[] = {
    {"DSCF", 4, "RAF", true},    // Fujifilm, raw + JPEG
    {"IMG_", 4, "CR3", false},   // Canon
    {"_DSC", 4, "ARW", false},   // Sony
    {"DSC_", 4, "NEF", true},    // Nikon, raw + JPEG
    {"P10", 5, "RW2", false},    // Panasonic
    {"IMG_", 4, "HEIC", false},  // a phone
};

// "YYYY-MM-DD", the folder's day, and the day as YYYYMMDD.
struct Day {
  std::string text;
  std::int64_t number;
  std::int64_t midnight;  // seconds since 1970
};

Day dayOf(std::size_t folder) {
  const chrono::sys_days date = chrono::sys_days(chrono::year{2010} / 1 / 1) + chrono::days(static_cast<int>(folder));
  const chrono::year_month_day ymd(date);
  const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return {text, y * 10000LL + m * 100 + d, date.time_since_epoch().count() * 86400LL};
}

Listing::File photo(const std::string& name, const Day& day, std::int64_t mtime, std::mt19937_64& random) {
  const tolvane::FrameKey::Split split = tolvane::FrameKey::split(name);
  const Kind kind = split.ext == "heic"                              ? Kind::heic
                    : tolvane::FrameKey::jpegExts().count(split.ext) ? Kind::jpeg
                                                                     : Kind::raw;
  const std::int64_t typical = kind == Kind::raw ? 30'000'000 : kind == Kind::jpeg ? 9'000'000 : 3'000'000;
  const std::int64_t size = typical / 2 + static_cast<std::int64_t>(random() % typical);
  const std::int64_t nameDay = tolvane::FrameKey::day(split.stem);
  return {name, tolvane::FrameKey::parse(split.stem).best, kind, size, mtime, nameDay ? nameDay : day.number};
}

// 5,000 day folders of 200 photographs in batches of 200 folders, each folder
// from one camera whose counter runs on from folder to folder and wraps as
// real counters do.
std::vector<std::vector<Listing>> archive() {
  std::mt19937_64 random(7522);
  std::vector<int> counters(std::size(cameras), 1);
  std::vector<std::vector<Listing>> batches;
  for (std::size_t folder = 0; folder < folderCount; ++folder) {
    const Day day = dayOf(folder);
    const std::size_t which = random() % std::size(cameras);
    const Camera& camera = cameras[which];
    const int wrap = camera.digits == 4 ? 10000 : 100000;
    Listing listing{day.text.substr(0, 4) + "/" + day.text, double(day.midnight + 86399), {}, {}};
    std::int64_t mtime = day.midnight + 9 * 3600;
    while (listing.files.size() < filesPerFolder) {
      char stem[32];
      std::snprintf(stem, sizeof stem, "%s%0*d", camera.prefix, camera.digits, counters[which]);
      counters[which] = counters[which] % (wrap - 1) + 1;
      mtime += 3 + static_cast<std::int64_t>(random() % 40);
      listing.files.push_back(photo(std::string(stem) + "." + camera.raw, day, mtime, random));
      if (camera.jpeg) listing.files.push_back(photo(std::string(stem) + ".JPG", day, mtime, random));
    }
    if (folder % batchSize == 0) batches.emplace_back().reserve(batchSize);
    batches.back().push_back(std::move(listing));
  }
  return batches;
}

const std::vector<std::vector<Listing>>& corpus() {
  static const std::vector<std::vector<Listing>> batches = archive();
  return batches;
}

const Listing& folderAt(std::size_t folder) { return corpus()[folder / batchSize][folder % batchSize]; }

std::string scratch() {
  static const std::string folder = [] {
    char name[] = "/tmp/tolvane-store-bench-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no scratch folder");
    return std::string(name);
  }();
  return folder;
}

std::string freshFile(const std::string& name) {
  const std::string path = scratch() + "/" + name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  return path;
}

// A new index at `path` that knows the archive's drive.
std::unique_ptr<PhotoIndex> fresh(const std::string& path) {
  auto index = std::make_unique<PhotoIndex>(path);
  tolvane::Drive drive;
  drive.id = vol;
  drive.name = "Archive";
  drive.mount = "/media/archive";
  index->saveDrive(drive);
  return index;
}

void saveAll(PhotoIndex& index) {
  for (const std::vector<Listing>& batch : corpus()) index.save(batch, vol);
}

std::int64_t fileCount() {
  std::int64_t n = 0;
  for (const std::vector<Listing>& batch : corpus())
    for (const Listing& listing : batch) n += static_cast<std::int64_t>(listing.files.size());
  return n;
}

// The index that the lookups read: the last one BM_Save wrote, closed so its
// journal is folded in.
std::string savedIndex;

void BM_Save(benchmark::State& state) {
  const std::string path = scratch() + "/save.db";
  for (auto _ : state) {
    state.PauseTiming();
    auto index = fresh(freshFile("save.db"));
    state.ResumeTiming();
    saveAll(*index);
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
  savedIndex = path;
  const std::int64_t files = fileCount();
  state.counters["files"] = double(files);
  state.counters["bytes_per_file"] = double(std::filesystem::file_size(path)) / double(files);
}

// SQLite's share of a first read: the same million rows into an empty index
// as a first fill saves them, with its lookup indexes built at the end.
void BM_FirstFill(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto index = fresh(freshFile("fill.db"));
    state.ResumeTiming();
    {
      const PhotoIndex::FirstFill fill(*index);
      saveAll(*index);
    }
    state.PauseTiming();
    index.reset();
    state.ResumeTiming();
  }
}

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

void step(sqlite3* db, sqlite3_stmt* st) {
  if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_reset(st);
}

// The same rows by hand: one transaction, one prepared INSERT per row.
void bareInserts(sqlite3* db) {
  sqlite3_stmt *dirInsert, *fileInsert;
  sqlite3_prepare_v2(db, "INSERT INTO dirs (vol,path,mtime) VALUES (?,?,?)", -1, &dirInsert, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO files (dir,name,key,kind,size,mtime,day) VALUES (?,?,?,?,?,?,?)", -1, &fileInsert,
                     nullptr);
  exec(db, "BEGIN IMMEDIATE");
  for (const std::vector<Listing>& batch : corpus()) {
    for (const Listing& listing : batch) {
      sqlite3_bind_text(dirInsert, 1, vol.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(dirInsert, 2, listing.path.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(dirInsert, 3, listing.mtime);
      step(db, dirInsert);
      const sqlite3_int64 dir = sqlite3_last_insert_rowid(db);
      for (const Listing::File& file : listing.files) {
        sqlite3_bind_int64(fileInsert, 1, dir);
        sqlite3_bind_text(fileInsert, 2, file.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fileInsert, 3, file.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(fileInsert, 4, static_cast<int>(file.kind));
        sqlite3_bind_int64(fileInsert, 5, file.size);
        sqlite3_bind_int64(fileInsert, 6, file.mtime);
        sqlite3_bind_int64(fileInsert, 7, file.day);
        step(db, fileInsert);
      }
    }
  }
  exec(db, "COMMIT");
  sqlite3_finalize(dirInsert);
  sqlite3_finalize(fileInsert);
}

void BM_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = freshFile("bare.db");
    fresh(path);  // the same schema and file settings as the index
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    exec(db, "PRAGMA synchronous=NORMAL");
    exec(db, "PRAGMA cache_size=-65536");
    state.ResumeTiming();
    bareInserts(db);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// The saved index with capture times remembered in one folder in ten, so
// that byCaptured has rows to find; and what to look for.
constexpr std::size_t lookupCount = 4096;

struct Lookups {
  std::unique_ptr<PhotoIndex> index;
  std::vector<std::string> keys;
  std::vector<std::int64_t> days;
  std::vector<std::string> captured;  // remembered capture times
};

Lookups& lookups() {
  static Lookups state = [] {
    if (savedIndex.empty()) {
      saveAll(*fresh(freshFile("save.db")));
      savedIndex = scratch() + "/save.db";
    }
    Lookups l{std::make_unique<PhotoIndex>(savedIndex), {}, {}, {}};
    std::mt19937_64 random(9997);
    const std::map<std::string, PhotoIndex::Dir> dirs = l.index->dirs(vol);
    for (std::size_t folder = 0; folder < folderCount; folder += datedFolderEvery) {
      std::vector<std::pair<std::int64_t, tolvane::Shot>> shots;
      for (const tolvane::FileRow& row : l.index->undated(dirs.at(folderAt(folder).path).id)) {
        tolvane::Shot shot;
        shot.captured = tolvane::PhotoBytes::captureText(row.mtime - 1);
        shot.model = "X-T3";
        shots.emplace_back(row.id, shot);
        l.captured.push_back(shot.captured);
      }
      l.index->remember(shots);
    }
    std::shuffle(l.captured.begin(), l.captured.end(), random);
    l.captured.resize(lookupCount);
    for (std::size_t n = 0; n < lookupCount; ++n) {
      const Listing& listing = folderAt(random() % folderCount);
      const Listing::File& file = listing.files[random() % listing.files.size()];
      l.keys.push_back(file.key);
      l.days.push_back(file.day);
    }
    return l;
  }();
  return state;
}

template <class Lookup>
void measure(benchmark::State& state, Lookup lookup) {
  Lookups& l = lookups();
  std::size_t n = 0, rows = 0;
  for (auto _ : state) {
    const std::vector<tolvane::FileRow> found = lookup(l, n++ % lookupCount);
    rows += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_ByKey(benchmark::State& state) {
  measure(state, [](Lookups& l, std::size_t n) { return l.index->byKey(l.keys[n], false); });
}

void BM_ByCaptured(benchmark::State& state) {
  // As the raw finder asks: the raws and HEICs taken in exactly this second.
  measure(state, [](Lookups& l, std::size_t n) { return l.index->byCaptured(l.captured[n], l.captured[n]); });
}

void BM_ByDay(benchmark::State& state) {
  measure(state, [](Lookups& l, std::size_t n) { return l.index->byDay(l.days[n]); });
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_FirstFill)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ByCaptured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ByDay)->Unit(benchmark::kMicrosecond);

// The console report, and a closing summary from the median of each run.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      Measured& m = measured[run.run_name.function_name];
      m.seconds.push_back(run.real_accumulated_time / double(run.iterations));
      for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print() {
    std::printf("\n");
    if (measured.count("BM_Save") && measured.count("BM_Baseline")) {
      const double save = median("BM_Save"), bare = median("BM_Baseline");
      std::printf("save / bare INSERT loop: %.2fx (save %.2f s, bare loop %.2f s, %.0f files)\n", save / bare, save,
                  bare, measured["BM_Save"].counters["files"]);
    }
    if (measured.count("BM_Save"))
      std::printf("index file: %.1f bytes per file\n", measured["BM_Save"].counters["bytes_per_file"]);
    for (const char* name : {"BM_ByKey", "BM_ByCaptured", "BM_ByDay"})
      if (measured.count(name))
        std::printf("%s: %.1f us per lookup, %.1f rows\n", name, median(name) * 1e6, measured[name].counters["rows"]);
  }

 private:
  struct Measured {
    std::vector<double> seconds;  // per iteration, one entry per repetition
    std::map<std::string, double> counters;
  };

  double median(const std::string& name) {
    std::vector<double> times = measured[name].seconds;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  std::map<std::string, Measured> measured;
};

}  // namespace

// The index once look harder has read every capture time: every raw and
// HEIC of the saved index remembered, folder by folder as look harder reads,
// each with a time, a fraction and one of six camera models.
void everyTimeRead() {
  if (savedIndex.empty()) return;
  PhotoIndex index(savedIndex);
  const char* const models[] = {"X-T3", "Canon EOS R5", "ILCE-7M3", "NIKON Z 6", "DC-GH5", "iPhone 12"};
  for (const auto& [path, dir] : index.dirs(vol)) {
    std::vector<std::pair<std::int64_t, tolvane::Shot>> shots;
    for (const tolvane::FileRow& row : index.undated(dir.id)) {
      tolvane::Shot shot;
      shot.captured = tolvane::PhotoBytes::captureText(row.mtime - 1);
      shot.subsec = std::to_string(10 + row.id % 90);
      shot.model = models[row.id % 6];
      shots.emplace_back(row.id, shot);
    }
    index.remember(shots);
  }
  tolvane::Database db(savedIndex);
  db.run("PRAGMA wal_checkpoint(TRUNCATE)");
  const auto one = [&](const char* sql) {
    return db.rows(sql, {}, [](const tolvane::Database::Row& r) { return r.int64(0); }).at(0);
  };
  const double bytes = static_cast<double>(one("PRAGMA page_count") * one("PRAGMA page_size"));
  std::printf("index file with every capture time read: %.1f bytes per file (%.1f in free pages)\n",
              bytes / one("SELECT count(*) FROM files"),
              static_cast<double>(one("PRAGMA freelist_count") * one("PRAGMA page_size")) / one("SELECT count(*) FROM files"));
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  summary.print();
  everyTimeRead();
  benchmark::Shutdown();
  std::filesystem::remove_all(scratch());
  return 0;
}
