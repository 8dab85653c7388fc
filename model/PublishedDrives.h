#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ThreadSafety.h"
#include "store/Drive.h"

namespace tolvane {

// The drive list as the main thread last published it, for search passes
// that run later on the background queues. A pass takes the list when it
// starts, not when it was queued, so a pass queued before the first drive
// discovery (or before a drive came or a read ended) still searches every
// drive the model knows by then. The version grows with every publication,
// which tells the main thread afterwards whether a pass's list was already
// old when its answer came back.
//
// Thread safety: `publish` on the main thread; `now` and `version` from any
// thread.
class PublishedDrives {
 public:
  struct Snapshot {
    std::uint64_t version = 0;  // 0: nothing published yet
    std::vector<Drive> drives;
  };

  PublishedDrives() : now_(std::make_shared<const Snapshot>()) {}

  void publish(std::vector<Drive> drives) EXCLUDES(lock_) {
    Held held(lock_);
    now_ = std::make_shared<const Snapshot>(Snapshot{now_->version + 1, std::move(drives)});
  }

  std::shared_ptr<const Snapshot> now() const EXCLUDES(lock_) {
    Held held(lock_);
    return now_;
  }

  std::uint64_t version() const { return now()->version; }

 private:
  mutable Mutex lock_;
  std::shared_ptr<const Snapshot> now_ GUARDED_BY(lock_);  // never null
};

}  // namespace tolvane
