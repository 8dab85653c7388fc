// The window's memory and threads: `tolvane` started as a photographer
// starts it (the opening film with its jingle included, on Qt's offscreen
// platform, with an index of its own), measured once the opening has ended
// and the window has been idle for a while; then started with 2,000 exported
// JPEGs, each found in the index, measured once they are answered and their
// previews made and it has been idle again. Prints resident memory, threads
// (by name), the shared libraries mapped (and which picture libraries among
// them) and the processor time used while idle.
//
//     window_bench [TOLVANE...]
//
// measures each window program named (the build's own when none is) on the
// same home folder and index, one after another at each step, so that two
// builds can be set side by side in one run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

long statusKiB(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return 0;
}

// Processor time of the process so far, in clock ticks.
long long cpuTicks(pid_t pid) {
  const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  std::size_t at = stat.rfind(')');
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = at + 2; i < stat.size(); ++i) {
    if (stat[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += stat[i];
    }
  }
  return fields.size() > 12 ? std::stoll(fields[11]) + std::stoll(fields[12]) : 0;
}

std::map<std::string, int> threads(pid_t pid) {
  std::map<std::string, int> out;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::string name = slurp(task.path() / "comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    ++out[name];
  }
  return out;
}

// Waits until the process has used no processor time for `quiet` seconds in
// a row, at most `most` seconds; whether it got there.
bool settle(pid_t pid, int quiet, int most) {
  long long last = cpuTicks(pid);
  int still = 0;
  for (int waited = 0; waited < most; ++waited) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long long now = cpuTicks(pid);
    still = now == last ? still + 1 : 0;
    last = now;
    if (still >= quiet) return true;
  }
  return false;
}

// The shared libraries the process has mapped, by file name.
std::set<std::string> libraries(pid_t pid) {
  std::set<std::string> out;
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find('/');
    if (at == std::string::npos) continue;
    const std::string name = std::filesystem::path(line.substr(at)).filename().string();
    if (name.find(".so") != std::string::npos) out.insert(name);
  }
  return out;
}

pid_t start(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  return tolvane::bench::spawn(argv, env, true);
}

void report(const char* what, pid_t pid, bool settled) {
  const long long before = cpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const long long idle = cpuTicks(pid) - before;
  const auto named = threads(pid);
  int count = 0;
  std::string names;
  for (const auto& [name, n] : named) {
    count += n;
    names += " " + name + (n > 1 ? " x" + std::to_string(n) : "");
  }
  const std::set<std::string> mapped = libraries(pid);
  std::string pictures;
  for (const std::string& name : mapped)
    for (const char* library : {"libheif", "libde265", "libx265", "libaom", "libdav1d", "libexiv2"})
      if (name.rfind(library, 0) == 0) pictures += " " + name;
  std::printf(
      "%s%s: %ld MB resident (peak %ld MB), %d threads, %zu libraries, %lld ticks of processor in 5 s idle\n"
      "  threads:%s\n  picture libraries:%s\n",
      what, settled ? "" : " (never quite idle)", statusKiB(pid, "VmRSS") / 1024, statusKiB(pid, "VmHWM") / 1024, count,
      mapped.size(), idle, names.c_str(), pictures.empty() ? " none" : pictures.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  tolvane::test::TempDir home;
  // A temporary folder of its own too, where the window's hand-over socket
  // lies, so that it never hands its pictures to another window running here.
  std::filesystem::create_directories(home / "tmp");
  std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all);
  const std::vector<std::string> env{"HOME=" + home.path(), "QT_QPA_PLATFORM=offscreen",
                                     "XDG_RUNTIME_DIR=" + home.path(), "TMPDIR=" + (home / "tmp")};
  // The index knows the raws of the 2,000 JPEGs: a first start reads the
  // home folder, where they lie, before anything is measured.
  for (int i = 0; i < 2000; ++i) {
    const std::string frame = "DSCF" + std::to_string(2000 + i);
    const std::string when = "2024:07:" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) + " 10:" +
                             std::to_string(10 + i % 50) + ":" + std::to_string(10 + i % 49);
    tolvane::test::writeFile(home / ("Pictures/2024/" + frame + ".RAF"), tolvane::test::raw(when));
    tolvane::test::writeFile(home / ("Desktop/export/2024_" + frame + "-edit.jpg"), tolvane::test::exported(when));
  }

  // Read into the index first, so that the window starts on an index that
  // holds them, as it does every day but the first.
  const pid_t scan = start({TOLVANE_CLI, "scan"}, env);
  waitpid(scan, nullptr, 0);

  const std::vector<std::string> apps =
      argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{TOLVANE_APP};
  for (const std::string& app : apps) {
    const pid_t pid = start({app}, env);
    const bool settled = settle(pid, 5, 120);
    report(("empty window after the opening (goals: 150 MB, 16 threads), " + app).c_str(), pid, settled);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }

  for (const std::string& app : apps) {
    std::vector<std::string> args{app};
    for (int i = 0; i < 2000; ++i)
      args.push_back(home / ("Desktop/export/2024_DSCF" + std::to_string(2000 + i) + "-edit.jpg"));
    const pid_t pid = start(args, env);
    const bool answered = settle(pid, 5, 600);
    report(("2,000 answered items with their previews (goal: 400 MB), " + app).c_str(), pid, answered);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return 0;
}
