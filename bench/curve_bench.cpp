// The cost curve of reading drives and searching them as the archive grows:
// for each size (files in all) and each number of drives, generated trees of
// sparse files, page cache warm. Each row gives the first read of every drive
// into a new index (up to four drives at once, as the application reads
// them) and an unchanged re-read, both beside `find -printf '%s %T@ %p\n'`
// over the same trees; how far the first read raises the peak resident memory
// above what was resident before it (each row runs in a process of its own,
// so no row's peak hides in memory an earlier one left behind); the index
// file's bytes per indexed file; the median and 99th percentile of `find` for
// exported JPEGs; and reading the capture times of up to 100,000 undated raws
// as look harder does (the raws are sparse, so each read finds no time).
//
// Prints the table and writes it as tab-separated values to
// TOLVANE_CURVE_OUT (default curve.tsv); scripts/plot-curve draws it.
// TOLVANE_CURVE_FILES and TOLVANE_CURVE_DRIVES are comma-separated lists
// (default 100000,1000000,3000000 and 1,4,10); TOLVANE_BENCH_DIR chooses
// where the trees are made (default /var/tmp). Run as root, each drive's tree
// is made on an ext4 image of its own, loop-mounted, as a drive would be;
// otherwise, or when no image can be made or mounted, in plain folders, and
// the run says why. Each row's trees are unmounted and removed before the
// next is made, and on the way out however the run ends (a failed step, an
// exception, SIGINT, SIGTERM or SIGHUP).
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fastest.h"
#include "Process.h"
#include "base/ThreadSafety.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "support/Mounted.h"
#include "support/Run.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using bench::resetPeak;
using bench::seconds;
using bench::statusKiB;
using test::quietly;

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

// The trees of one row, in a fresh folder under `base`, each drive's on a
// loop-mounted ext4 image of its own where this can be done, in a plain
// folder otherwise. Everything goes away with the object, or with the run
// when a signal ends it first (see `endOnSignals`). One thread.
class Trees {
 public:
  Trees(const std::string& base, long files, long drives);
  ~Trees();
  Trees(const Trees&) = delete;
  Trees& operator=(const Trees&) = delete;

  const std::string& root() const { return top; }
  std::string drive(long d) const { return top + "/drives/drive" + std::to_string(d); }
  bool onImages() const { return why.empty(); }
  const std::string& whyFolders() const { return why; }

  // Unmounts and removes everything; for the signal's thread too.
  static void clearLive();

 private:
  void clear() REQUIRES(liveLock);

  static Mutex liveLock;
  static Trees* live GUARDED_BY(liveLock);
  std::string top;
  std::string why;  // empty while the trees are on images
  std::vector<std::unique_ptr<test::Mounted>> mounts GUARDED_BY(liveLock);
};

Mutex Trees::liveLock;
Trees* Trees::live = nullptr;

Trees::Trees(const std::string& base, long files, long drives) : top(base + "/tolvane-curve-XXXXXX") {
  if (!mkdtemp(top.data())) throw std::runtime_error("can't make a folder under " + base);
  Held held(liveLock);
  live = this;
  fs::create_directories(top + "/images");
  if (geteuid() != 0) why = "not running as root";
  // Room for every file and folder the tree makes; ext4 holds at most 256
  // inodes per MiB of image, which is sparse, so only what is written costs.
  const long inodes = files / drives + files / drives / 10 + 1000;
  for (long d = 0; d < drives; ++d) {
    fs::create_directories(drive(d));
    if (!why.empty()) continue;
    mounts.push_back(std::make_unique<test::Mounted>(drive(d)));
    const std::string image = top + "/images/drive" + std::to_string(d) + ".img";
    if (mounts.back()->ext4(image, static_cast<int>(inodes / 200 + 256), static_cast<int>(inodes))) continue;
    why = "mkfs.ext4 or a loop mount failed";
    mounts.clear();  // unmounts those made before it
  }
}

Trees::~Trees() {
  Held held(liveLock);
  clear();
  live = nullptr;
}

void Trees::clear() {
  mounts.clear();
  std::error_code ignored;
  fs::remove_all(top, ignored);
}

void Trees::clearLive() {
  Held held(liveLock);
  if (live) live->clear();
}

// SIGINT, SIGTERM and SIGHUP wait for a thread of their own, which takes the
// trees away and ends the run. Call before any other thread starts, so that
// every thread leaves these signals to it.
void endOnSignals() {
  static sigset_t ending;
  sigemptyset(&ending);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, s);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::thread([] {
    int got = 0;
    sigwait(&ending, &got);
    std::fprintf(stderr, "\nsignal %d: removing the trees\n", got);
    Trees::clearLive();
    _exit(128 + got);
  }).detach();
}

