// The folder scanner over a real network share: a generated tree of 20,000
// photographs in 1,000 folders with 5,000 other files, served by Samba on
// 127.0.0.1 and mounted through GVfs as on a desktop (the share tests'
// harness, tests/support/Shares.h). Its first read of the share the network
// way into a new index and its second read of the unchanged share, beside
// `find MOUNT -printf '%s %T@ %p\n'` over the same GVfs mount, each run on
// the share mounted afresh. Ends with the ratios. Needs root, Samba and GVfs
// (scripts/setup installs them); says why and ends otherwise.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Fastest.h"
#include "drives/Scanner.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

struct Setting {
  std::string index;
  Drive drive;
  std::string url;  // of the share
  std::unique_ptr<test::GvfsDesktop> desktop;
};

Setting setting;
bench::Fastest fastest;

std::unique_ptr<PhotoIndex> newIndex() {
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(setting.index + end);
  auto index = std::make_unique<PhotoIndex>(setting.index);
  index->saveDrive(setting.drive);
  return index;
}

// Mounts the share in a desktop session of its own before each timed run,
// so that no run finds what GVfs and the kernel remember of the one before
// (a read once a day finds nothing either); the server's own caches stay
// warm, as on a NAS. (Mounted again in the same session, GVfs's FUSE folder
// answers with errors for a few seconds.)
bool mountAfresh(std::string* error = nullptr) {
  setting.desktop.reset();
  setting.desktop = std::make_unique<test::GvfsDesktop>();
  if (!setting.desktop->skip.empty()) {
    if (error) *error = setting.desktop->skip;
    return false;
  }
  const std::optional<std::string> mount = setting.desktop->mount(setting.url, "", error);
  if (mount) setting.drive.mount = *mount;
  return mount.has_value();
}

bool remount(benchmark::State& state) {
  if (state.error_occurred()) return false;
  state.PauseTiming();
  const bool done = mountAfresh();
  state.ResumeTiming();
  if (!done) state.SkipWithError("the share could not be mounted again");
  return done;
}

// One timed read of the share, mounted afresh, by `scanner` into `index`;
// false when the share could not be mounted again.
bool timedRead(benchmark::State& state, const std::string& name, Scanner& scanner, PhotoIndex& index) {
  if (!remount(state)) return false;
  const double start = bench::seconds();
  const Scanner::Outcome outcome = scanner.scan(setting.drive, index);
  fastest.record(state, name, bench::seconds() - start);
  bench::checkDone(state, outcome);
  return true;
}

void ShareFirstRead(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<PhotoIndex> index = newIndex();
    Scanner scanner;
    if (!timedRead(state, "share, first read", scanner, *index)) break;
    state.counters["raws"] = static_cast<double>(scanner.progress().raws);
    state.counters["folders"] = static_cast<double>(scanner.progress().folders);
  }
}

void ShareSecondRead(benchmark::State& state) {
  std::unique_ptr<PhotoIndex> index = newIndex();
  bench::checkDone(state, Scanner().scan(setting.drive, *index));
  for (auto _ : state) {
    Scanner scanner;
    if (!timedRead(state, "share, second read", scanner, *index)) break;
  }
}

void FindOverTheShare(benchmark::State& state) {
  for (auto _ : state) {
    if (!remount(state)) break;
    const double start = bench::seconds();
    const test::Ran ran = test::runWithin(600, {test::program("find"), setting.drive.mount, "-printf", "%s %T@ %p\n"});
    fastest.record(state, "find over the share", bench::seconds() - start);
    if (ran.status != 0) state.SkipWithError("find failed");
  }
}

void summary() {
  fastest.print();
  fastest.ratio("first read / find over the share", "share, first read", "find over the share", "goal: at most 1");
  fastest.ratio("second read / first read", "share, second read", "share, first read", "goal: well under 1");
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  using namespace tolvane;
  benchmark::Initialize(&argc, argv);
  test::SambaServer samba;
  if (!samba.skip.empty()) {
    std::fprintf(stderr, "share_bench: %s\n", samba.skip.c_str());
    return 1;
  }
  tools::TreeShape shape;
  shape.photos = 20000;
  shape.folders = 1000;
  shape.others = 5000;
  const tools::TreeReport made = tools::makePhotoTree(samba.photos, shape);
  setting.url = samba.url("photos");
  std::string error;
  if (!mountAfresh(&error)) {
    std::fprintf(stderr, "share_bench: %s\n", error.c_str());
    setting.desktop.reset();
    return 1;
  }
  test::TempDir work;
  setting.index = work / "index.db";
  setting.drive.id = "net:127.0.0.1/photos";
  setting.drive.name = "photos";
  setting.drive.network = true;
  std::printf("tree: %zu files in %zu folders, served by smbd on port %d, mounted at %s\n", made.files.size(),
              made.folders.size(), samba.port, setting.drive.mount.c_str());

  benchmark::RegisterBenchmark("ShareFirstRead", ShareFirstRead)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("ShareSecondRead", ShareSecondRead)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("FindOverTheShare", FindOverTheShare)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();
  setting.desktop.reset();
  return 0;
}
