#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "base/InBatches.h"
#include "base/Log.h"
#include "base/ShareCalls.h"
#include "base/ThreadSafety.h"
#include "capture/PhotoHeader.h"
#include "match/RawFinder.h"

namespace tolvane {

namespace {

// Results stored in the index together, at the least: one transaction for
// 960 costs far less than one for each batch, whose commit is most of the
// work.
constexpr std::size_t storeSize = 960;

using Shots = RawFinder::Shots;

// What one opening of a file gives: its shot, and its print when asked.
struct Read {
  std::optional<Shot> shot;
  std::optional<PrintMaker::Made> print;
};

Read readFrom(ByteReader& reader, const std::string& full, bool print) {
  Read out{PhotoHeader::read(reader), std::nullopt};
  if (print) out.print = PrintMaker::make(reader, full);
  return out;
}

// Whether the file's first 16 bytes are there and all zero, read by a
// reader that never failed.
bool blank(ByteReader& reader) {
  const std::optional<std::string> head = reader.bytes(0, 16);
  return head && !reader.failed() && head->find_first_not_of('\0') == std::string::npos;
}

// The file at `full` on a share through the share's own client, where it
// reads it; none where it does not, or where the file gives no capture time
// that way: the header reader that needs a descriptor (Exiv2's) reads only
// through the file system, so a file none of the others dates is read again
// there. Its length is the `size` its folder's listing gave, where it gave
// one, rather than a round trip to ask: a file changed since is listed again,
// unread, by the drive's next read, which drops what was read of it. The
// reader asks for nothing past that length.
//
// A file whose first bytes are all zeros (a copy that never finished, space
// set aside) is of no format any header reader knows, Exiv2's included, so
// it is not read again: what the client read of it is what the file system
// would give.
std::optional<Read> throughClient(const ShareFiles& files, const std::string& full, std::int64_t size, bool print) {
  std::shared_ptr<ShareFile> file = files.open(full);
  if (!file) return std::nullopt;
  ByteReader reader(ByteReader::Source{[file](char* into, std::int64_t count, std::int64_t offset) {
                                         return file->read(into, count, offset);
                                       },
                                       [file, size] { return size > 0 ? size : file->size(); }},
                    full);
  Read read = readFrom(reader, full, print);
  if (read.shot && read.shot->captured.empty() && blank(reader)) return read;
  if (!read.shot || read.shot->captured.empty()) return std::nullopt;
  return read;
}

// Stores what `date` reads, on a thread of its own while the reading goes
// on, started by the first result: whenever at least `storeSize` results
// wait, it takes them all into one transaction, so a slow store means fewer,
// larger transactions instead of a wait; what is left goes in once the
// reading has ended. A failure to store is dropped: the rows keep what was
// read, and the index learns it on a later read. With `instead`, nothing is
// stored: `finish` hands all that was read to it.
class Storer {
 public:
  Storer(PhotoIndex& index, Shots* instead) : index(index), instead(instead) {}
  ~Storer() { finish(); }
  Storer(const Storer&) = delete;
  Storer& operator=(const Storer&) = delete;

  // Any thread, until `finish`.
  void add(std::int64_t id, Shot shot) EXCLUDES(lock) {
    Held held(lock);
    waiting.emplace_back(id, std::move(shot));
    if (instead) return;
    if (!thread.joinable()) {
      try {
        thread = std::thread([this] { store(); });
      } catch (const std::system_error&) {
        // No thread to be had: `finish` stores it all.
      }
    }
    if (waiting.size() == storeSize) more.notifyOne();
  }

  // Stores what is left and returns once all is stored. On the thread that
  // made the storer, once no `add` runs.
  void finish() EXCLUDES(lock) {
    std::thread storing;
    {
      Held held(lock);
      if (instead) {
        instead->insert(instead->end(), std::make_move_iterator(waiting.begin()),
                        std::make_move_iterator(waiting.end()));
        waiting.clear();
        return;
      }
      reading = false;
      storing = std::move(thread);
    }
    more.notifyOne();
    if (storing.joinable()) {
      storing.join();
    } else {
      store();
    }
  }

 private:
  void store() EXCLUDES(lock) {
    for (;;) {
      Shots shots;
      {
        Held held(lock);
        while (reading && waiting.size() < storeSize) more.wait(lock);
        if (waiting.empty()) return;
        shots = std::exchange(waiting, {});
      }
      try {
        index.remember(shots);
      } catch (const DBError& e) {
        // The rows keep what was read; a later read reads the files again.
        Log::failure("store of the capture times of " + std::to_string(shots.size()) + " files", e.description);
      }
    }
  }

  PhotoIndex& index;
  Shots* const instead;
  Mutex lock;
  CondVar more;  // with lock: `storeSize` results wait, or the reading has ended
  Shots waiting GUARDED_BY(lock);
  bool reading GUARDED_BY(lock) = true;
  std::thread thread GUARDED_BY(lock);
};

}  // namespace

std::vector<FileRow> RawFinder::date(std::vector<FileRow> rows, const DriveMap& drives, const Cancelled& cancelled,
                                     const Printing* printing, Shots* unstored, std::size_t atOnce) {
  std::vector<std::size_t> undated;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].captured) undated.push_back(i);
  if (undated.empty()) return rows;

  const bool onShare = std::any_of(undated.begin(), undated.end(), [&](std::size_t i) {
    const auto drive = drives.find(rows[i].vol);
    return drive != drives.end() && drive->second.network;
  });
  Storer storer(index, unstored);
  inBatches(
      undated.size(), cancelled,
      [&](std::size_t k) {
        FileRow& row = rows[undated[k]];  // no other thread touches this one
        const std::optional<std::string> full = path(row, drives);
        if (!full) return;
        const bool print = printing && printing->ids.count(row.id);
        const auto drive = drives.find(row.vol);
        const std::shared_ptr<const ShareFiles> client =
            drive != drives.end() && drive->second.network ? shareFiles : nullptr;
        Read read;
        try {
          // A share that does not answer gives no time now; a later search reads it.
          read = ShareCalls::run(*full, [full = *full, size = row.size, print, client]() -> Read {
            if (onlyInCloud(full)) return {};
            if (client)
              if (std::optional<Read> read = throughClient(*client, full, size, print)) return std::move(*read);
            const auto reader = ByteReader::open(full, ByteReader::Use::ranges);
            if (!reader) return {};
            return readFrom(*reader, full, print);
          });
        } catch (const ShareCalls::Abandoned&) {
        }
        if (read.print) printing->made(row.id, *read.print);
        std::optional<Shot>& shot = read.shot;
        if (!shot) return;
        row.captured = shot->captured;
        row.subsec = shot->subsec;
        row.model = shot->model;
        storer.add(row.id, std::move(*shot));
      },
      [printing] {
        if (printing) printing->store();
      },
      onShare ? (atOnce ? atOnce : shareReadsAtOnce) : 0);
  storer.finish();
  return rows;
}

}  // namespace tolvane
