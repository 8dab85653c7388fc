#include "capture/ByteReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "base/Log.h"

namespace tolvane {

std::unique_ptr<ByteReader> ByteReader::open(const std::string& path, Use use) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (use == Use::ranges) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  return std::unique_ptr<ByteReader>(new ByteReader(fd, path));
}

ByteReader::ByteReader(std::string contents) : contents_(std::move(contents)) {}

ByteReader::ByteReader(Source source, std::string path) : source_(std::move(source)), path_(std::move(path)) {}

std::int64_t ByteReader::length() const {
  if (source_.size) return source_.size();
  if (fd_ < 0) return static_cast<std::int64_t>(contents_.size());
  struct stat st;
  return fstat(fd_, &st) == 0 ? st.st_size : 0;
}

namespace {

// Pages of the readers closed on this thread, kept for the next ones: one
// photograph read after another would otherwise take fresh memory from the
// system for its pages and give it back, clearing each page on the way (a
// third of a print's time). A few, so a thread holds little memory for it.
constexpr std::size_t sparePages = 3;
thread_local std::vector<std::string> spares;

std::string newPage() {
  if (spares.empty()) return std::string(ByteReader::pageSize, '\0');
  std::string page = std::move(spares.back());
  spares.pop_back();
  page.resize(ByteReader::pageSize);
  return page;
}

}  // namespace

ByteReader::~ByteReader() {
  if (fd_ >= 0) ::close(fd_);
  for (auto& [n, page] : pages_) {
    if (spares.size() >= sparePages) break;
    if (page.capacity() >= pageSize) spares.push_back(std::move(page));
  }
}

// Fills `page` (sized to a whole page) from `offset`, and cuts it to what the
// file held: short at the end of the file, or where a read failed.
void ByteReader::fill(std::string& page, std::int64_t offset) {
  std::size_t got = 0;
  if (source_.read) {
    // Nothing past the length the source knows is asked for: over a share,
    // a read that reaches over the end costs one more round trip to hear
    // that the file ends, and the page after it another.
    std::size_t wanted = page.size();
    if (const std::int64_t size = source_.size ? source_.size() : 0; size > 0)
      wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(size - offset, 0, static_cast<std::int64_t>(wanted)));
    while (got < wanted) {
      const std::int64_t at = offset + static_cast<std::int64_t>(got);
      const std::int64_t n = source_.read(page.data() + got, static_cast<std::int64_t>(wanted - got), at);
      if (n < 0) fail(at, "the share's client gave an error");
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  } else if (fd_ < 0) {
    if (offset < static_cast<std::int64_t>(contents_.size())) {
      got = std::min(page.size(), contents_.size() - static_cast<std::size_t>(offset));
      contents_.copy(page.data(), got, static_cast<std::size_t>(offset));
    }
  } else {
    while (got < page.size()) {
      const std::int64_t at = offset + static_cast<std::int64_t>(got);
      const ssize_t n = pread(fd_, page.data() + got, page.size() - got, static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(at, std::generic_category().message(errno));
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  page.resize(got);
}

void ByteReader::fail(std::int64_t offset, const std::string& reason) {
  if (failed()) return;
  Log::failure("read of " + path_ + " at byte " + std::to_string(offset), reason);
  failure_ = reason;
}

const std::string& ByteReader::load(std::int64_t n) {
  auto cached = pages_.find(n);
  if (cached != pages_.end()) return cached->second;
  std::string page = newPage();
  fill(page, n * pageSize);
  if (pages_.size() > 64) pages_.clear();
  return pages_.emplace(n, std::move(page)).first->second;
}

std::optional<std::string> ByteReader::bytes(std::int64_t offset, std::int64_t count) {
  if (offset < 0 || count < 0 || count > maxCount) return std::nullopt;
  if (offset > INT64_MAX - count) return std::nullopt;
  // A long run (a preview) is read from the file in one call: page by page,
  // with no read-ahead, a share would answer one request after another.
  if ((fd_ >= 0 || source_.read) && count > pageSize) {
    std::string run(static_cast<std::size_t>(count), '\0');
    fill(run, offset);
    if (static_cast<std::int64_t>(run.size()) < count) return std::nullopt;
    return run;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(count));
  while (static_cast<std::int64_t>(out.size()) < count) {
    const std::int64_t at = offset + static_cast<std::int64_t>(out.size());
    const std::string& page = load(at / pageSize);
    const std::size_t within = static_cast<std::size_t>(at % pageSize);
    if (within >= page.size()) return std::nullopt;
    out.append(page, within, std::min(page.size() - within, static_cast<std::size_t>(count) - out.size()));
  }
  return out;
}

std::optional<std::string> ByteReader::window() {
  auto window = bytes(0, 65536);
  return window ? window : bytes(0, 16384);
}

}  // namespace tolvane
