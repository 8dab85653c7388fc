#include "copying/Copier.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "base/FrameKey.h"
#include "base/Path.h"

namespace tolvane::Copier {

namespace {

constexpr std::size_t chunk = std::size_t{1} << 20;
// How much the kernel copies between two looks at `stop`.
constexpr off_t kernelBlock = off_t{8} << 20;

void checkStop(const Stop& stop) {
  if (stop && stop()) throw Stopped();
}

// The partial files being written in this process, for removePartials. A
// slot is claimed through `busy`; its path is readable once `set` is on.
// Only lock-free atomics and a fixed array, so a signal handler may read it.
struct Slot {
  std::atomic<bool> busy{false};
  std::atomic<bool> set{false};
  char path[PATH_MAX];
};
Slot partials[32];

// Notes `path` in a free slot; nullptr when every slot is taken (the file is
// then left to the next removeLeftovers).
Slot* note(const std::string& path) {
  if (path.size() >= PATH_MAX) return nullptr;
  for (Slot& slot : partials) {
    if (slot.busy.exchange(true, std::memory_order_acquire)) continue;
    path.copy(slot.path, path.size());
    slot.path[path.size()] = '\0';
    slot.set.store(true, std::memory_order_release);
    return &slot;
  }
  return nullptr;
}

void unnote(Slot* slot) {
  if (!slot) return;
  slot->set.store(false, std::memory_order_release);
  slot->busy.store(false, std::memory_order_release);
}

// An open file descriptor, closed when it goes; -1, with the reason in
// `error`, when the open failed.
class File {
 public:
  File(const std::string& path, int flags, mode_t mode = 0)
      : fd(::open(path.c_str(), flags | O_CLOEXEC, mode)), error(fd < 0 ? errno : 0) {}
  ~File() {
    if (fd >= 0) ::close(fd);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const int fd;
  const int error;
};

// Removes the temporary file, once it has been made, when the copy fails or
// stops on the way, ignoring any failure to do so; while it lives a signal
// may remove it through removePartials.
class Temporary {
 public:
  explicit Temporary(std::string path) : path(std::move(path)), slot_(note(this->path)) {}
  ~Temporary() {
    if (!kept) ::unlink(path.c_str());
    unnote(slot_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  void keep() { kept = true; }

  const std::string path;

 private:
  Slot* const slot_;
  bool kept = false;
};

// Throws the fault of the file `name`. The system's error is taken by the
// caller before anything else can change errno.
[[noreturn]] void fail(const std::string& name, Fault::Step step, int error, const std::string& place = {}) {
  throw Failed(Fault{step, name, place, error});
}

// Whether anything, even a dangling link, has this path.
bool taken(const std::string& path, const std::string& name, const std::string& folder) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return true;
  const int error = errno;
  if (error == ENOENT) return false;
  fail(name, Fault::Step::lookThrough, error, folder);
}

// Reads up to `size` bytes at `offset`, retrying interrupted and short
// reads: the count read, less than `size` only at the end of the file, or -1.
ssize_t readAt(int fd, char* into, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// Whether the open regular file `other` holds exactly the bytes of the open
// source, both read from start to end. An `other` that cannot be read does
// not hold them; a source that cannot be read fails the copy.
bool sameBytes(int source, int other, const std::string& name, const Stop& stop) {
  struct stat a, b;
  if (::fstat(source, &a) != 0) {
    const int error = errno;
    fail(name, Fault::Step::read, error);
  }
  if (::fstat(other, &b) != 0 || !S_ISREG(b.st_mode) || a.st_size != b.st_size) return false;
  std::vector<char> mine(chunk), theirs(chunk);
  for (off_t at = 0;; at += static_cast<off_t>(chunk)) {
    checkStop(stop);
    const ssize_t n = readAt(source, mine.data(), chunk, at);
    if (n < 0) {
      const int error = errno;
      fail(name, Fault::Step::read, error);
    }
    const ssize_t m = readAt(other, theirs.data(), chunk, at);
    if (m != n || std::memcmp(mine.data(), theirs.data(), static_cast<std::size_t>(n)) != 0) return false;
    if (static_cast<std::size_t>(n) < chunk) return true;
  }
}

// Whether the file at `path` is a regular file holding the source's bytes.
// A link is not followed: it never counts as a copy.
bool holdsSource(const std::string& path, int source, const std::string& name, const Stop& stop) {
  File other(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  return other.fd >= 0 && sameBytes(source, other.fd, name, stop);
}

// Writes all of `size` bytes at `offset`, retrying interrupted and short
// writes; false with errno set on failure.
bool writeAt(int fd, const char* from, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, from, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    from += n;
    offset += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the first `size` bytes of `from` to the empty file `to`: inside
// the kernel where the two file systems allow it (which may share the
// blocks instead of writing them), else through a buffer. A source that
// grows meanwhile is copied only up to `size`, and the comparison afterwards
// finds the difference. Returns 0 or the error; throws Stopped.
int copyBytes(int from, int to, off_t size, const Stop& stop) {
  loff_t done = 0;
  while (done < size) {
    checkStop(stop);
    loff_t in = done, out = done;
    const auto want = static_cast<std::size_t>(std::min(size - done, kernelBlock));
    const ssize_t n = ::copy_file_range(from, &in, to, &out, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) break;
    if (n < 0) return errno;
    if (n == 0) break;
    done += n;
  }
  std::vector<char> buffer(chunk);
  while (done < size) {
    checkStop(stop);
    const auto want = static_cast<std::size_t>(std::min<off_t>(size - done, static_cast<off_t>(chunk)));
    const ssize_t n = readAt(from, buffer.data(), want, done);
    if (n < 0) return errno;
    if (n == 0) break;
    if (!writeAt(to, buffer.data(), static_cast<std::size_t>(n), done)) return errno;
    done += n;
  }
  return 0;
}

// Gives the copy the source's permissions (without set-id bits) and times.
// A folder whose file system keeps no permissions is no reason to fail.
int copyAttributes(const struct stat& source, int to) {
  if (::fchmod(to, source.st_mode & 0777) != 0 && errno != EPERM && errno != ENOTSUP) return errno;
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(to, times) != 0) return errno;
  return 0;
}

std::string temporaryName() {
  return "." + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString() + ".part";
}

// Whether `name` has exactly the form of temporaryName's names.
bool isTemporaryName(std::string_view name) {
  constexpr std::string_view suffix = ".part";
  if (name.size() != 1 + 36 + suffix.size() || name.front() != '.' || !name.ends_with(suffix)) return false;
  const std::string_view uuid = name.substr(1, 36);
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    const char c = uuid[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Makes the new name survive a crash; the copy is already whole on the disk.
void syncFolder(const std::string& folder) {
  File dir(folder, O_RDONLY | O_DIRECTORY);
  if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace

void place(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
  int error = errno;
  // File systems that cannot refuse to replace in a rename (NFS among them)
  // can still refuse in a hard link, which never replaces a name.
  if (error == EINVAL || error == ENOSYS) {
    if (::link(temporary.c_str(), target.c_str()) == 0) {
      ::unlink(temporary.c_str());
      return;
    }
    error = errno;
  }
  throw std::system_error(error, std::generic_category(), target);
}

int makeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return 0;
  return errno;
}

void removeLeftovers(const std::string& folder) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    // A running copy holds a lock on its partial file until it ends, even
    // when the process is killed; only a file nobody holds is a leftover.
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

void removePartials() noexcept {
  for (Slot& slot : partials)
    if (slot.set.load(std::memory_order_acquire)) ::unlink(slot.path);
}

namespace {

// `copy` and `copyAs`: the copy is to be named `wanted`, or, when
// `numbered`, the first of wanted's _b names that is free.
Result copyNamed(const std::string& source, const std::string& folder, const std::string& wanted, bool numbered,
                 const Stop& stop) {
  const std::string name = Path::last(source);
  const std::string stem = FrameKey::split(wanted).stem;
  const std::string suffix = wanted.substr(stem.size());

  // Non-blocking, so that a FIFO or a device under the raw's path cannot
  // hold the open; only a regular file is copied.
  File from(source, O_RDONLY | O_NONBLOCK);
  if (from.fd < 0) fail(name, Fault::Step::open, from.error);
  struct stat st;
  if (::fstat(from.fd, &st) != 0) {
    const int error = errno;
    fail(name, Fault::Step::read, error);
  }
  if (!S_ISREG(st.st_mode)) fail(name, Fault::Step::notRegular, 0);

  std::string target = folder + "/" + wanted;
  long i = 2;
  // The first name from `target` on that is free, or the one that already
  // holds the source's bytes.
  const auto firstFree = [&]() -> std::optional<Result> {
    for (; taken(target, name, folder); target = folder + "/" + stem + "_b" + std::to_string(i++) + suffix) {
      if (holdsSource(target, from.fd, name, stop)) return Result{Result::already, target};
      if (!numbered) fail(name, Fault::Step::taken, 0, wanted);
    }
    return std::nullopt;
  };
  if (std::optional<Result> there = firstFree()) return *there;

  const std::string hidden = folder + "/" + temporaryName();
  // Noted before it is made, so that a signal that comes as it is made still
  // finds it to remove.
  Temporary temporary(hidden);
  File to(hidden, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (to.fd < 0) {
    temporary.keep();  // nothing of ours to remove
    fail(name, Fault::Step::make, to.error, folder);
  }
  // The lock tells removeLeftovers in other processes that this file is
  // being written; one of them may have taken the new file for a leftover
  // before the lock, and then the name no longer leads to it. On a file
  // system without locks the copy goes on unlocked: removeLeftovers cannot
  // lock such a file either, so it never removes it.
  struct stat made, named;
  const bool locked = ::flock(to.fd, LOCK_EX) == 0;
  if ((!locked && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) ||
      ::fstat(to.fd, &made) != 0 || ::lstat(hidden.c_str(), &named) != 0) {
    const int error = errno;
    fail(name, Fault::Step::make, error, folder);
  }
  if (!sameFile(made, named)) fail(name, Fault::Step::make, ENOENT, folder);
  if (int error = copyBytes(from.fd, to.fd, st.st_size, stop)) fail(name, Fault::Step::copyInto, error, folder);
  if (int error = copyAttributes(st, to.fd)) fail(name, Fault::Step::attributes, error);
  if (::fsync(to.fd) != 0) {
    const int error = errno;
    fail(name, Fault::Step::writeOut, error, folder);
  }
  // Read the copy back from the disk, not from what is still in memory.
  ::posix_fadvise(to.fd, 0, 0, POSIX_FADV_DONTNEED);
  if (!sameBytes(from.fd, to.fd, name, stop)) fail(name, Fault::Step::mismatch, 0);

  // Naming the copy and making it appear are one step that never replaces
  // a file. A copy-out beside this one may take the name first: then the
  // name holds this very raw (nothing to add), or the next free name is
  // taken instead.
  for (;;) {
    try {
      place(temporary.path, target);
      break;
    } catch (const std::system_error& e) {
      if (e.code().value() != EEXIST) fail(name, Fault::Step::rename, e.code().value(), Path::last(target));
    }
    if (std::optional<Result> there = firstFree()) return *there;
  }
  temporary.keep();
  syncFolder(folder);
  return {Result::copied, target};
}

}  // namespace

Result copy(const std::string& source, const std::string& folder, const Stop& stop) {
  return copyNamed(source, folder, Path::last(source), true, stop);
}

Result copyAs(const std::string& source, const std::string& folder, const std::string& name, const Stop& stop) {
  return copyNamed(source, folder, name, false, stop);
}

}  // namespace tolvane::Copier
