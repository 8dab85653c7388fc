// Tolvane beside what a Linux photographer would use instead, on one
// generated tree of photographs with real raw headers in dated folders
// (TOLVANE_PEERS_PHOTOS pictures, 100,000 unless it says otherwise: 125,019
// files, with a quarter as many other files and a 32nd as many day
// folders): GNOME Tracker 3 (its file system miner and its extractor), KDE
// Baloo (baloo_file and its extractor), plocate's updatedb and an ExifTool
// dump of every capture time. Tracker and Baloo run headless on a session
// bus of their own, with a home folder and settings of their own that name
// the tree alone; nothing of the machine's own home is read or written.
//
// Each round (TOLVANE_PEERS_ROUNDS, 3 unless it says otherwise) measures
// each peer beside a run of tolvane-cli on the same tree, one after the
// other: the first index with every capture time (Tolvane: `scan`, then
// `look-harder`, which reads every raw's time), an unchanged re-index, one
// search by capture time (plocate: by name), 200 searches, the index's bytes
// per file of the tree and the peak memory of the indexing processes; and
// how many of the 200 pictures each search found. It prints one table of the
// medians, each as a ratio to Tolvane's in the same rounds.
//
// TOLVANE_PEERS=tracker,baloo,plocate,exiftool keeps to some peers
// (TOLVANE_PEERS_MISSED=1 names on stderr each raw a search missed); a peer
// that is not installed is left out, saying so (scripts/setup --peers
// installs them). TOLVANE_PEERS_TIMEOUT (seconds, 3600 unless it says
// otherwise) bounds each index; TOLVANE_BENCH_DIR (/var/tmp) holds the tree.
// Everything it starts is ended when it ends, on SIGINT and SIGTERM too.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Marked.h"
#include "Process.h"
#include "base/FrameKey.h"
#include "base/Path.h"
#include "samples/PhotoBytes.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

std::atomic<bool> interrupted{false};

int number(const char* variable, int fallback) {
  const char* text = std::getenv(variable);
  return text && *text ? std::atoi(text) : fallback;
}

// One picture the searches look for: a raw whose capture time no other raw shares.
struct Target {
  std::string path;      // absolute
  std::string name;      // its file name
  std::string captured;  // "YYYY:MM:DD HH:MM:SS"
  std::string exported;  // an exported JPEG of it, outside the tree, whose name holds no frame number
};

// What the whole run shares: where things are, the mark every program it
// starts carries, and how long an index may take.
struct Run {
  std::string work;  // everything of the run's own
  std::string tree;  // the photographs
  std::string mark;  // NAME=VALUE in the environment of every program started
  double timeout = 3600;
  std::int64_t files = 0;  // in the tree
  std::vector<Target> targets;
  std::string nothing;  // an exported JPEG whose time no raw has
};

// A program run to its end with its output in `out`, bounded by `seconds`.
struct Ran {
  bench::Finished end;
  std::string out;
};

Ran run(const Run& r, const std::vector<std::string>& argv, const std::vector<std::string>& env, double seconds) {
  std::vector<std::string> with = env;
  with.push_back(r.mark);
  const std::string out = r.work + "/out";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = bench::spawn(argv, with, true, out);
  if (pid < 0) throw std::runtime_error("could not start " + argv.at(0));
  Ran ran{bench::finish(pid, start, seconds, [] { return interrupted.load(); }), test::readFile(out)};
  if (interrupted) throw std::runtime_error("interrupted");
  return ran;
}

// Bytes that a file, or a folder with all it holds, takes on the disk.
std::int64_t diskBytes(const std::string& path) {
  std::int64_t sum = 0;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) sum += static_cast<std::int64_t>(st.st_blocks) * 512;
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
      if (lstat(entry.path().c_str(), &st) == 0) sum += static_cast<std::int64_t>(st.st_blocks) * 512;
  return sum;
}

