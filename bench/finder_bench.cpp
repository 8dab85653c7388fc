// The raw finder on a large archive. `find`: an index of 1,000,000 raws on
// three drives with every capture time stored, frame-number keys shared by 1
// to 20 files, searched for 1,000 exported JPEGs, each search hot; the summary
// gives the median and 99th percentile per call against a goal of 2 ms.
// `date`: 20,000 undated raws on a local folder, page cache warm, read in
// parallel batches against the same reads done one by one on one thread; the
// summary gives the ratio, with the processor count and the load beside it,
// against a goal of 6x on 8 or more processors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/WorkerPool.h"
#include "capture/PhotoHeader.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "samples/PhotoBytes.h"

namespace {

namespace fs = std::filesystem;
namespace pb = tolvane::PhotoBytes;
using tolvane::Drive;
using tolvane::FileRow;
using tolvane::PhotoIndex;
using tolvane::RawFinder;
using tolvane::Shot;
using Listing = PhotoIndex::Listing;
using Clock = std::chrono::steady_clock;

constexpr std::size_t archiveFiles = 1'000'000;
constexpr std::size_t driveCount = 3;
constexpr std::size_t foldersPerDrive = 2000;
constexpr std::size_t jpegCount = 1000;
constexpr std::size_t rawCount = 20'000;
constexpr std::size_t rawsPerFolder = 100;
constexpr char model[] = "ILCE-7M3";

const fs::path scratch = fs::temp_directory_path() / "tolvane-finder-bench";

// When a picture was taken, kept small: a million of them stay in memory.
struct Taken {
  std::uint16_t year;
  std::uint8_t month, day, hour, minute, second;
  std::uint16_t subsec;

