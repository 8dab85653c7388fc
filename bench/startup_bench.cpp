// tolvane-cli's start-up: `--version` alone, and a quick find of one JPEG on
// an index of a million files, each run as a fresh process as a script runs
// it, beside `plocate --version`, a program of a few small libraries, the
// three taken in turns. Prints the median and the fastest of 40 runs of each,
// each median against plocate's, and the libraries each run of tolvane-cli
// maps.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Process.h"
#include "base/FrameKey.h"
#include "support/PhotoDrive.h"
#include "store/PhotoIndex.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of one run of `argv` with `env` added, its output thrown
// away, and the processor time it took (`cpu`), which the machine's load
// changes less.
double once(double& cpu, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = tolvane::bench::spawn(argv, env);
  if (pid < 0) return -1;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

struct Timing {
  double median, fastest, cpu;  // cpu: the median of the processor times
};

// 40 runs of each command, taken in turns (one of each, then again), so that
// the machine's load at any moment falls on all of them alike.
std::vector<Timing> interleaved(const std::vector<std::vector<std::string>>& commands,
                                const std::vector<std::string>& env) {
  std::vector<std::vector<double>> ms(commands.size()), cpus(commands.size());
  for (int round = 0; round < 40; ++round)
    for (std::size_t c = 0; c < commands.size(); ++c) {
      double cpu = 0;
      const double t = once(cpu, commands[c], env);
      if (t < 0) {
        std::fprintf(stderr, "%s failed\n", commands[c][0].c_str());
        std::exit(1);
      }
      ms[c].push_back(t);
      cpus[c].push_back(cpu);
    }
  std::vector<Timing> timings;
  for (std::size_t c = 0; c < commands.size(); ++c) {
    std::sort(ms[c].begin(), ms[c].end());
    std::sort(cpus[c].begin(), cpus[c].end());
    timings.push_back({ms[c][ms[c].size() / 2], ms[c].front(), cpus[c][cpus[c].size() / 2]});
  }
  return timings;
}

// The shared libraries a run of tolvane-cli with `args` maps, counted from
// the loader's own list.
std::size_t libraries(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> with = env;
  with.push_back("LD_DEBUG=files");
  std::vector<std::string> command{"/bin/sh", "-c", ""};
  std::string line;
  for (const std::string& e : with) line += e + " ";
  for (const std::string& a : argv) line += "'" + a + "' ";
  command[2] = line + "2>&1 >/dev/null | grep -c 'calling init:'";
  const tolvane::test::Ran ran = tolvane::test::run(command);
  return static_cast<std::size_t>(std::atol(ran.out.c_str()));
}

}  // namespace

int main() {
  using tolvane::Kind;
  using tolvane::PhotoIndex;
  const std::string cli = TOLVANE_CLI;
  tolvane::test::TempDir home;
  const std::vector<std::string> env{"HOME=" + home.path()};

  // A million files on the home folder's drive, the JPEG's raw among them.
  const std::string raw = home / "Pictures/2024/DSCF7522.RAF";
  std::filesystem::create_directories(home / "Pictures/2024");
  tolvane::test::writeFile(raw, tolvane::test::raw("2024:05:06 07:08:09"));
  tolvane::test::writeFile(home / "export.jpg", tolvane::test::exported("2024:05:06 07:08:09", "DSCF7522.RAF"));
  const std::string indexPath = home / "index.db";
  const tolvane::test::Ran drives = tolvane::test::run({cli, "drives", "--index", indexPath}, env);
  const std::size_t at = drives.out.find("\"id\":\"");
  const std::string id = drives.out.substr(at + 6, drives.out.find('"', at + 6) - at - 6);
  {
    PhotoIndex index(indexPath);
    const PhotoIndex::FirstFill fill(index);
    std::vector<PhotoIndex::Listing> batch;
    for (int folder = 0; folder < 5000; ++folder) {
      PhotoIndex::Listing listing{"Archive/" + std::to_string(folder), 1, {}, {}};
      for (int i = 0; i < 200; ++i) {
        const std::string name = "DSC" + std::to_string(folder % 7) + "_" + std::to_string(1000 + (folder * 200 + i) % 9000) + ".NEF";
        listing.files.push_back({name, tolvane::FrameKey::parse(tolvane::FrameKey::split(name).stem).best, Kind::raw,
                                 30'000'000, 1'600'000'000 + folder, 20200101});
      }
      batch.push_back(std::move(listing));
      if (batch.size() == 200) index.save(std::exchange(batch, {}), id);
    }
    index.save({{"Pictures/2024", 1, {{"DSCF7522.RAF", "DSCF7522", Kind::raw,
                                        static_cast<std::int64_t>(std::filesystem::file_size(raw)), 1, 20240506}}, {}}},
               id);
  }

  const std::vector<std::string> version{cli, "--version"};
  const std::vector<std::string> find{cli, "find", "--quick", "--index", indexPath, home / "export.jpg"};
  const tolvane::test::Ran answer = tolvane::test::run(find, env);
  if (answer.out.find("DSCF7522.RAF") == std::string::npos) {
    std::fprintf(stderr, "the quick find did not find the raw:\n%s%s", answer.out.c_str(), answer.err.c_str());
    return 1;
  }
  const std::vector<Timing> t = interleaved({version, find, {"/usr/bin/plocate", "--version"}}, env);
  const Timing &v = t[0], &f = t[1], &p = t[2];
  std::printf("%-44s %9s %9s %9s %5s %11s\n", "", "median", "fastest", "cpu", "libs", "/ plocate");
  std::printf("%-44s %6.1f ms %6.1f ms %6.1f ms %5zu %10.2fx   (goal 10 ms)\n", "tolvane-cli --version", v.median,
              v.fastest, v.cpu, libraries(version, env), v.median / p.median);
  std::printf("%-44s %6.1f ms %6.1f ms %6.1f ms %5zu %10.2fx   (goal 15 ms)\n",
              "tolvane-cli find --quick, 1,000,001 files", f.median, f.fastest, f.cpu, libraries(find, env),
              f.median / p.median);
  std::printf("%-44s %6.1f ms %6.1f ms %6.1f ms\n", "plocate --version", p.median, p.fastest, p.cpu);
  if (std::getenv("TOLVANE_KEEP")) {
    std::printf("kept: HOME=%s %s\n", home.path().c_str(), [&] {
      std::string line;
      for (const std::string& a : find) line += a + " ";
      return line;
    }().c_str());
    std::fflush(stdout);
    pause();
  }
  return 0;
}