// What one index did in one round.
struct Measured {
  double first = -1, again = -1, one = -1, many = -1;  // seconds
  double bytesPerFile = -1;
  double peakMiB = -1;
  int found = -1;                     // of the targets
  std::map<std::string, int> missed;  // the targets not found, by extension
  void miss(const Target& t) {
    ++missed[FrameKey::split(t.name).ext];
    if (std::getenv("TOLVANE_PEERS_MISSED")) std::fprintf(stderr, "missed %s (%s)\n", t.path.c_str(), t.captured.c_str());
  }
  std::string missing() const {
    std::string out;
    for (const auto& [ext, n] : missed) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + ext;
    return out.empty() ? "" : " (missed " + out + ")";
  }
};

// A way of indexing the tree and searching it.
class Indexer {
 public:
  virtual ~Indexer() = default;
  virtual std::string name() const = 0;
  // What is missing to run it, or "" when it can.
  virtual std::string missing() const = 0;
  // Measures everything once, from nothing; throws when it cannot.
  virtual Measured measure() = 0;
};

// Polls `check` (which says whether the index has settled, and whether
// anything moved since the last poll) every `every` seconds until it has
// settled for `still` seconds with nothing moving, or `seconds` have passed;
// the time since `start` at which it last moved.
double settle(const std::function<bool(bool& moved)>& check, std::chrono::steady_clock::time_point start,
              double seconds, double still, double every, const std::string& what) {
  using namespace std::chrono;
  auto lastMoved = steady_clock::now();
  for (;;) {
    if (interrupted) throw std::runtime_error("interrupted");
    const auto now = steady_clock::now();
    if (duration<double>(now - start).count() > seconds)
      throw std::runtime_error(what + " did not finish within " + std::to_string(static_cast<int>(seconds)) +
                               " s (TOLVANE_PEERS_TIMEOUT)");
    bool moved = false;
    const bool settled = check(moved);
    if (moved || !settled) lastMoved = steady_clock::now();
    else if (duration<double>(now - lastMoved).count() >= still) return duration<double>(lastMoved - start).count();
    std::this_thread::sleep_for(duration<double>(every));
  }
}

// A session bus of its own, with `env` in its environment and so in that of
// every program it starts; ended when it goes (what it started carries the
// run's mark, and bench::endMarked ends that).
class Bus {
 public:
  Bus(const Run& r, const std::string& folder, std::vector<std::string> env) : env(std::move(env)) {
    this->env.push_back(r.mark);
    const std::string file = folder + "/bus-address";
    std::filesystem::remove(file);
    if (!daemon.start({test::program("dbus-daemon"), "--session", "--nofork", "--print-address=1"}, this->env, file,
                      folder + "/bus.log") ||
        !test::waitFor(30, [&] { return test::readFile(file).find('\n') != std::string::npos; }))
      throw std::runtime_error("dbus-daemon did not start: " + test::readFile(folder + "/bus.log"));
    address = test::readFile(file);
    address = address.substr(0, address.find('\n'));
    this->env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
  }
  ~Bus() { daemon.stop(SIGTERM); }

  std::vector<std::string> env;  // what a program on this bus needs
  std::string address;

 private:
  test::Daemon daemon;
};

// tolvane-cli with an index of its own, on a home folder that holds the tree.
class Tolvane {
 public:
  explicit Tolvane(const Run& r) : r(r) {
    env = {"HOME=" + r.work + "/home", "TZ=UTC"};
    index = r.work + "/tolvane/index.db";
    std::filesystem::create_directories(r.work + "/tolvane");
  }

