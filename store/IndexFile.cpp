#include "store/IndexFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/Failure.h"
#include "base/HomeFolder.h"

namespace tolvane {

namespace {

constexpr const char* name = "/index.db";

using IndexFile::place::home;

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

namespace tolvane {

namespace {

constexpr char sqliteHeader[] = "SQLite format 3";  // with its NUL, the first 16 bytes of every SQLite file

std::uint32_t bigEndian(const unsigned char* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// What the first bytes of the file at `path` say of it.
struct Header {
  bool other = false;      // something is there, but not a regular file
  bool sqlite = false;     // it begins as every SQLite file does
  bool truncated = false;  // it is shorter than its header says it is
  dev_t device = 0;        // which file it was, so that another one put in its place is not taken for it
  ino_t inode = 0;
};

Header header(const std::string& path) {
  Header out;
  // Without waiting on a pipe or a device; only a regular file is looked at.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) out.other = true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return out;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.other = true;
    ::close(fd);
    return out;
  }
  out.device = st.st_dev;
  out.inode = st.st_ino;
  unsigned char bytes[100];
  const ssize_t got = ::pread(fd, bytes, sizeof bytes, 0);
  ::close(fd);
  if (got < static_cast<ssize_t>(sizeof sqliteHeader) || std::memcmp(bytes, sqliteHeader, sizeof sqliteHeader) != 0)
    return out;
  out.sqlite = true;
  if (got < static_cast<ssize_t>(sizeof bytes)) {
    out.truncated = true;
    return out;
  }
  // The size in pages at offset 28 counts only while the change counter at
  // 24 equals the number at 92; a write-ahead journal beside the file may
  // hold pages the file does not have yet.
  struct stat journal;
  const bool journalled = ::stat((path + "-wal").c_str(), &journal) == 0 && journal.st_size > 0;
  const std::uint32_t size = bytes[16] * 256u + bytes[17];
  const std::uint32_t pageSize = size == 1 ? 65536 : size;  // 1 stands for 65536
  const std::uint32_t pages = bigEndian(bytes + 28);
  if (!journalled && pages > 0 && bigEndian(bytes + 24) == bigEndian(bytes + 92))
    out.truncated = static_cast<std::uint64_t>(st.st_size) < std::uint64_t{pages} * pageSize;
  return out;
}

// Why the existing file at `path` can't be written, found by opening it for
// writing (as the user the files are opened as); nothing when it can.
std::optional<std::string> unwritableFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  if (errno != EACCES && errno != EPERM && errno != EROFS) return std::nullopt;
  return std::string(std::strerror(errno));
}

// "index-damaged-2024-05-06-070809.db" beside "index.db", not yet taken.
std::string asideName(const std::string& path) {
  const std::filesystem::path file(path);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d-%H%M%S", &local);
  const std::string stem = file.parent_path() / (file.stem().string() + "-damaged-" + when);
  const std::string ext = file.extension().string();
  std::string aside = stem + ext;
  for (int n = 2; std::filesystem::exists(aside + "-wal") || ::access(aside.c_str(), F_OK) == 0; ++n)
    aside = stem + "-" + std::to_string(n) + ext;
  return aside;
}

// Renames the damaged file `found` and its journal files beside it; nothing
// is deleted. Another program that found it damaged at the same moment may
// have done so already and put a fresh index in its place, which stays.
// Raises Refused (stuck) when the file can't be renamed.
std::optional<std::string> setAside(const std::string& path, const Header& found) {
  struct stat now;
  if (::stat(path.c_str(), &now) == 0 && (now.st_dev != found.device || now.st_ino != found.inode)) return std::nullopt;
  const std::string aside = asideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0)
    throw IndexFile::Refused({IndexFile::Problem::Kind::stuck, path, std::strerror(errno), {}});
  // A journal left beside the fresh file would be read into it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) ::rename((path + suffix).c_str(), (aside + suffix).c_str());
  return aside;
}

IndexFile::Opened readOnly(const std::string& path, IndexFile::Problem why) {
  IndexFile::Opened out;
  out.index = std::make_shared<PhotoIndex>(path, true);
  out.notice = IndexFile::Opened::Notice::readOnly;
  if (out.index->journalUnread()) why.unreadJournal = path + "-wal";
  out.problem = std::move(why);
  return out;
}

}  // namespace

IndexFile::Opened IndexFile::open(const std::string& path) {
  const Header found = header(path);
  try {
    if (!found.truncated) return {std::make_shared<PhotoIndex>(path), Opened::Notice::none, {}, {}};
  } catch (const DBError& e) {
    if (found.other) throw;  // refused as it is: a device, a folder, a pipe
    if (e.cause == DBError::Cause::newer) {
      try {
        return readOnly(path, {Problem::Kind::newer, path, {}, {}});
      } catch (const DBError&) {
        throw Refused({Problem::Kind::newer, path, {}, {}});
      }
    }
    if (e.cause == DBError::Cause::damaged) {
      // Something that is not an SQLite file at all, named by the user, may
      // be anything of theirs.
      if (!found.sqlite && path != IndexFile::path()) throw Refused({Problem::Kind::notIndex, path, {}, {}});
    } else {
      // A folder that can't be written holds no journal, whatever the file.
      const std::string parent = std::filesystem::path(path).parent_path();
      const std::string folder = !parent.empty() ? parent : ".";
      Problem why;
      if (e.cause == DBError::Cause::full) why = {Problem::Kind::full, path, {}, {}};
      else if (const std::optional<std::string> reason = unwritable(folder))
        why = {Problem::Kind::folder, folder, *reason, {}};
      else if (const std::optional<std::string> file = unwritableFile(path))
        why = {Problem::Kind::file, path, *file, {}};
      else throw;
      try {
        return readOnly(path, why);
      } catch (const DBError&) {
        throw Refused(why);
      }
    }
  }
  const std::optional<std::string> aside = setAside(path, found);
  if (!aside) return {std::make_shared<PhotoIndex>(path), Opened::Notice::none, {}, {}};
  return {std::make_shared<PhotoIndex>(path), Opened::Notice::replaced, {}, *aside};
}

}  // namespace tolvane
