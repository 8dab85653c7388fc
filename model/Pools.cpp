#include "model/Pools.h"

#include <algorithm>
#include <thread>

namespace tolvane::Pools {

namespace {

// These pools run jobs that block for long stretches (a drive read, a copy of
// many gigabytes), so they are not sized to the processors: enough threads
// that four drive reads, or a copy-out beside a look harder and previews, all
// run at once even on a machine with two cores.
std::size_t threads(std::size_t least) { return std::max<std::size_t>(least, std::thread::hardware_concurrency()); }

// Like the system's own pools these live as long as the process: destroying
// one at exit would wait for a drive read or a copy still under way.

}  // namespace

WorkerPool& userInitiated() {
  static WorkerPool* pool = new WorkerPool("user-initiated", threads(8), WorkerPool::Priority::userInitiated);
  return *pool;
}

WorkerPool& background() {
  // Four drive reads beside a look harder and a look by picture.
  static WorkerPool* pool = new WorkerPool("background", threads(6), WorkerPool::Priority::background);
  return *pool;
}

}  // namespace tolvane::Pools