Point measure(const Trees& trees, long files, long driveCount) {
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
    drive.mount = trees.drive(d);
    drive.connected = true;
    const tools::TreeReport made = tools::makePhotoTree(drive.mount, shape);
    p.indexed += made.indexed().size();
    for (const tools::MadeFile& f : made.files)
      if (f.what == tools::Made::exportedJpeg && jpegs.size() < jpegsSearched * (d + 1) / driveCount)
        jpegs.push_back(drive.mount + "/" + f.rel);
    drives.push_back(drive);
  }
  const std::string all = trees.root() + "/drives";
  quietly({"find", all, "-printf", "%s %T@ %p\n"});  // warm the page cache
  double start = seconds();
  quietly({"find", all, "-printf", "%s %T@ %p\n"});
  p.find = seconds() - start;

  const std::string path = trees.root() + "/index.db";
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

// Measures one row and adds it to the table; 0, or 1 when a step failed.
int row(long files, long driveCount, const std::string& table) {
  const char* base = std::getenv("TOLVANE_BENCH_DIR");
  try {
    const Trees trees(base ? base : "/var/tmp", files, driveCount);
    if (!trees.onImages()) std::fprintf(stderr, "trees in folders: %s\n", trees.whyFolders().c_str());
    const Point p = measure(trees, files, driveCount);
    const char* kind = trees.onImages() ? "ext4" : "folders";
    std::printf("%9ld %6ld %7s %9zu %8.2f %8.2f %6.2f %8.3f %6.3f %8.1f %8.1f %8.3f %8.3f %8zu %8.2f\n", p.files,
                p.drives, kind, p.indexed, p.find, p.first, p.first / p.find, p.again, p.again / p.find, p.peakMiB,
                p.bytesPerFile, p.p50ms, p.p99ms, p.undated, p.undatedSeconds);
    std::ofstream(table, std::ios::app) << p.files << '\t' << p.drives << '\t' << kind << '\t' << p.indexed << '\t'
                                        << p.find << '\t' << p.first << '\t' << p.first / p.find << '\t' << p.again
                                        << '\t' << p.again / p.find << '\t' << p.peakMiB << '\t' << p.bytesPerFile
                                        << '\t' << p.p50ms << '\t' << p.p99ms << '\t' << p.undated << '\t'
                                        << p.undatedSeconds << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
  using namespace tolvane;
  const char* out = std::getenv("TOLVANE_CURVE_OUT");
  const std::string table = out ? out : "curve.tsv";
  if (argc == 4 && std::string(argv[1]) == "--row") {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a run stopped part way takes its row's trees with it
    endOnSignals();
    return row(std::stol(argv[2]), std::stol(argv[3]), table);
  }

  // Each row runs in a process of its own, so that its peak starts from a
  // fresh heap and not from what the rows before it left behind.
  std::ofstream(table) << "files\tdrives\ttrees\tindexed\tfind_s\tfirst_read_s\tfirst_read_per_find\tre_read_s\t"
                          "re_read_per_find\tpeak_growth_mib\tindex_bytes_per_file\tfind_p50_ms\tfind_p99_ms\t"
                          "undated_raws\tundated_s\n";
  std::printf("%9s %6s %7s %9s %8s %8s %6s %8s %6s %8s %8s %8s %8s %8s %8s\n", "files", "drives", "trees", "indexed",
              "find s", "1st s", "/find", "again s", "/find", "+peak MiB", "B/file", "p50 ms", "p99 ms", "undated",
              "read s");
  std::fflush(stdout);
  for (long files : numbers("TOLVANE_CURVE_FILES", "100000,1000000,3000000"))
    for (long drives : numbers("TOLVANE_CURVE_DRIVES", "1,4,10")) {
      // Spawned with this process's output, not through the tests' runner and
      // its pipes: a row whose parent is gone must still write as it takes its
      // trees away, which a pipe with no reader would end with SIGPIPE.
      std::string self = "/proc/self/exe", flag = "--row", f = std::to_string(files), d = std::to_string(drives);
      char* args[] = {self.data(), flag.data(), f.data(), d.data(), nullptr};
      pid_t pid = 0;
      int status = 0;
      if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args, environ) != 0 || waitpid(pid, &status, 0) != pid ||
          !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the row of %ld files on %ld drives failed\n", files, drives);
        return 1;
      }
    }
  return 0;
}