  Measured measure() {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(index + end);
    if (drive.empty()) drive = homeDrive();
    Measured m;
    const Ran scan = cli({"scan", "--drive", drive});
    const Ran harder = cli({"look-harder", "--drive", drive, r.nothing});
    m.first = scan.end.seconds + harder.end.seconds;
    m.peakMiB = std::max(scan.end.peakKiB, harder.end.peakKiB) / 1024.0;
    m.again = cli({"scan", "--drive", drive}).end.seconds;
    m.one = cli({"find", "--drive", drive, r.targets.front().exported}).end.seconds;
    std::vector<std::string> all{"find", "--drive", drive};
    for (const Target& t : r.targets) all.push_back(t.exported);
    const Ran many = cli(all);
    m.many = many.end.seconds;
    m.found = 0;
    for (const Target& t : r.targets) {
      bool found = false;
      for (const std::string& line : test::lines(many.out))
        found = found || (line.find("\"" + t.exported + "\"") != std::string::npos && line.find(t.name) != std::string::npos);
      if (found) ++m.found;
      else m.miss(t);
    }
    m.bytesPerFile = static_cast<double>(diskBytes(index) + diskBytes(index + "-wal")) / r.files;
    return m;
  }

 private:
  Ran cli(std::vector<std::string> args) {
    args.insert(args.begin(), {TOLVANE_CLI});
    args.insert(args.begin() + 2, {"--index", index});
    Ran ran = run(r, args, env, r.timeout);
    if (ran.end.status != 0) throw std::runtime_error("tolvane-cli " + args[1] + " failed: " + ran.out);
    return ran;
  }

  // The id of the home folder's drive, the one the tree is on.
  std::string homeDrive() {
    for (const std::string& line : test::lines(cli({"drives"}).out)) {
      if (line.find("\"startup\":true") == std::string::npos) continue;
      const std::size_t at = line.find("\"id\":\"");
      if (at != std::string::npos) return line.substr(at + 6, line.find('"', at + 6) - at - 6);
    }
    throw std::runtime_error("tolvane-cli drives named no startup disk");
  }

  const Run& r;
  std::vector<std::string> env;
  std::string index;
  std::string drive;
};

// Counts the targets whose search, `search(target)`, names their file.
void searchAll(Measured& m, const Run& r, const std::function<Ran(const Target&)>& search) {
  m.one = search(r.targets.front()).end.seconds;
  m.many = 0;
  m.found = 0;
  for (const Target& t : r.targets) {
    const Ran ran = search(t);
    m.many += ran.end.seconds;
    if (ran.out.find(t.name) != std::string::npos) ++m.found;
    else m.miss(t);
  }
}

// "2020-03-12T10:11:12Z" of "2020:03:12 10:11:12".
std::string isoTime(const std::string& captured) {
  std::string iso = captured;
  iso[4] = iso[7] = '-';
  iso[10] = 'T';
  return iso + "Z";
}

// GNOME Tracker 3: tracker-miner-fs-3 walks the tree and stores what it
// finds; tracker-extract-3, which the bus starts, then reads each file's
// metadata. Its settings, in GLib's key file, name the tree alone.
class Tracker final : public Indexer {
 public:
  explicit Tracker(const Run& r) : r(r), home(r.work + "/tracker") {}
  std::string name() const override { return "GNOME Tracker 3"; }
  std::string missing() const override {
    if (miner().empty() || test::program("tracker3").empty())
      return "Tracker 3 is not installed (Debian packages tracker, tracker-miner-fs, tracker-extract)";
    if (test::program("dbus-daemon").empty() || test::program("gdbus").empty())
      return "dbus-daemon or gdbus is missing (dbus-daemon, libglib2.0-bin)";
    return "";
  }

