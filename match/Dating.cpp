#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <utility>

#include "base/WorkerPool.h"
#include "capture/PhotoHeader.h"
#include "match/RawFinder.h"

namespace tolvane {

namespace {

// Files read in parallel at once.
constexpr std::size_t batchSize = 96;
// Results stored in the index together, at the least: one transaction per
// ten batches costs far less than one per batch, whose commit is most of
// the work.
constexpr std::size_t storeSize = 10 * batchSize;

using Shots = std::vector<std::pair<std::int64_t, Shot>>;

}  // namespace

void RawFinder::inBatches(std::size_t count, const Cancelled& cancelled, const std::function<void(std::size_t)>& each,
                          const std::function<void()>& done) {
  for (std::size_t start = 0; start < count; start += batchSize) {
    if (cancelled()) return;
    WorkerPool::shared().apply(std::min(batchSize, count - start), [&](std::size_t k) { each(start + k); });
    done();
  }
}

std::vector<FileRow> RawFinder::date(std::vector<FileRow> rows, const DriveMap& drives, const Cancelled& cancelled) {
  std::vector<std::size_t> undated;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].captured) undated.push_back(i);

  // Results are stored on a thread of their own while the next batches are
  // read. At most one store runs at a time; while it runs, reading goes on
  // and the next store takes everything read meanwhile, so a slow store
  // means fewer, larger transactions instead of a wait.
  std::future<void> storing;
  Shots read;
  const auto store = [&](bool last) {
    if (storing.valid()) {
      if (!last && storing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      storing.get();
    }
    if (read.empty()) return;
    storing = std::async(std::launch::async, [this, shots = std::exchange(read, {})] {
      try {
        index.remember(shots);
      } catch (const DBError&) {
        // The rows keep what was read; the index learns it on a later read.
      }
    });
  };

  std::mutex lock;  // guards `rows` and `read` while a batch runs
  inBatches(
      undated.size(), cancelled,
      [&](std::size_t k) {
        FileRow& row = rows[undated[k]];
        const std::optional<std::string> full = readable(row, drives);
        if (!full) return;
        std::optional<Shot> shot = PhotoHeader::read(*full);
        if (!shot) return;
        std::lock_guard<std::mutex> held(lock);
        row.captured = shot->captured;
        row.subsec = shot->subsec;
        row.model = shot->model;
        read.emplace_back(row.id, std::move(*shot));
      },
      [&] {
        if (read.size() >= storeSize) store(false);
      });
  store(true);
  if (storing.valid()) storing.get();
  return rows;
}

}  // namespace tolvane