  std::string text() const {
    char out[32];
    std::snprintf(out, sizeof out, "%04u:%02u:%02u %02u:%02u:%02u", year, month, day, hour, minute, second);
    return out;
  }
  std::int64_t number() const { return year * 10000 + month * 100 + day; }
  Shot shot() const { return Shot{text(), std::to_string(subsec), "SONY", model, "ILCE-7M3 v3.01", ""}; }
};

Taken randomTime(std::mt19937_64& random) {
  return {static_cast<std::uint16_t>(2010 + random() % 14), static_cast<std::uint8_t>(1 + random() % 12),
          static_cast<std::uint8_t>(1 + random() % 28),     static_cast<std::uint8_t>(random() % 24),
          static_cast<std::uint8_t>(random() % 60),         static_cast<std::uint8_t>(random() % 60),
          static_cast<std::uint16_t>(random() % 1000)};
}

std::string driveId(std::size_t d) { return "archive-" + std::to_string(d); }

// One indexed raw as the archive made it: where it lies and when it was taken.
struct Made {
  std::size_t drive, folder;
  std::string name;
  Taken taken;
};

struct Archive {
  std::unique_ptr<PhotoIndex> index;
  std::vector<Drive> drives;
  // Exported JPEGs: named with their raw's frame number; renamed, found by
  // capture time alone; and taken at a time no raw in the index has, which
  // makes every step of the search run.
  std::vector<std::string> jpegs[3];
};

const char* const kinds[3] = {"named", "renamed", "not indexed"};

// Keys DSC00000, DSC00001... each shared by 1 to 20 files in different
// folders: copies of one frame (same size and time) and frames of wrapped
// counters (another size and time).
std::vector<Made> plan(std::mt19937_64& random) {
  std::vector<Made> made;
  made.reserve(archiveFiles + 20);
  for (std::size_t key = 0; made.size() < archiveFiles; ++key) {
    char name[32];
    std::snprintf(name, sizeof name, "DSC%05zu.ARW", key);
    const std::size_t count = 1 + random() % 20;
    std::vector<std::size_t> places;  // drive * foldersPerDrive + folder, one file of a key per folder
    for (std::size_t j = 0; j < count && made.size() < archiveFiles; ++j) {
      const std::size_t place = random() % (driveCount * foldersPerDrive);
      if (std::find(places.begin(), places.end(), place) != places.end()) continue;
      places.push_back(place);
      const bool copy = j > 0 && random() % 4 == 0;
      made.push_back(
          {place / foldersPerDrive, place % foldersPerDrive, name, copy ? made.back().taken : randomTime(random)});
    }
  }
  return made;
}

std::string folderPath(std::size_t folder) {
  return "Archive/" + std::to_string(2010 + folder % 14) + "/f" + std::to_string(folder);
}

// Saves the archive folder by folder in batches of 200, then remembers every
// capture time, as scans and searches would have left them.
void fill(PhotoIndex& index, const std::vector<Made>& made) {
  std::vector<std::vector<Listing>> folders(driveCount, std::vector<Listing>(foldersPerDrive));
  std::vector<std::vector<std::map<std::string, Taken>>> times(
      driveCount, std::vector<std::map<std::string, Taken>>(foldersPerDrive));
  for (std::size_t f = 0; f < foldersPerDrive; ++f)
    for (std::size_t d = 0; d < driveCount; ++d) folders[d][f].path = folderPath(f);
  std::mt19937_64 random(41);
  for (const Made& m : made) {
    const std::int64_t seconds = *Shot::seconds(m.taken.text());
    const std::int64_t size =
        20'000'000 + static_cast<std::int64_t>(std::hash<std::string>()(m.taken.text()) % 10'000'000);
    folders[m.drive][m.folder].files.push_back({m.name, m.name.substr(0, 8), tolvane::Kind::raw, size,
                                                seconds + static_cast<std::int64_t>(random() % 30), m.taken.number()});
    times[m.drive][m.folder][m.name] = m.taken;
  }
  for (std::size_t d = 0; d < driveCount; ++d) {
    for (std::size_t start = 0; start < foldersPerDrive; start += 200)
      index.save({folders[d].begin() + static_cast<std::ptrdiff_t>(start),
                  folders[d].begin() + static_cast<std::ptrdiff_t>(std::min(foldersPerDrive, start + 200))},
                 driveId(d));
    const auto dirs = index.dirs(driveId(d));
    std::vector<std::pair<std::int64_t, Shot>> shots;
    for (std::size_t f = 0; f < foldersPerDrive; ++f) {
      for (const FileRow& row : index.undated(dirs.at(folderPath(f)).id))
        shots.emplace_back(row.id, times[d][f].at(row.name).shot());
      if (shots.size() >= 10'000 || f + 1 == foldersPerDrive) {
        index.remember(shots);
        shots.clear();
      }
    }
  }
}

Archive& archive() {
  static Archive a = [] {
    Archive a;
    fs::create_directories(scratch / "jpegs");
    a.index = std::make_unique<PhotoIndex>((scratch / "archive.db").string());
    for (std::size_t d = 0; d < driveCount; ++d) {
      Drive drive;
      drive.id = drive.name = driveId(d);
      drive.mount = "/media/" + drive.id;  // every capture time is stored: nothing is read there
      drive.connected = true;
      a.index->saveDrive(drive);
      a.drives.push_back(drive);
    }
    std::mt19937_64 random(7522);
    const std::vector<Made> made = plan(random);
    fill(*a.index, made);
    for (std::size_t n = 0; n < jpegCount; ++n) {
      const Made& raw = made[random() % made.size()];
      const std::string names[3] = {
          std::to_string(raw.taken.number()) + "_" + raw.name.substr(0, 8) + "-" + std::to_string(n) + ".jpg",
          "Holiday-" + std::to_string(n) + ".jpg", "Trip-" + std::to_string(n) + ".jpg"};
      for (std::size_t kind = 0; kind < 3; ++kind) {
        const Shot shot = kind < 2 ? raw.taken.shot() : randomTime(random).shot();
        const std::string path = (scratch / "jpegs" / names[kind]).string();
        std::ofstream(path, std::ios::binary) << pb::jpeg({pb::exifSegment(
            {"SONY", model, "Adobe Photoshop Lightroom Classic 12.0", "", shot.captured, shot.subsec})});
        a.jpegs[kind].push_back(path);
      }
    }
    return a;
  }();
  return a;
}

double findMedian[3], findP99[3];

void BM_Find(benchmark::State& state) {
  const std::size_t kind = static_cast<std::size_t>(state.range(0));
  Archive& a = archive();
  RawFinder finder(*a.index);
  for (const std::string& jpeg : a.jpegs[kind]) finder.find(jpeg, a.drives);  // hot from here on
  std::vector<double> ms;
  std::size_t sure = 0;
  for (auto _ : state) {
    ms.clear();
    for (const std::string& jpeg : a.jpegs[kind]) {
      const auto start = Clock::now();
      const tolvane::Answer answer = finder.find(jpeg, a.drives);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      sure += answer.best() && answer.best()->sureness == tolvane::Sureness::sure;
    }
  }
  std::sort(ms.begin(), ms.end());
  findMedian[kind] = ms[ms.size() / 2];
  findP99[kind] = ms[ms.size() * 99 / 100];
  state.counters["median_ms"] = findMedian[kind];
  state.counters["p99_ms"] = findP99[kind];
  state.counters["sure"] = double(sure) / double(state.iterations());
}

// 20,000 small raws (RAF, and TIFF in both byte orders) with a few kilobytes of
// image data, each made 20 MB long with a hole, in folders of 100, read once
// by a scan and twice more so the page cache holds them as it will.
struct Raws {
  std::unique_ptr<PhotoIndex> index;
  tolvane::DriveMap drives;
  std::vector<FileRow> rows;  // every one undated
};

Raws& raws() {
  static Raws r = [] {
    Raws r;
    const fs::path root = scratch / "raws";
    std::mt19937_64 random(9997);
    const std::string data(16384, '\x5A');
    for (std::size_t n = 0; n < rawCount; ++n) {
      const Shot shot = randomTime(random).shot();
      const pb::Facts facts{shot.make, shot.model, shot.software, "", shot.captured, shot.subsec};
      const std::string bytes = n % 3 == 0   ? pb::raf(pb::cameraJpeg(facts) + data)
                                : n % 3 == 1 ? pb::tiff(facts, pb::Order::little) + data
                                             : pb::tiff(facts, pb::Order::big) + data;
      char name[32];
      std::snprintf(name, sizeof name, "DSC%05zu.%s", n, n % 3 == 0 ? "RAF" : n % 3 == 1 ? "ARW" : "NEF");
      const fs::path folder = root / ("f" + std::to_string(n / rawsPerFolder));
      fs::create_directories(folder);
      std::ofstream((folder / name).string(), std::ios::binary) << bytes;
      fs::resize_file(folder / name, 20'000'000);
    }
    Drive drive;
    drive.id = drive.name = "local";
    drive.mount = root.string();
    drive.connected = true;
    r.index = std::make_unique<PhotoIndex>((scratch / "raws.db").string());
    r.index->saveDrive(drive);
    if (tolvane::Scanner().scan(drive, *r.index).is() != tolvane::Scanner::Outcome::Case::done)
      throw std::runtime_error("the raws could not be read");
    for (const auto& [path, dir] : r.index->dirs(drive.id)) {
      const std::vector<FileRow> rows = r.index->undated(dir.id);
      r.rows.insert(r.rows.end(), rows.begin(), rows.end());
    }
    r.drives = RawFinder::driveMap({drive});
    // Twice: the kernel moves a cached page to its active list on the second
    // read, under a lock all readers share; left to the first timed pass,
    // that one-off move would be counted against whichever runs first.
    for (int pass = 0; pass < 2; ++pass)
      for (const FileRow& row : r.rows) tolvane::PhotoHeader::read(*RawFinder::path(row, r.drives));
    return r;
  }();
  return r;
}

// Files per second of `date` itself, and of the same work done by hand:
// reading 96 files at a time on the shared pool or one after another on this
// thread, with or without storing each batch.
double dateRate = 0;
std::map<std::pair<bool, bool>, double> byHand;  // (parallel, store) -> files/s

void BM_Date(benchmark::State& state) {
  Raws& r = raws();
  RawFinder finder(*r.index);
  std::size_t dated = 0;
  const auto start = Clock::now();
  // Each pass hands `date` the same undated rows, so every one is read and
  // stored again.
  for (auto _ : state)
    for (const FileRow& row : finder.date(r.rows, r.drives)) dated += row.captured.has_value();
  const std::chrono::duration<double> seconds = Clock::now() - start;
  dateRate = double(state.iterations() * rawCount) / seconds.count();
  state.counters["files/s"] = dateRate;
  state.counters["dated"] = double(dated) / double(state.iterations());
}

// What `date` does for one row: the shot of its file, unless its drive is
// away, it lies in the cloud or its header cannot be read.
std::optional<Shot> readRow(const FileRow& row, const tolvane::DriveMap& drives) {
  const std::optional<std::string> path = RawFinder::path(row, drives);
  if (!path || RawFinder::onlyInCloud(*path)) return std::nullopt;
  return tolvane::PhotoHeader::read(*path);
}

void BM_ByHand(benchmark::State& state) {
  const bool parallel = state.range(0) == 1, store = state.range(1) == 1;
  Raws& r = raws();
  std::size_t dated = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    for (std::size_t at = 0; at < r.rows.size(); at += 96) {
      const std::size_t count = std::min<std::size_t>(96, r.rows.size() - at);
      std::vector<std::optional<Shot>> shots(count);
      const auto read = [&](std::size_t k) { shots[k] = readRow(r.rows[at + k], r.drives); };
      if (parallel) {
        tolvane::WorkerPool::shared().apply(count, read);
      } else {
        for (std::size_t k = 0; k < count; ++k) read(k);
      }
      std::vector<std::pair<std::int64_t, Shot>> batch;
      for (std::size_t k = 0; k < count; ++k)
        if (shots[k]) batch.emplace_back(r.rows[at + k].id, std::move(*shots[k]));
      dated += batch.size();
      if (store) r.index->remember(batch);
    }
  }
  const std::chrono::duration<double> seconds = Clock::now() - start;
  byHand[{parallel, store}] = double(state.iterations() * rawCount) / seconds.count();
  state.counters["files/s"] = byHand[{parallel, store}];
  state.counters["dated"] = double(dated) / double(state.iterations());
}

BENCHMARK(BM_Find)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Date)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ByHand)
    ->ArgNames({"parallel", "store"})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

std::string load() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  const std::string before = load();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("%u processors; load average %s before, %s after\n", std::thread::hardware_concurrency(), before.c_str(),
              load().c_str());
  for (std::size_t kind = 0; kind < 3; ++kind)
    if (findMedian[kind] > 0)
      std::printf("find, %zu %s JPEGs over %zu files: median %.3f ms (goal under 2 ms), 99th percentile %.3f ms\n",
                  jpegCount, kinds[kind], archiveFiles, findMedian[kind], findP99[kind]);
  const double oneByOne = byHand[{false, true}], readsOnly = byHand[{false, false}];
  if (dateRate > 0 && oneByOne > 0)
    std::printf("date, %zu raws: in parallel / one by one %.1fx (%.0f vs %.0f files/s; goal 6x)\n", rawCount,
                dateRate / oneByOne, dateRate, oneByOne);
  if (readsOnly > 0)
    std::printf("the reads alone, not stored: in parallel / one by one %.1fx (%.0f vs %.0f files/s)\n",
                byHand[{true, false}] / readsOnly, byHand[{true, false}], readsOnly);
  fs::remove_all(scratch, ignored);
  return 0;
}
