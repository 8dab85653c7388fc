#include "store/IndexFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/Failure.h"
#include "base/HomeFolder.h"

namespace tolvane {

namespace {

constexpr const char* name = "/index.db";

std::string home() {
  std::string folder = homeFolder();
  if (folder.back() == '/') folder.pop_back();
  return folder;
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

// Moves a file into another folder: renamed where both lie on one file
// system, else copied, flushed and removed.
void move(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::rename(from, to, error);
  if (error == std::errc::cross_device_link) {
    error.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (!error) {
      const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::fsync(fd) != 0) error = std::error_code(errno, std::generic_category());
      if (fd >= 0) ::close(fd);
    }
    if (!error) fs::remove(from, error);
  }
  if (error) throw Failure("Can't move the index from " + from + " to " + to + ": " + error.message());
}

}  // namespace

std::string IndexFile::oldFolder() { return home() + "/Library/Application Support/Tolvane"; }

std::string IndexFile::folder() {
#ifdef __APPLE__
  return oldFolder();
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') {
    std::string folder = data;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return (folder == "/" ? "" : folder) + "/Tolvane";
  }
  return home() + "/.local/share/Tolvane";
#endif
}

std::string IndexFile::path() { return folder() + name; }

void IndexFile::makeFolder() {
  const std::string where = folder();
  std::error_code error;
  std::filesystem::create_directories(where, error);
  if (error) throw Failure("Can't create the folder " + where + ": " + error.message());

  const std::string old = oldFolder();
  if (old == where || exists(where + name) || !exists(old + name)) return;
  for (const char* part : {"-wal", "-shm", ""}) {
    const std::string from = old + name + part;
    if (exists(from)) move(from, where + name + part);
  }
  // The folders an earlier version made, when nothing else is in them.
  for (const std::string& left : {old, home() + "/Library/Application Support", home() + "/Library"})
    if (::rmdir(left.c_str()) != 0) break;
}

std::optional<std::string> IndexFile::unwritable(const std::string& folder) {
  const std::string probe = folder + "/.tolvane-probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EACCES && errno != EPERM && errno != EROFS) return std::nullopt;
    return std::string(std::strerror(errno));
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace tolvane
