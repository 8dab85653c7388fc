// A NAS at a distance: a generated tree of photographs with real raw headers
// (20,000 in 1,000 folders unless TOLVANE_LATENCY_PHOTOS and _FOLDERS say
// otherwise) served by Samba on 127.0.0.1 and mounted through GVfs, and the
// same folder over SSHFS from a private sshd, each through a relay that
// holds every packet 0, 2 and 10 ms each way (TOLVANE_LATENCY_MS=0,2,10; the
// kernel here has no netem; TOLVANE_LATENCY_SHARES=sshfs or gvfs keeps to
// one kind of share). For each: the first read of the share into a
// new index, an unchanged read right after mounting it again, and look harder
// over every undated raw, beside `find MOUNT -printf '%s %T@ %p\n'` and
// `exiftool -fast2 -r -DateTimeOriginal MOUNT` over the same mount, each on
// the share mounted afresh; with the bytes each look carried from the server
// per raw. Over GVfs, the first read and the read again once more with the
// share's folders listed through GIO (as the window and tolvane-cli list
// them), each in a process of its own on the desktop's session bus; the
// reads before them list through the FUSE folder. TOLVANE_LATENCY_LOOK=0
// leaves out look harder and exiftool. Then how the share answers many calls at once: the first 64 KiB
// of 64 raws read one at a time against 64 others read 16 at once and 64
// more read 48 at once, in files a second, and over GVfs every folder listed with sizes and times by `gio
// list` (GIO's own call to GVfs's SMB backend, past the FUSE folder) against
// `find` over the mount. Needs root, Samba, GVfs, sshd and sshfs (scripts/setup) and
// exiftool (libimage-exiftool-perl) for its baseline; says why and leaves out
// what it cannot run.
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fastest.h"
#include "drives/Scanner.h"
#include "match/RawFinder.h"
#include "platform/linux/GioShareFiles.h"
#include "platform/linux/GioShareFolders.h"
#include "support/Relay.h"
#include "support/Shares.h"
#include "tools/PhotoTree.h"

namespace tolvane {
namespace {

std::vector<int> numbers(const char* variable, std::vector<int> fallback) {
  const char* text = std::getenv(variable);
  if (!text) return fallback;
  std::vector<int> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::atoi(part.c_str()));
  return out;
}

// One way of mounting the served folder through a relay, mounted afresh for
// each measurement so that nothing the client remembers helps it.
struct Share {
  std::string name;
  std::function<std::optional<std::string>(int port, std::string& error)> mount;  // the mount point
  std::function<void()> unmount;
};

struct Row {
  std::string share;
  int ms = 0;
  double find = 0, first = 0, again = 0, harder = 0, exiftool = 0;
  double harderBytes = 0, exiftoolBytes = 0;  // from the server, per raw
  std::int64_t raws = 0;
  double oneAtATime = 0, manyAtOnce = 0, mostAtOnce = 0;  // header reads a second
  double gioList = 0;                                     // GVfs only
  double gioFirst = 0, gioAgain = 0;                      // GVfs only: the reads with its folders listed through GIO
  // GVfs only, past the FUSE folder: GIO's reads of a header's first 64 KiB a
  // second, one at a time and 16 at once, and its folder listings a second,
  // one at a time and 12 at once.
  double gioReads = 0, gioReadsAtOnce = 0, gioLists = 0, gioListsAtOnce = 0;
  double gioHarder = 0, gioHarderBytes = 0;  // GVfs only: look harder with the headers read through GIO
  // GVfs only: the SMB requests each look harder sent per raw, with what they were.
  std::string harderRequests, gioHarderRequests;
};

// The SMB requests a share's client sent between two counts of its relay,
// per raw: how many, and of which command.
std::string requestsPerRaw(const test::Relay::Smb& before, const test::Relay::Smb& after, std::int64_t raws) {
  const double each = static_cast<double>(std::max<std::int64_t>(1, raws));
  const auto sent = [&](int command) {
    const auto at = before.commands.find(command);
    return static_cast<double>(after.commands.count(command) ? after.commands.at(command) : 0) -
           static_cast<double>(at == before.commands.end() ? 0 : at->second);
  };
  const double all = static_cast<double>(after.requests - before.requests);
  const double create = sent(5), close = sent(6), read = sent(8), info = sent(16);
  char text[160];
  std::snprintf(text, sizeof text, "%.2f (open %.2f, read %.2f, close %.2f, query info %.2f, other %.2f)", all / each,
                create / each, read / each, close / each, info / each, (all - create - close - read - info) / each);
  return text;
}

// Files to read at once, for the second and third part of the probe.
constexpr int atOnce = 16;
constexpr int mostAtOnce = 48;
constexpr std::size_t probed = 64;

// Reads the first 64 KiB of each file, `threads` files at a time; files a
// second.
double readsASecond(const std::vector<std::string>& files, int threads) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    std::vector<char> buffer(65536);
    for (std::size_t i; (i = next++) < files.size();) {
      const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      if (::pread(fd, buffer.data(), buffer.size(), 0) < 0) std::perror(files[i].c_str());
      ::close(fd);
    }
  };
  const double start = bench::seconds();
  std::vector<std::thread> running;
  for (int i = 0; i < threads; ++i) running.emplace_back(work);
  for (std::thread& thread : running) thread.join();
  return static_cast<double>(files.size()) / (bench::seconds() - start);
}