  Measured measure() override {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/config/glib-2.0/settings");
    std::filesystem::create_directories(home + "/run");
    chmod((home + "/run").c_str(), 0700);
    test::writeFile(home + "/config/glib-2.0/settings/keyfile",
                    "[org/freedesktop/tracker/miner/files]\n"
                    "index-recursive-directories=['" + r.tree + "']\n"
                    "index-single-directories=@as []\n"
                    "index-applications=false\n"
                    "index-removable-devices=false\n"
                    "index-optical-discs=false\n"
                    "enable-monitors=false\n"
                    "initial-sleep=0\n"
                    "throttle=0\n");
    Measured m;
    {
      bench::PeakOfMarked peak = sample();
      Bus bus(r, home, env());
      m.first = index(bus);
      m.peakMiB = peak.stop() / 1024.0;
      minerProcess.stop(SIGTERM);
    }
    bench::endMarked(r.mark);
    Bus bus(r, home, env());
    m.again = index(bus);
    searchAll(m, r, [&](const Target& t) {
      return run(r,
                 {test::program("tracker3"), "sparql", "--dbus-service", "org.freedesktop.Tracker3.Miner.Files", "-q",
                  "SELECT ?u WHERE { ?f nie:contentCreated \"" + isoTime(t.captured) +
                      "\"^^xsd:dateTime ; nie:isStoredAs ?u }"},
                 bus.env, 600);
    });
    m.bytesPerFile = static_cast<double>(diskBytes(home + "/cache/tracker3")) / r.files;
    minerProcess.stop(SIGTERM);
    return m;
  }

 private:
  static std::string miner() {
    return std::filesystem::exists("/usr/libexec/tracker-miner-fs-3") ? "/usr/libexec/tracker-miner-fs-3" : "";
  }
  std::vector<std::string> env() const {
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
            "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + home + "/run", "GSETTINGS_BACKEND=keyfile",
            // Local files only: no GVfs daemons, no volume monitors of removable drives.
            "GIO_USE_VFS=local", "GIO_USE_VOLUME_MONITOR=unix", "TZ=UTC", "LANG=C.UTF-8"};
  }
  bench::PeakOfMarked sample() const { return bench::PeakOfMarked(r.mark, {"tracker-miner-f", "tracker-extract"}); }

  std::string call(const Bus& bus, const std::string& dest, const std::string& object, const std::string& method,
                   const std::string& argument = "") {
    std::vector<std::string> argv{test::program("gdbus"), "call", "--session", "--dest", dest,
                                  "--object-path", object, "--method", method};
    if (!argument.empty()) argv.push_back(argument);
    return run(r, argv, bus.env, 60).out;
  }
  bool owned(const Bus& bus, const std::string& name) {
    return call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", name)
               .find("true") != std::string::npos;
  }

  // Starts the miner on `bus` and waits until it and the extractor are idle
  // with no file's metadata read for a while; the seconds until the last
  // change.
  double index(const Bus& bus) {
    const auto start = std::chrono::steady_clock::now();
    if (!minerProcess.start({miner(), "--initial-sleep", "0"}, bus.env, home + "/miner.log", home + "/miner.log"))
      throw std::runtime_error("tracker-miner-fs-3 did not start");
    std::string lastCount;
    return settle(
        [&](bool& moved) {
          if (!minerProcess.running()) throw std::runtime_error("tracker-miner-fs-3 ended: " + tail());
          if (!owned(bus, "org.freedesktop.Tracker3.Miner.Files")) return false;
          const std::string status = call(bus, "org.freedesktop.Tracker3.Miner.Files",
                                          "/org/freedesktop/Tracker3/Miner/Files",
                                          "org.freedesktop.Tracker3.Miner.GetStatus");
          // The extractor is started by the miner once there is something to
          // read, and ends a while after it has read all.
          const bool extracting =
              owned(bus, "org.freedesktop.Tracker3.Miner.Extract") &&
              call(bus, "org.freedesktop.Tracker3.Miner.Extract", "/org/freedesktop/Tracker3/Miner/Extract",
                   "org.freedesktop.Tracker3.Miner.GetStatus")
                      .find("'Idle'") == std::string::npos;
          const std::string count =
              run(r,
                  {test::program("tracker3"), "sparql", "--dbus-service", "org.freedesktop.Tracker3.Miner.Files",
                   "-q", "SELECT COUNT(?f) WHERE { ?f tracker:extractorHash ?h }"},
                  bus.env, 600)
                  .out;
          moved = count != lastCount;
          lastCount = count;
          return status.find("'Idle'") != std::string::npos && !extracting;
        },
        start, r.timeout, 15, 0.5, "Tracker");
  }
  std::string tail() const {
    const std::string log = test::readFile(home + "/miner.log");
    return log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  }

  const Run& r;
  const std::string home;
  test::Daemon minerProcess;
};

