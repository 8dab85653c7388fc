#pragma once

// The programs a benchmark starts, known by a mark in their environment, so
// that the ones a session bus starts for it (D-Bus activation) are known too:
// their peak memory, sampled while they run, and their end, however the
// benchmark ends. One thread, but for the sampler's own.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/Daemon.h"
#include "support/TempDir.h"

namespace tolvane::bench {

// The processes whose environment holds `mark` (NAME=VALUE), with their
// names (the kernel's 15-character `comm`).
inline std::map<pid_t, std::string> marked(const std::string& mark) {
  std::map<pid_t, std::string> out;
  DIR* proc = opendir("/proc");
  if (!proc) return out;
  while (const dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0 || pid == getpid()) continue;
    const std::string at = "/proc/" + std::string(e->d_name);
    const std::string environment = test::readFile(at + "/environ");
    if (environment.find(mark + '\0') == std::string::npos) continue;
    std::string name = test::readFile(at + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    out[pid] = name;
  }
  closedir(proc);
  return out;
}

// Ends every marked process: SIGTERM, and SIGKILL to those still there 5 seconds later.
inline void endMarked(const std::string& mark) {
  for (const auto& [pid, name] : marked(mark)) kill(pid, SIGTERM);
  if (test::waitFor(5, [&] { return marked(mark).empty(); })) return;
  for (const auto& [pid, name] : marked(mark)) kill(pid, SIGKILL);
  test::waitFor(5, [&] { return marked(mark).empty(); });
}

// The sum of the largest resident sets (VmHWM) of the marked processes whose
// names begin with one of `names`, sampled every 100 ms from its making to
// `stop`: each process's own peak, added up.
class PeakOfMarked {
 public:
  PeakOfMarked(std::string mark, std::vector<std::string> names)
      : mark(std::move(mark)), names(std::move(names)), sampler([this] { run(); }) {}
  ~PeakOfMarked() { stop(); }
  PeakOfMarked(const PeakOfMarked&) = delete;
  PeakOfMarked& operator=(const PeakOfMarked&) = delete;

  // Ends the sampling; the sum in KiB.
  long stop() {
    if (sampler.joinable()) {
      done = true;
      sampler.join();
    }
    long sum = 0;
    for (const auto& [pid, kib] : peaks) sum += kib;
    return sum;
  }

 private:
  void run() {
    while (!done) {
      sample();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sample();
  }
  void sample() {
    for (const auto& [pid, name] : marked(mark)) {
      bool wanted = false;
      for (const std::string& n : names) wanted = wanted || name.rfind(n, 0) == 0;
      if (!wanted) continue;
      const std::string status = test::readFile("/proc/" + std::to_string(pid) + "/status");
      const std::size_t at = status.find("VmHWM:");
      if (at == std::string::npos) continue;
      const long kib = std::atol(status.c_str() + at + 6);
      peaks[pid] = std::max(peaks[pid], kib);
    }
  }

  const std::string mark;
  const std::vector<std::string> names;
  std::map<pid_t, long> peaks;  // the sampler's until it is joined
  std::atomic<bool> done{false};
  std::thread sampler;
};

}  // namespace tolvane::bench
