// The folder scanner over one generated tree of 200,000 photographs in 4,000
// folders with 50,000 other files, page cache warm: its first read into a
// new index and its second read of the unchanged tree, beside two baselines
// over the same tree, `find TREE -printf '%s %T@ %p\n'` and plocate's
// `updatedb` (a first build, then a rebuild with the old file present).
// Ends with the ratios and the peak memory of the first read.
//
// TOLVANE_BENCH_DIR chooses where the tree is made (default /var/tmp, which
// updatedb's usual configuration does not leave out); it is removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Fastest.h"
#include "Process.h"
#include "drives/Scanner.h"
#include "support/Run.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

using bench::resetPeak;
using bench::statusKiB;
using test::quietly;

struct Setting {
  std::string work;  // a fresh folder for everything below
  std::string tree;
  std::string index;
  std::string locateDb;
  Drive drive;
  bool updatedb = false;
};

Setting setting;
bench::Fastest fastest;
long scanPeakKiB = 0, scanGrowthKiB = 0;

void removeIndex() {
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(setting.index + end);
}

std::unique_ptr<PhotoIndex> newIndex() {
  removeIndex();
  auto index = std::make_unique<PhotoIndex>(setting.index);
  index->saveDrive(setting.drive);
  return index;
}

void ScanFirstRead(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<PhotoIndex> index = newIndex();
    Scanner scanner;
    resetPeak();
    const long before = statusKiB("VmRSS");
    const double start = bench::seconds();
    const Scanner::Outcome outcome = scanner.scan(setting.drive, *index);
    fastest.record(state, "scan, first read", bench::seconds() - start);
    scanPeakKiB = std::max(scanPeakKiB, statusKiB("VmHWM"));
    scanGrowthKiB = std::max(scanGrowthKiB, statusKiB("VmHWM") - before);
    bench::checkDone(state, outcome);
    state.counters["raws"] = static_cast<double>(scanner.progress().raws);
    state.counters["folders"] = static_cast<double>(scanner.progress().folders);
  }
}

void ScanSecondRead(benchmark::State& state) {
  std::unique_ptr<PhotoIndex> index = newIndex();
  bench::checkDone(state, Scanner().scan(setting.drive, *index));
  for (auto _ : state) {
    Scanner scanner;
    const double start = bench::seconds();
    const Scanner::Outcome outcome = scanner.scan(setting.drive, *index);
    fastest.record(state, "scan, second read", bench::seconds() - start);
    bench::checkDone(state, outcome);
  }
}

void Find(benchmark::State& state) {
  for (auto _ : state) {
    const double start = bench::seconds();
    const int status = quietly({"find", setting.tree, "-printf", "%s %T@ %p\n"});
    fastest.record(state, "find", bench::seconds() - start);
    if (status != 0) state.SkipWithError("find failed");
  }
}

int updatedb() {
  // --prunepaths "" so that no configured path (/tmp, say) leaves the tree out.
  return quietly({"updatedb", "-U", setting.tree, "-o", setting.locateDb, "--prunepaths", ""});
}

void UpdatedbFirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    std::filesystem::remove(setting.locateDb);
    const double start = bench::seconds();
    const int status = updatedb();
    fastest.record(state, "updatedb, first build", bench::seconds() - start);
    if (status != 0) state.SkipWithError("updatedb failed");
  }
}

void UpdatedbRebuild(benchmark::State& state) {
  if (!std::filesystem::exists(setting.locateDb) && updatedb() != 0) state.SkipWithError("updatedb failed");
  for (auto _ : state) {
    const double start = bench::seconds();
    const int status = updatedb();
    fastest.record(state, "updatedb, rebuild", bench::seconds() - start);
    if (status != 0) state.SkipWithError("updatedb failed");
  }
}

void summary() {
  fastest.print();
  fastest.ratio("first read / find", "scan, first read", "find", "goal: at most 1");
  fastest.ratio("second read / find", "scan, second read", "find", "goal: under 0.1");
  fastest.ratio("second read / updatedb rebuild", "scan, second read", "updatedb, rebuild", "goal: under 1");
  fastest.ratio("first read / updatedb first build", "scan, first read", "updatedb, first build", "goal: at most 1");
  std::printf("peak resident memory during the first read: %.1f MiB (%.1f MiB above what was resident before it)\n",
              scanPeakKiB / 1024.0, scanGrowthKiB / 1024.0);
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  using namespace tolvane;
  benchmark::Initialize(&argc, argv);

  const char* base = std::getenv("TOLVANE_BENCH_DIR");
  std::string pattern = std::string(base ? base : "/var/tmp") + "/tolvane-scan-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  setting.work = pattern;
  setting.tree = setting.work + "/tree";
  setting.index = setting.work + "/index.db";
  setting.locateDb = setting.work + "/plocate.db";
  setting.drive.id = "bench";
  setting.drive.name = "Bench";
  setting.drive.mount = setting.tree;
  setting.updatedb = quietly({"updatedb", "--version"}) == 0;

  tools::TreeShape shape;
  shape.seed = 7;
  shape.photos = 200'000;
  shape.folders = 4'000;
  shape.others = 50'000;
  {
    // The report goes before anything is measured, so it adds nothing to the peak.
    const double start = bench::seconds();
    const tools::TreeReport tree = tools::makePhotoTree(setting.tree, shape);
    std::printf("tree: %zu folders, %zu files (%zu to be indexed), made in %.1f s, under %s\n", tree.folders.size(),
                tree.files.size(), tree.indexed().size(), bench::seconds() - start, setting.tree.c_str());
  }
  quietly({"find", setting.tree, "-printf", "%s %T@ %p\n"});  // warm the page cache

  auto add = [](const char* name, void (*run)(benchmark::State&), int iterations) {
    benchmark::RegisterBenchmark(name, run)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  add("scan/first_read", ScanFirstRead, 3);
  add("scan/second_read", ScanSecondRead, 10);
  add("baseline/find", Find, 3);
  if (setting.updatedb) {
    add("baseline/updatedb_first_build", UpdatedbFirstBuild, 3);
    add("baseline/updatedb_rebuild", UpdatedbRebuild, 3);
  } else {
    std::printf("updatedb (Debian package plocate) is not installed: its baseline is left out\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();

  std::error_code ignored;
  std::filesystem::remove_all(setting.work, ignored);
  return 0;
}