// KDE Baloo: baloo_file walks the folders its settings name and stores
// their names; baloo_file_extractor, which it starts, then reads each
// file's metadata. `balooctl status` says when all is read.
class Baloo final : public Indexer {
 public:
  explicit Baloo(const Run& r) : r(r), home(r.work + "/baloo") {}
  std::string name() const override { return "KDE Baloo"; }
  std::string missing() const override {
    if (test::program("baloo_file").empty() || test::program("balooctl").empty() ||
        test::program("baloosearch").empty())
      return "Baloo is not installed (Debian package baloo-kf5)";
    if (!std::filesystem::exists("/usr/lib/x86_64-linux-gnu/qt5/plugins/kf5/kfilemetadata/kfilemetadata_exiv2extractor.so"))
      return "Baloo's metadata extractors are not installed (Debian package libkf5filemetadata-bin)";
    if (test::program("dbus-daemon").empty()) return "dbus-daemon is missing (Debian package dbus-daemon)";
    return "";
  }

  Measured measure() override {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/config");
    std::filesystem::create_directories(home + "/run");
    chmod((home + "/run").c_str(), 0700);
    test::writeFile(home + "/config/baloofilerc",
                    "[Basic Settings]\nIndexing-Enabled=true\n\n"
                    "[General]\ndbVersion=2\nexclude filters version=8\nfirst run=true\n"
                    "folders[$e]=" + r.tree + "\nexclude folders[$e]=\n"
                    "only basic indexing=false\nindex hidden folders=false\n");
    Measured m;
    {
      bench::PeakOfMarked peak(r.mark, {"baloo_file"});
      Bus bus(r, home, env());
      m.first = index(bus);
      m.peakMiB = peak.stop() / 1024.0;
      indexer.stop(SIGTERM);
    }
    bench::endMarked(r.mark);
    Bus bus(r, home, env());
    m.again = index(bus);
    searchAll(m, r, [&](const Target& t) {
      std::vector<std::string> argv{test::program("baloosearch")};
      for (const std::string& term : query(t)) argv.push_back(term);
      return run(r, argv, bus.env, 600);
    });
    m.bytesPerFile = static_cast<double>(diskBytes(home + "/data/baloo")) / r.files;
    indexer.stop(SIGTERM);
    return m;
  }

 private:
  std::vector<std::string> env() const {
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
            "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + home + "/run", "QT_QPA_PLATFORM=offscreen",
            "TZ=UTC", "LANG=C.UTF-8"};
  }
  // Its query language compares capture times by the day only, so it is
  // asked for the target's capture day.
  static std::vector<std::string> query(const Target& t) {
    std::tm day{};
    day.tm_year = std::atoi(t.captured.substr(0, 4).c_str()) - 1900;
    day.tm_mon = std::atoi(t.captured.substr(5, 2).c_str()) - 1;
    day.tm_mday = std::atoi(t.captured.substr(8, 2).c_str()) + 1;
    const std::time_t next = timegm(&day);
    char after[16];
    std::strftime(after, sizeof after, "%Y-%m-%d", std::gmtime(&next));
    std::string from = t.captured.substr(0, 10);
    from[4] = from[7] = '-';
    return {"photoDateTimeOriginal>=" + from, "photoDateTimeOriginal<" + std::string(after)};
  }

  double index(const Bus& bus) {
    const auto start = std::chrono::steady_clock::now();
    if (!indexer.start({test::program("baloo_file")}, bus.env, home + "/baloo.log", home + "/baloo.log"))
      throw std::runtime_error("baloo_file did not start");
    std::string last;
    return settle(
        [&](bool& moved) {
          if (!indexer.running()) throw std::runtime_error("baloo_file ended: " + test::readFile(home + "/baloo.log"));
          const std::string status = run(r, {test::program("balooctl"), "status"}, bus.env, 60).out;
          moved = status != last;
          last = status;
          return status.find("Indexer state: Idle") != std::string::npos &&
                 status.find("Files waiting for content indexing: 0") != std::string::npos;
        },
        start, r.timeout, 10, 0.5, "Baloo");
  }

  const Run& r;
  const std::string home;
  test::Daemon indexer;
};

