#include "copying/Copier.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/Failure.h"
#include "base/FrameKey.h"
#include "base/Path.h"

namespace tolvane::Copier {

namespace {

constexpr std::size_t chunk = std::size_t{1} << 20;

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

// Removes the temporary file, once it has been made, when the copy fails on
// the way, ignoring any failure to do so.
class Temporary {
 public:
  explicit Temporary(std::string path) : path(std::move(path)) {}
  ~Temporary() {
    if (!kept) ::unlink(path.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  void keep() { kept = true; }

  const std::string path;

 private:
  bool kept = false;
};

// Throws the failure line for the file `name`. The system's error is taken
// by the caller before anything else can change errno.
[[noreturn]] void fail(const std::string& name, const std::string& what, int error) {
  throw Failure(name + ": " + what + ": " + std::generic_category().message(error));
}

// Whether anything, even a dangling link, has this path.
bool taken(const std::string& path, const std::string& name, const std::string& folder) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return true;
  const int error = errno;
  if (error == ENOENT) return false;
  fail(name, folder + " couldn't be looked through", error);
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
bool sameBytes(int source, int other, const std::string& name) {
  struct stat a, b;
  if (::fstat(source, &a) != 0) {
    const int error = errno;
    fail(name, "it couldn't be read", error);
  }
  if (::fstat(other, &b) != 0 || !S_ISREG(b.st_mode) || a.st_size != b.st_size) return false;
  std::vector<char> mine(chunk), theirs(chunk);
  for (off_t at = 0;; at += static_cast<off_t>(chunk)) {
    const ssize_t n = readAt(source, mine.data(), chunk, at);
    if (n < 0) {
      const int error = errno;
      fail(name, "it couldn't be read", error);
    }
    const ssize_t m = readAt(other, theirs.data(), chunk, at);
    if (m != n || std::memcmp(mine.data(), theirs.data(), static_cast<std::size_t>(n)) != 0) return false;
    if (static_cast<std::size_t>(n) < chunk) return true;
  }
}

// Whether the file at `path` is a regular file holding the source's bytes.
// A link is not followed: it never counts as a copy.
bool holdsSource(const std::string& path, int source, const std::string& name) {
  File other(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  return other.fd >= 0 && sameBytes(source, other.fd, name);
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
// finds the difference. Returns 0 or the error.
int copyBytes(int from, int to, off_t size) {
  loff_t done = 0;
  while (done < size) {
    loff_t in = done, out = done;
    const ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(size - done), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) break;
    if (n < 0) return errno;
    if (n == 0) break;
    done += n;
  }
  std::vector<char> buffer(chunk);
  while (done < size) {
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

Result copy(const std::string& source, const std::string& folder) {
  const std::string name = Path::last(source);
  const std::string stem = FrameKey::split(name).stem;
  const std::string suffix = name.substr(stem.size());

  File from(source, O_RDONLY);
  if (from.fd < 0) fail(name, "it couldn't be opened", from.error);

  std::string target = folder + "/" + name;
  for (long i = 2; taken(target, name, folder); ++i) {
    if (holdsSource(target, from.fd, name)) return {Result::already, target};
    target = folder + "/" + stem + "_b" + std::to_string(i) + suffix;
  }

  struct stat st;
  if (::fstat(from.fd, &st) != 0) {
    const int error = errno;
    fail(name, "it couldn't be read", error);
  }
  const std::string hidden = folder + "/" + temporaryName();
  File to(hidden, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (to.fd < 0) fail(name, "the copy couldn't be made in " + folder, to.error);
  Temporary temporary(hidden);
  if (int error = copyBytes(from.fd, to.fd, st.st_size)) fail(name, "it couldn't be copied into " + folder, error);
  if (int error = copyAttributes(st, to.fd)) fail(name, "the copy's attributes couldn't be set", error);
  if (::fsync(to.fd) != 0) {
    const int error = errno;
    fail(name, "the copy couldn't be written out in " + folder, error);
  }
  // Read the copy back from the disk, not from what is still in memory.
  ::posix_fadvise(to.fd, 0, 0, POSIX_FADV_DONTNEED);
  if (!sameBytes(from.fd, to.fd, name)) throw Failure(name + ": the copy didn't match, so it was thrown away");

  try {
    place(temporary.path, target);
  } catch (const std::system_error& e) {
    fail(name, "the copy couldn't be named " + Path::last(target), e.code().value());
  }
  temporary.keep();
  syncFolder(folder);
  return {Result::copied, target};
}

}  // namespace tolvane::Copier
