// The cost curve of reading drives and searching them as the archive grows:
// for each size (files in all) and each number of drives, generated trees of
// sparse files, page cache warm. Each row gives the first read of every drive
// into a new index (up to four drives at once, as the application reads
// them) and an unchanged re-read, both beside `find -printf '%s %T@ %p\n'`
// over the same trees; how far the first read raises the peak resident memory
// above what was resident before it; the index
// file's bytes per indexed file; the median and 99th percentile of `find` for
// exported JPEGs; and reading the capture times of up to 100,000 undated raws
// as look harder does (the raws are sparse, so each read finds no time).
//
// Prints the table and writes it as tab-separated values to
// TOLVANE_CURVE_OUT (default curve.tsv); scripts/plot-curve draws it.
// TOLVANE_CURVE_FILES and TOLVANE_CURVE_DRIVES are comma-separated lists
// (default 100000,1000000,3000000 and 1,4,10); TOLVANE_BENCH_DIR chooses
// where the trees are made (default /var/tmp). Each size's trees are removed
// before the next is made.
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fastest.h"
#include "Process.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "support/Run.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using test::quietly;
using bench::resetPeak;
using bench::seconds;
using bench::statusKiB;

constexpr int readsAtOnce = 4;
constexpr std::size_t jpegsSearched = 500;
constexpr std::size_t undatedRead = 100'000;

std::vector<long> numbers(const char* name, const char* fallback) {
  const char* text = std::getenv(name);
  std::stringstream in(text ? text : fallback);
  std::vector<long> out;
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(std::stol(item));
  return out;
}

// Reads every drive, at most four at once; the wall time.
double readAll(const std::vector<Drive>& drives, PhotoIndex& index) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const double start = seconds();
  std::vector<std::thread> readers;
  for (int r = 0; r < std::min<int>(readsAtOnce, static_cast<int>(drives.size())); ++r)
    readers.emplace_back([&] {
      for (std::size_t d; (d = next++) < drives.size();)
        if (!(Scanner().scan(drives[d], index) == Scanner::Outcome::done(0))) failed = true;
    });
  for (std::thread& t : readers) t.join();
  if (failed) std::fprintf(stderr, "a read did not end done(0)\n");
  return seconds() - start;
}

struct Point {
  long files = 0, drives = 0;
  std::size_t indexed = 0;
  double find = 0, first = 0, again = 0;
  double peakMiB = 0, bytesPerFile = 0;
  double p50ms = 0, p99ms = 0;
  std::size_t undated = 0;
  double undatedSeconds = 0;
};