// plocate: updatedb's database of every name in the tree (no metadata), searched by name.
class Plocate final : public Indexer {
 public:
  explicit Plocate(const Run& r) : r(r), db(r.work + "/plocate.db") {}
  std::string name() const override { return "plocate (names only)"; }
  std::string missing() const override {
    return test::program("updatedb").empty() || test::program("plocate").empty()
               ? "plocate is not installed (Debian package plocate)"
               : "";
  }
  Measured measure() override {
    std::filesystem::remove(db);
    Measured m;
    const Ran first = build();
    m.first = first.end.seconds;
    m.peakMiB = first.end.peakKiB / 1024.0;
    m.again = build().end.seconds;
    searchAll(m, r, [&](const Target& t) { return run(r, {test::program("plocate"), "-d", db, "-b", t.name}, {}, 600); });
    m.bytesPerFile = static_cast<double>(diskBytes(db)) / r.files;
    return m;
  }

 private:
  Ran build() {
    Ran ran = run(r, {test::program("updatedb"), "-U", r.tree, "-o", db, "--prunepaths", ""}, {}, r.timeout);
    if (ran.end.status != 0) throw std::runtime_error("updatedb failed");
    return ran;
  }
  const Run& r;
  const std::string db;
};

// ExifTool: `exiftool -fast2 -r -csv -DateTimeOriginal` over the tree, its
// CSV kept as the index (it has no other, and reads everything again each
// time), searched with grep for the capture time.
class ExifTool final : public Indexer {
 public:
  explicit ExifTool(const Run& r) : r(r), csv(r.work + "/exiftool.csv") {}
  std::string name() const override { return "ExifTool CSV + grep"; }
  std::string missing() const override {
    return test::program("exiftool").empty() ? "exiftool is not installed (Debian package libimage-exiftool-perl)"
                                             : "";
  }
  Measured measure() override {
    Measured m;
    const Ran first = dump();
    m.first = first.end.seconds;
    m.peakMiB = first.end.peakKiB / 1024.0;
    m.again = dump().end.seconds;
    searchAll(m, r, [&](const Target& t) { return run(r, {test::program("grep"), "-F", t.captured, csv}, {}, 600); });
    m.bytesPerFile = static_cast<double>(diskBytes(csv)) / r.files;
    return m;
  }

 private:
  Ran dump() {
    Ran ran = run(r, {test::program("exiftool"), "-fast2", "-r", "-q", "-csv", "-DateTimeOriginal", r.tree}, {},
                  r.timeout);
    test::writeFile(csv, ran.out);
    // It exits 1 when some file held no metadata it knows (a sparse file, say).
    if (ran.end.status < 0 || ran.end.status > 1 || ran.out.empty()) throw std::runtime_error("exiftool failed");
    return ran;
  }
  const Run& r;
  const std::string csv;
};

double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One row of the table: each figure's median over the rounds, and the
// median and range of its ratio to Tolvane's run in the same round.
struct Figure {
  std::vector<double> values, ratios;
};

std::string cell(const Figure& f, double scale, const char* format) {
  if (f.values.empty()) return "—";
  char text[160];
  std::snprintf(text, sizeof text, format, median(f.values) * scale);
  std::string out = text;
  if (f.ratios.empty()) return out;
  // Three digits, and no exponent for the large ones.
  const auto digits = [](double x) {
    char t[32];
    std::snprintf(t, sizeof t, x >= 100 ? "%.0f" : "%.3g", x);
    return std::string(t);
  };
  const auto [low, high] = std::minmax_element(f.ratios.begin(), f.ratios.end());
  if (f.ratios.size() == 1) return out + " (" + digits(*low) + "×)";
  return out + " (" + digits(median(f.ratios)) + "×; " + digits(*low) + " – " + digits(*high) + ")";
}