// `each` of the `count` items, `threads` at a time; items a second.
double itemsASecond(std::size_t count, int threads, const std::function<void(std::size_t)>& each) {
  std::atomic<std::size_t> next{0};
  const double start = bench::seconds();
  std::vector<std::thread> running;
  for (int i = 0; i < threads; ++i)
    running.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) each(i);
    });
  for (std::thread& thread : running) thread.join();
  return static_cast<double>(count) / (bench::seconds() - start);
}

// The first 64 KiB of a file through GIO.
void gioRead(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  if (GFileInputStream* in = g_file_read(file, nullptr, nullptr)) {
    std::vector<char> buffer(65536);
    gsize got = 0;
    g_input_stream_read_all(G_INPUT_STREAM(in), buffer.data(), buffer.size(), &got, nullptr, nullptr);
    g_object_unref(in);
  }
  g_object_unref(file);
}

// Runs `work` in a process of its own that takes `env` (the desktop's
// session bus) before GIO's first use, since GIO keeps the first bus it
// meets; the `count` figures it gave, or none when it could not run.
std::vector<double> inOwnProcess(const std::vector<std::string>& env, std::size_t count,
                                 const std::function<std::vector<double>()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    for (const std::string& variable : env) ::putenv(::strdup(variable.c_str()));
    std::vector<double> figures = work();
    figures.resize(count, -1);
    [[maybe_unused]] const ssize_t written = ::write(ends[1], figures.data(), count * sizeof(double));
    ::_exit(0);
  }
  ::close(ends[1]);
  std::vector<double> out(count);
  const auto bytes = static_cast<ssize_t>(count * sizeof(double));
  if (child < 0 || ::read(ends[0], out.data(), count * sizeof(double)) != bytes) out.clear();
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return out;
}

// How GVfs answers GIO's own calls, one at a time and many at once.
std::vector<double> gioProbe(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                             const std::vector<std::string>& env) {
  std::vector<double> out = inOwnProcess(env, 4, [&] {
    const GioShareFolders gio;
    const std::size_t half = files.size() / 2, halfFolders = folders.size() / 2;
    return std::vector<double>{
        itemsASecond(half, 1, [&](std::size_t i) { gioRead(files[i]); }),
        itemsASecond(files.size() - half, atOnce, [&](std::size_t i) { gioRead(files[half + i]); }),
        itemsASecond(halfFolders, 1, [&](std::size_t i) { gio.list(folders[i]); }),
        itemsASecond(folders.size() - halfFolders, 12, [&](std::size_t i) { gio.list(folders[halfFolders + i]); })};
  });
  out.resize(4, 0.0);
  return out;
}

double timed(const std::function<void()>& work) {
  const double start = bench::seconds();
  work();
  return bench::seconds() - start;
}

// One read of `drive` into the index at `indexPath` in a process of its own
// on the desktop's bus, with the share's folders listed through GIO; its
// seconds, or a negative number when GIO does not take the share for
// GVfs's or the read did not end done.
double readThroughGio(const Drive& drive, const std::string& indexPath, const std::vector<std::string>& env) {
  const std::vector<double> took = inOwnProcess(env, 1, [&] {
    Scanner::Options options;
    options.shareFolders = std::make_shared<GioShareFolders>();
    if (!options.shareFolders->serves(drive.mount)) return std::vector<double>{-1};
    PhotoIndex index(indexPath);
    Scanner scanner(options);
    Scanner::Outcome outcome = Scanner::Outcome::cancelled();
    const double seconds = timed([&] { outcome = scanner.scan(drive, index); });
    return std::vector<double>{outcome.is() == Scanner::Outcome::Case::done ? seconds : -1};
  });
  return took.empty() ? -1 : took[0];
}