Point measure(const std::string& work, long files, long driveCount) {
  Point p{files, driveCount};
  std::vector<Drive> drives;
  std::vector<std::string> jpegs;
  for (long d = 0; d < driveCount; ++d) {
    tools::TreeShape shape;
    shape.seed = 100 + static_cast<std::uint64_t>(d);
    shape.photos = static_cast<int>(files * 8 / 10 / driveCount);
    shape.others = static_cast<int>(files / driveCount) - shape.photos;
    shape.folders = std::max(1, shape.photos / 50);
    Drive drive;
    drive.id = drive.name = "drive" + std::to_string(d);
    drive.mount = work + "/" + drive.id;
    drive.connected = true;
    const tools::TreeReport made = tools::makePhotoTree(drive.mount, shape);
    p.indexed += made.indexed().size();
    for (const tools::MadeFile& f : made.files)
      if (f.what == tools::Made::exportedJpeg && jpegs.size() < jpegsSearched * (d + 1) / driveCount)
        jpegs.push_back(drive.mount + "/" + f.rel);
    drives.push_back(drive);
  }
  quietly({"find", work, "-printf", "%s %T@ %p\n"});  // warm the page cache
  double start = seconds();
  quietly({"find", work, "-printf", "%s %T@ %p\n"});
  p.find = seconds() - start;

  const std::string path = work + "/index.db";
  auto index = std::make_unique<PhotoIndex>(path);
  for (const Drive& d : drives) index->saveDrive(d);
  // The peak starts again from what is resident now, without the memory the
  // trees' plans held.
  malloc_trim(0);
  resetPeak();
  const long before = statusKiB("VmRSS");
  p.first = readAll(drives, *index);
  p.peakMiB = static_cast<double>(statusKiB("VmHWM") - before) / 1024.0;
  p.again = readAll(drives, *index);
  index.reset();  // closing checkpoints the log into the file
  p.bytesPerFile = static_cast<double>(fs::file_size(path)) / static_cast<double>(std::max<std::size_t>(1, p.indexed));
  index = std::make_unique<PhotoIndex>(path);

  RawFinder finder(*index);
  std::vector<double> ms;
  for (const std::string& jpeg : jpegs) {
    start = seconds();
    finder.find(jpeg, drives);
    ms.push_back((seconds() - start) * 1000);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    p.p50ms = ms[ms.size() / 2];
    p.p99ms = ms[ms.size() * 99 / 100];
  }

  std::vector<FileRow> undated;
  for (const Drive& d : drives)
    for (const auto& [folder, dir] : index->dirs(d.id)) {
      if (undated.size() >= undatedRead) break;
      for (FileRow& row : index->undated(dir.id))
        if (row.kind == Kind::raw && undated.size() < undatedRead) undated.push_back(std::move(row));
    }
  p.undated = undated.size();
  start = seconds();
  finder.date(undated, RawFinder::driveMap(drives));
  p.undatedSeconds = seconds() - start;
  return p;
}

}  // namespace
}  // namespace tolvane

int main() {
  using namespace tolvane;
  const std::vector<long> sizes = numbers("TOLVANE_CURVE_FILES", "100000,1000000,3000000");
  const std::vector<long> driveCounts = numbers("TOLVANE_CURVE_DRIVES", "1,4,10");
  const char* out = std::getenv("TOLVANE_CURVE_OUT");
  const char* base = std::getenv("TOLVANE_BENCH_DIR");

  std::ofstream table(out ? out : "curve.tsv");
  table << "files\tdrives\tindexed\tfind_s\tfirst_read_s\tfirst_read_per_find\tre_read_s\tre_read_per_find\t"
           "peak_growth_mib\tindex_bytes_per_file\tfind_p50_ms\tfind_p99_ms\tundated_raws\tundated_s\n";
  std::printf("%9s %6s %9s %8s %8s %6s %8s %6s %8s %8s %8s %8s %8s %8s\n", "files", "drives", "indexed", "find s",
              "1st s", "/find", "again s", "/find", "+peak MiB", "B/file", "p50 ms", "p99 ms", "undated", "read s");
  for (long files : sizes)
    for (long drives : driveCounts) {
      std::string pattern = std::string(base ? base : "/var/tmp") + "/tolvane-curve-XXXXXX";
      if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
      }
      const Point p = measure(pattern, files, drives);
      std::error_code ignored;
      fs::remove_all(pattern, ignored);
      std::printf("%9ld %6ld %9zu %8.2f %8.2f %6.2f %8.3f %6.3f %8.1f %8.1f %8.3f %8.3f %8zu %8.2f\n", p.files,
                  p.drives, p.indexed, p.find, p.first, p.first / p.find, p.again, p.again / p.find, p.peakMiB,
                  p.bytesPerFile, p.p50ms, p.p99ms, p.undated, p.undatedSeconds);
      std::fflush(stdout);
      table << p.files << '\t' << p.drives << '\t' << p.indexed << '\t' << p.find << '\t' << p.first << '\t'
            << p.first / p.find << '\t' << p.again << '\t' << p.again / p.find << '\t' << p.peakMiB << '\t'
            << p.bytesPerFile << '\t' << p.p50ms << '\t' << p.p99ms << '\t' << p.undated << '\t'
            << p.undatedSeconds << '\n'
            << std::flush;
    }
  return 0;
}