struct Row {
  std::string name;
  Figure first, again, one, many, bytes, peak;
  std::vector<std::string> found;

  void add(const Measured& m, const Measured* tolvane) {
    const auto put = [&](Figure& f, double value, double base) {
      if (value < 0) return;
      f.values.push_back(value);
      if (tolvane && base > 0) f.ratios.push_back(value / base);
    };
    put(first, m.first, tolvane ? tolvane->first : 0);
    put(again, m.again, tolvane ? tolvane->again : 0);
    put(one, m.one, tolvane ? tolvane->one : 0);
    put(many, m.many, tolvane ? tolvane->many : 0);
    put(bytes, m.bytesPerFile, tolvane ? tolvane->bytesPerFile : 0);
    put(peak, m.peakMiB, tolvane ? tolvane->peakMiB : 0);
    found.push_back(std::to_string(m.found) + m.missing());
  }
};

void printTable(const std::vector<Row>& rows, std::size_t targets) {
  std::printf(
      "\n| | first index with capture times, s | unchanged re-index, s | one search, ms | %zu searches, s |"
      " index bytes per file | peak memory, MiB | found of %zu |\n|---|---|---|---|---|---|---|---|\n",
      targets, targets);
  for (const Row& row : rows) {
    std::string found;
    for (const std::string& f : row.found) found += (found.empty() ? "" : "; ") + f;
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", row.name.c_str(), cell(row.first, 1, "%.1f").c_str(),
                cell(row.again, 1, "%.2f").c_str(), cell(row.one, 1000, "%.0f").c_str(),
                cell(row.many, 1, "%.2f").c_str(), cell(row.bytes, 1, "%.0f").c_str(),
                cell(row.peak, 1, "%.0f").c_str(), found.c_str());
  }
  std::printf("(medians of the rounds; in brackets the ratio to Tolvane's run beside it in the same round: median; "
              "lowest – highest)\n");
  std::fflush(stdout);
}

// The tree, its targets and their exported JPEGs.
void makeTree(Run& r, int photos) {
  tools::TreeShape shape;
  shape.photos = photos;
  shape.others = photos / 4;
  shape.folders = std::max(1, photos / 32);
  const tools::TreeReport made = tools::makePhotoTree(r.tree, shape, tools::withHeaders);
  r.files = static_cast<std::int64_t>(made.files.size());
  std::map<std::string, int> times;
  std::vector<const tools::MadeFile*> raws;
  for (const tools::MadeFile& f : made.files)
    if (f.what == tools::Made::raw && f.indexed && !f.captured.empty()) {
      ++times[f.captured];
      raws.push_back(&f);
    }
  std::erase_if(raws, [&](const tools::MadeFile* f) { return times[f->captured] > 1; });
  const std::size_t count = std::min<std::size_t>(200, raws.size());
  namespace pb = PhotoBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const tools::MadeFile& f = *raws[i * raws.size() / count];
    std::string letters;
    for (std::size_t n = i;; n = n / 26 - 1) {
      letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
      if (n < 26) break;
    }
    Target t{r.tree + "/" + f.rel, Path::last(f.rel), f.captured, r.work + "/exports/edit-" + letters + ".jpg"};
    test::writeFile(t.exported,
                    pb::jpeg({pb::exifSegment({f.make, f.model, "Adobe Photoshop Lightroom Classic 12.0", "", f.captured, ""})}));
    r.targets.push_back(t);
  }
  r.nothing = r.work + "/exports/nothing.jpg";
  test::writeFile(r.nothing, pb::jpeg({pb::exifSegment({"FUJIFILM", "X-T3", "Adobe Photoshop Lightroom Classic 12.0",
                                                        "", "1999:01:01 00:00:00", ""})}));
  std::printf("tree: %lld files in %zu folders (%d pictures) with real raw headers, at %s; %zu searched raws\n",
              static_cast<long long>(r.files), made.folders.size(), photos, r.tree.c_str(), r.targets.size());
  std::fflush(stdout);
}

}  // namespace
}  // namespace tolvane