// Look harder over every undated raw of `drive` in the index at
// `indexPath`, in a process of its own on the desktop's bus, with the
// headers read through GIO; its seconds, negative when it could not run.
double lookHarderThroughGio(const Drive& drive, const std::string& indexPath, const std::vector<std::string>& env) {
  const std::vector<double> took = inOwnProcess(env, 1, [&] {
    PhotoIndex index(indexPath);
    RawFinder finder(index, std::make_shared<GioShareFiles>());
    return std::vector<double>{timed([&] {
      finder.lookHarder(
          {"1999:01:01 00:00:00"}, {drive}, [] { return false; }, [](std::int64_t, std::int64_t) {});
    })};
  });
  return took.empty() ? -1 : took[0];
}

}  // namespace
}  // namespace tolvane

int main() {
  using namespace tolvane;
  test::SambaServer samba;
  if (!samba.skip.empty()) {
    std::fprintf(stderr, "latency_bench: %s\n", samba.skip.c_str());
    return 1;
  }
  tools::TreeShape shape;
  shape.photos = numbers("TOLVANE_LATENCY_PHOTOS", {20000}).at(0);
  shape.folders = numbers("TOLVANE_LATENCY_FOLDERS", {1000}).at(0);
  shape.others = shape.photos / 4;
  const tools::TreeReport made = tools::makePhotoTree(samba.photos, shape, tools::withHeaders);
  const std::string exiftool = test::program("exiftool");
  std::printf("tree: %zu files in %zu folders with real raw headers; exiftool %s\n", made.files.size(),
              made.folders.size(), exiftool.empty() ? "not installed (libimage-exiftool-perl)" : "installed");

  std::vector<std::string> raws;  // relative to the share's top
  for (const tools::MadeFile& file : made.files)
    if (file.what == tools::Made::raw) raws.push_back(file.rel);
  std::vector<std::string> folders;
  for (const tools::MadeFolder& folder : made.folders)
    if (folder.indexed) folders.push_back(folder.rel);

  std::unique_ptr<test::GvfsDesktop> desktop;
  test::SshServer ssh;
  std::unique_ptr<test::SshfsMount> sshfs;
  test::TempDir work;
  std::vector<Share> shares;
  shares.push_back({"Samba through GVfs",
                    [&](int port, std::string& error) -> std::optional<std::string> {
                      desktop.reset();
                      desktop = std::make_unique<test::GvfsDesktop>();
                      if (!desktop->skip.empty()) {
                        error = desktop->skip;
                        return std::nullopt;
                      }
                      return desktop->mount("smb://127.0.0.1:" + std::to_string(port) + "/photos", "", &error);
                    },
                    [&] { desktop.reset(); }});
  if (ssh.skip.empty())
    shares.push_back({"SSHFS",
                      [&](int port, std::string& error) -> std::optional<std::string> {
                        sshfs.reset();
                        sshfs = std::make_unique<test::SshfsMount>(ssh, samba.photos, work / "sshfs", port);
                        if (!sshfs->skip.empty()) {
                          error = sshfs->skip;
                          return std::nullopt;
                        }
                        return sshfs->at;
                      },
                      [&] { sshfs.reset(); }});
  else std::printf("SSHFS left out: %s\n", ssh.skip.c_str());

  // TOLVANE_LATENCY_SHARES=gvfs or =sshfs keeps to one kind of share.
  const char* only = std::getenv("TOLVANE_LATENCY_SHARES");
  std::erase_if(shares, [&](const Share& share) {
    const std::string kind = share.name == "SSHFS" ? "sshfs" : "gvfs";
    return only && std::string(only).find(kind) == std::string::npos;
  });
  std::vector<Row> rows;
  for (const Share& share : shares) {
    for (const int ms : numbers("TOLVANE_LATENCY_MS", {0, 2, 10})) {
      const int serverPort = share.name == "SSHFS" ? ssh.port : samba.port;
      Row row;
      row.share = share.name;
      row.ms = ms;
      std::string error;
      Drive drive;
      drive.id = "net:nas/photos";
      drive.name = "photos";
      drive.network = true;
      drive.connected = true;
      const std::string indexPath = work / "index.db";
      for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(indexPath + end);
      PhotoIndex index(indexPath);
      index.saveDrive(drive);

      // Each measurement on the share mounted afresh, through a relay of its own.
      const auto onMount = [&](const std::function<void(test::Relay&)>& work) {
        test::Relay relay(serverPort, ms);
        const std::optional<std::string> at = share.mount(relay.port, error);
        if (!at) return false;
        drive.mount = *at;
        work(relay);
        share.unmount();
        return true;
      };
      bool ok = onMount([&](test::Relay&) {
        row.find = timed([&] {
          test::runWithin(3600, {test::program("find"), drive.mount, "-printf", "%s %T@ %p\n"});
        });
      });
      ok = ok && onMount([&](test::Relay&) {
             Scanner scanner;
             row.first = timed([&] { scanner.scan(drive, index); });
             row.raws = scanner.progress().raws;
           });
      ok = ok && onMount([&](test::Relay&) { row.again = timed([&] { Scanner().scan(drive, index); }); });
      // The same two reads with the folders listed through GIO, into an index of their own.
      const std::string gioIndex = work / "gio.db";
      if (ok && share.name != "SSHFS") {
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(gioIndex + end);
        PhotoIndex(gioIndex).saveDrive(drive);
        ok = onMount([&](test::Relay&) { row.gioFirst = readThroughGio(drive, gioIndex, desktop->env()); }) &&
             onMount([&](test::Relay&) { row.gioAgain = readThroughGio(drive, gioIndex, desktop->env()); });
      }
      // TOLVANE_LATENCY_LOOK=0 leaves out look harder and its baseline.
      const bool look = numbers("TOLVANE_LATENCY_LOOK", {1}).at(0) != 0;
      ok = ok && (!look || onMount([&](test::Relay& relay) {
             const std::uint64_t before = relay.toClient();
             const test::Relay::Smb sent = relay.smb();
             // A time no raw was taken at: every undated raw is read.
             row.harder = timed([&] {
               RawFinder(index).lookHarder(
                   {"1999:01:01 00:00:00"}, {drive}, [] { return false; }, [](std::int64_t, std::int64_t) {});
             });
             row.harderBytes = static_cast<double>(relay.toClient() - before) / std::max<std::int64_t>(1, row.raws);
             row.harderRequests = requestsPerRaw(sent, relay.smb(), row.raws);
           }));
      if (ok && look && !exiftool.empty())
        ok = onMount([&](test::Relay& relay) {
          const std::uint64_t before = relay.toClient();
          row.exiftool = timed([&] {
            test::runWithin(7200, {exiftool, "-fast2", "-r", "-q", "-DateTimeOriginal", drive.mount});
          });
          row.exiftoolBytes = static_cast<double>(relay.toClient() - before) / std::max<std::int64_t>(1, row.raws);
        });
      if (ok && look && share.name != "SSHFS")
        ok = onMount([&](test::Relay& relay) {
          const std::uint64_t before = relay.toClient();
          const test::Relay::Smb sent = relay.smb();
          row.gioHarder = lookHarderThroughGio(drive, gioIndex, desktop->env());
          row.gioHarderBytes = static_cast<double>(relay.toClient() - before) / std::max<std::int64_t>(1, row.raws);
          row.gioHarderRequests = requestsPerRaw(sent, relay.smb(), row.raws);
        });
      ok = ok && raws.size() >= 3 * probed && onMount([&](test::Relay&) {
             std::vector<std::string> parts[3];
             for (std::size_t i = 0; i < 3 * probed; ++i) parts[i % 3].push_back(drive.mount + "/" + raws[i]);
             row.oneAtATime = readsASecond(parts[0], 1);
             row.manyAtOnce = readsASecond(parts[1], atOnce);
             row.mostAtOnce = readsASecond(parts[2], mostAtOnce);
           });
      if (ok && share.name != "SSHFS")
        ok = onMount([&](test::Relay& relay) {
          std::vector<std::string> argv{test::program("gio"), "list", "-a", "standard::size,time::modified"};
          for (const std::string& folder : folders)
            argv.push_back("smb://127.0.0.1:" + std::to_string(relay.port) + "/photos/" + folder);
          row.gioList = timed([&] { test::run(argv, desktop->env()); });
        });
      if (ok && share.name != "SSHFS" && raws.size() >= 3 * probed)
        ok = onMount([&](test::Relay&) {
          std::vector<std::string> files, lists;
          for (std::size_t i = 3 * probed; i < std::min(raws.size(), 5 * probed); ++i)
            files.push_back(drive.mount + "/" + raws[i]);
          for (const std::string& folder : folders) lists.push_back(drive.mount + "/" + folder);
          const std::vector<double> probe = gioProbe(files, lists, desktop->env());
          row.gioReads = probe[0];
          row.gioReadsAtOnce = probe[1];
          row.gioLists = probe[2];
          row.gioListsAtOnce = probe[3];
        });
      if (!ok) {
        std::printf("%s at %d ms left out: %s\n", share.name.c_str(), ms, error.c_str());
        continue;
      }
      rows.push_back(row);
      std::printf(
          "%s, %d ms: find %.2f s, first read %.2f s, again %.2f s, look harder %.2f s, exiftool %.2f s;"
          " header reads a second %.1f one at a time, %.1f %d at once, %.1f %d at once; gio list %.2f s;"
          " listed through GIO: first read %.2f s, again %.2f s; look harder through GIO %.2f s, %.0f bytes a raw\n",
          share.name.c_str(), ms, row.find, row.first, row.again, row.harder, row.exiftool, row.oneAtATime,
          row.manyAtOnce, atOnce, row.mostAtOnce, mostAtOnce, row.gioList, row.gioFirst, row.gioAgain, row.gioHarder,
          row.gioHarderBytes);
      std::fflush(stdout);
    }
  }

  std::printf(
      "\n| share | ms each way | find s | first read s | / find | again s | / find | raws | look harder s |"
      " exiftool -fast2 s | / exiftool | bytes per raw, look harder | bytes per raw, exiftool |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    std::printf("| %s | %d | %.2f | %.2f | %.3f | %.3f | %.3f | %lld | %.2f | %.2f | %.3f | %.0f | %.0f |\n",
                r.share.c_str(), r.ms, r.find, r.first, r.first / r.find, r.again, r.again / r.find,
                static_cast<long long>(r.raws), r.harder, r.exiftool, r.exiftool > 0 ? r.harder / r.exiftool : 0.0,
                r.harderBytes, r.exiftoolBytes);
  std::printf(
      "\n| share | ms each way | header reads a second, one at a time | %d at once | %d at once | gio list s |"
      " / find |\n",
      atOnce, mostAtOnce);
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    std::printf("| %s | %d | %.1f | %.1f | %.1f | %.2f | %.3f |\n", r.share.c_str(), r.ms, r.oneAtATime, r.manyAtOnce,
                r.mostAtOnce, r.gioList, r.gioList / r.find);
  std::printf(
      "\n| share | ms each way | first read s, FUSE listing | / find | through GIO | / find | again s, FUSE"
      " listing | / find | through GIO | / find |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    if (r.share != "SSHFS")
      std::printf("| %s | %d | %.2f | %.3f | %.2f | %.3f | %.3f | %.3f | %.3f | %.3f |\n", r.share.c_str(), r.ms,
                  r.first, r.first / r.find, r.gioFirst, r.gioFirst / r.find, r.again, r.again / r.find, r.gioAgain,
                  r.gioAgain / r.find);
  std::printf(
      "\n| share | ms each way | look harder s, FUSE folder | / exiftool | bytes per raw | through GIO | / exiftool |"
      " bytes per raw |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    if (r.share != "SSHFS" && r.exiftool > 0)
      std::printf("| %s | %d | %.2f | %.3f | %.0f | %.2f | %.3f | %.0f |\n", r.share.c_str(), r.ms, r.harder,
                  r.harder / r.exiftool, r.harderBytes, r.gioHarder, r.gioHarder / r.exiftool, r.gioHarderBytes);
  std::printf("\n| share | ms each way | SMB requests per raw, look harder through the FUSE folder | through GIO |\n");
  std::printf("|---|---|---|---|\n");
  for (const Row& r : rows)
    if (r.share != "SSHFS" && r.gioHarder > 0)
      std::printf("| %s | %d | %s | %s |\n", r.share.c_str(), r.ms, r.harderRequests.c_str(),
                  r.gioHarderRequests.c_str());
  std::printf(
      "\n| share | ms each way | GIO header reads a second, one at a time | %d at once | GIO listings a second,"
      " one at a time | 12 at once |\n",
      atOnce);
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    if (r.share != "SSHFS")
      std::printf("| %s | %d | %.1f | %.1f | %.1f | %.1f |\n", r.share.c_str(), r.ms, r.gioReads, r.gioReadsAtOnce,
                  r.gioLists, r.gioListsAtOnce);
  std::printf("goals: first read at most 0.3 x find, again at most 0.05 x find, look harder at most 0.1 x exiftool\n");
  return 0;
}
