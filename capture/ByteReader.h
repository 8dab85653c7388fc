#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tolvane {

// Reads byte ranges of one photograph through a cache of 64 KiB pages, so the
// many small reads of header parsing cost a few system calls. The bytes come
// from a regular file opened read-only, from a file a share's own client
// reads (past the share's folder in the file system), or from memory
// (parsing bytes that are already at hand, such as an Exif block another
// library handed out).
//
// At most 65 pages are kept: loading a page when more than 64 are cached
// empties the cache first. One request is capped at 4,000,000 bytes. A
// reader closed leaves up to three of its pages' memory to the next reader
// opened on the same thread.
//
// One thread at a time may use a reader. A range that cannot be read gives
// nothing, whether the file ends first or a read fails; `failed` tells the
// two apart.
class ByteReader {
 public:
  static constexpr std::int64_t pageSize = 65536;
  static constexpr std::int64_t maxCount = 4000000;

  // How the file will be read: in long runs (a preview, a whole picture), or
  // as a few small ranges (a header), where the system is asked not to read
  // ahead: a share's client would otherwise bring the next 128 KiB or more
  // of every file over the network for nothing.
  enum class Use { runs, ranges };

  // Opens `path` read-only, close-on-exec and non-blocking, and keeps it only
  // when it is a regular file: a FIFO, a device or a socket that a path has
  // become gives no reader instead of a read that blocks or has effects.
  // nullptr when the file cannot be opened or is not a regular file.
  static std::unique_ptr<ByteReader> open(const std::string& path, Use use = Use::runs);
  // A reader over bytes held in memory.
  explicit ByteReader(std::string contents);
  // A file read through a client of its own: `read` fills `into` with up to
  // `count` bytes from `offset` and says how many (0 at the end of the file,
  // -1 on a failure), and is asked for nothing past the length `size`
  // tells, where it tells one (0 when it cannot). It
  // has no descriptor, so the libraries that open a file by its descriptor
  // (Exiv2) get nothing of it.
  struct Source {
    std::function<std::int64_t(char* into, std::int64_t count, std::int64_t offset)> read;
    std::function<std::int64_t()> size;
  };
  ByteReader(Source source, std::string path);
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // The `count` bytes from byte `offset` on; nothing when offset or count is
  // negative, count is above maxCount, or the file ends first. A file's
  // range longer than a page is read in one call, outside the pages.
  std::optional<std::string> bytes(std::int64_t offset, std::int64_t count);
  // The first 64 KiB, or the first 16 KiB of a shorter file, where boxes
  // near the start of an ISO media file are looked for; nothing for a file
  // shorter still.
  std::optional<std::string> window();

  // Whether a read has failed (an I/O error: a drive pulled out mid-read, a
  // share that stopped answering or has gone), said to the log once. What
  // the reader gave is then not all the file holds, so nothing it lacked may
  // be taken for missing from the file. A file that ends, or a request that
  // is refused (a negative offset, a count over maxCount), is no failure.
  bool failed() const { return !failure_.empty(); }
  // The first failed read's error; empty while none has failed.
  const std::string& failure() const { return failure_; }

  // The length of the file or the bytes held; 0 when unknown.
  std::int64_t length() const;
  // The open file's descriptor, or -1 for a reader over memory or a source.
  int descriptor() const { return fd_; }
  // The bytes of a reader over memory; empty for a file.
  const std::string& contents() const { return contents_; }
  // The path the file was opened at, to name it in the log; empty for a
  // reader over memory.
  const std::string& path() const { return path_; }

 private:
  ByteReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  const std::string& load(std::int64_t n);
  void fill(std::string& page, std::int64_t offset);
  void fail(std::int64_t offset, const std::string& reason);

  int fd_ = -1;
  Source source_;
  std::string contents_;
  std::string path_;
  std::map<std::int64_t, std::string> pages_;
  std::string failure_;
};

}  // namespace tolvane