int main() {
  using namespace tolvane;
  struct sigaction on {};
  on.sa_handler = [](int) { interrupted = true; };
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &on, nullptr);

  const char* dir = std::getenv("TOLVANE_BENCH_DIR");
  std::string pattern = std::string(dir && *dir ? dir : "/var/tmp") + "/tolvane-peers-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("peers_bench: mkdtemp");
    return 1;
  }
  Run r;
  r.work = pattern;
  r.tree = r.work + "/home/Photos";
  r.mark = "TOLVANE_PEERS_RUN=" + r.work;
  r.timeout = number("TOLVANE_PEERS_TIMEOUT", 3600);
  const int rounds = number("TOLVANE_PEERS_ROUNDS", 3);
  const char* only = std::getenv("TOLVANE_PEERS");

  int status = 0;
  try {
    makeTree(r, number("TOLVANE_PEERS_PHOTOS", 100000));
    std::vector<std::unique_ptr<Indexer>> peers;
    peers.push_back(std::make_unique<Tracker>(r));
    peers.push_back(std::make_unique<Baloo>(r));
    peers.push_back(std::make_unique<Plocate>(r));
    peers.push_back(std::make_unique<ExifTool>(r));
    std::erase_if(peers, [&](const auto& p) {
      std::string key = p->name().find("Tracker") != std::string::npos  ? "tracker"
                        : p->name().find("Baloo") != std::string::npos  ? "baloo"
                        : p->name().find("plocate") != std::string::npos ? "plocate"
                                                                          : "exiftool";
      if (only && std::string(only).find(key) == std::string::npos) return true;
      if (const std::string why = p->missing(); !why.empty()) {
        std::printf("%s left out: %s\n", p->name().c_str(), why.c_str());
        return true;
      }
      return false;
    });
    Tolvane tolvane(r);
    std::vector<Row> rows(1 + peers.size());
    rows[0].name = "Tolvane";
    for (std::size_t i = 0; i < peers.size(); ++i) rows[i + 1].name = peers[i]->name();
    for (int round = 1; round <= rounds; ++round) {
      for (std::size_t i = 0; i < peers.size(); ++i) {
        const Measured ours = tolvane.measure();
        rows[0].add(ours, nullptr);
        std::printf("round %d, Tolvane: first %.2f s, again %.3f s, one %.0f ms, many %.2f s, found %d%s; load %s",
                    round, ours.first, ours.again, ours.one * 1000, ours.many, ours.found, ours.missing().c_str(),
                    test::readFile("/proc/loadavg").c_str());
        std::fflush(stdout);
        try {
          const Measured theirs = peers[i]->measure();
          rows[i + 1].add(theirs, &ours);
          std::printf("round %d, %s: first %.2f s, again %.3f s, one %.0f ms, many %.2f s, found %d%s; load %s",
                      round, peers[i]->name().c_str(), theirs.first, theirs.again, theirs.one * 1000, theirs.many,
                      theirs.found, theirs.missing().c_str(), test::readFile("/proc/loadavg").c_str());
        } catch (const std::runtime_error& e) {
          if (interrupted) throw;
          std::printf("round %d, %s failed: %s\n", round, peers[i]->name().c_str(), e.what());
          status = 1;
        }
        bench::endMarked(r.mark);
        std::fflush(stdout);
      }
      // After every round, so that a run cut short still leaves its figures.
      printTable(rows, r.targets.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "peers_bench: %s\n", e.what());
    status = 1;
  }
  bench::endMarked(r.mark);
  if (!std::getenv("TOLVANE_KEEP")) std::filesystem::remove_all(r.work);
  return status;
}
