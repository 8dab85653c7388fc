/*
 * Gives tests a temporary folder that cleans up after itself, and helpers that write, size, date
 * and read files. The file helpers take any path, not just one inside a TempDir. Setup errors are
 * reported with ADD_FAILURE, which marks the test as failed but lets it run on, so a helper still
 * returns normally after one.
 */
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace tolvane::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may take permissions away; give them back so everything goes.
  std::filesystem::path root(path_);
  for (auto it = std::filesystem::recursive_directory_iterator(
           root, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The permission is added while the iterator stands on the folder, before increment opens it,
    // so a folder with mode 000 can still be entered. Links are left out because changing
    // permissions follows them and could alter a folder outside the tree.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  }
  std::filesystem::remove_all(root, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "could not write " << path;
}

void sparseFile(const std::string& path, std::int64_t size) {
  writeFile(path, "");
  if (truncate(path.c_str(), size) != 0) ADD_FAILURE() << "could not size " << path;
}

void setTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    ADD_FAILURE() << "could not set the time of " << path;
}

void settle() {
  const auto now = [] {
    struct timespec t {};
    // The coarse clock stands still between ticks, so a changed value means a tick has passed. A
    // precise clock would differ at nearly each reading and end the wait at once.
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return std::pair(t.tv_sec, t.tv_nsec);
  };
  // Two ticks: a time stamped just before the first may lie past it.
  for (int ticks = 0; ticks < 2; ++ticks) {
    const auto from = now();
    while (now() == from) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace tolvane::test
