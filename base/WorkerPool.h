#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/ThreadSafety.h"

namespace tolvane {

// A pool of worker threads that grows on demand up to a fixed number and
// keeps its threads until it is destroyed. Jobs start in the order they were
// submitted, so a pool of one thread is a serial queue. `async` and `apply`
// may be called from any thread, including the pool's own. Jobs must not
// throw. Destroying the pool drops the jobs still waiting and waits for the
// running ones.
//
// Thread safety: the queue, the idle count, the closing flag and the thread
// list are guarded by `lock_`; each job runs without it.
class WorkerPool {
 public:
  // `background`: the idle class for the processor and the disk
  // (base/ThreadPriority.h), for work the user is not waiting for.
  enum class Priority { userInitiated, utility, background };

  WorkerPool(std::string name, std::size_t maxThreads, Priority priority);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on a pool thread, later; returns at once.
  void async(std::function<void()> job) EXCLUDES(lock_);

  // Runs body(0) ... body(count - 1) in parallel and returns when all have
  // returned; the benchmarks' baseline of reading by hand (the program's
  // parallel work goes in batches, base/InBatches.h). The calling thread
  // takes part, so this never waits on a pool that is busy elsewhere: at
  // worst the caller does every call itself.
  void apply(std::size_t count, const std::function<void(std::size_t)>& body);

  // The most threads the pool runs at once.
  std::size_t size() const { return maxThreads_; }

  // The process's pool for short parallel work such as reading headers,
  // one thread per processor.
  static WorkerPool& shared();
  // The same in the background, for the short parallel work of background jobs.
  static WorkerPool& sharedInBackground();
  // The one of the two that runs at the calling thread's priority, so that
  // parallel work asked for by a background job stays in the background.
  static WorkerPool& sharedForThisThread();

 private:
  void loop() EXCLUDES(lock_);

  std::string name_;
  std::size_t maxThreads_;
  Priority priority_;
  Mutex lock_;
  CondVar wake_;  // with lock_
  std::deque<std::function<void()>> jobs_ GUARDED_BY(lock_);
  std::size_t idle_ GUARDED_BY(lock_) = 0;
  bool closing_ GUARDED_BY(lock_) = false;
  std::vector<std::thread> threads_ GUARDED_BY(lock_);
};

}  // namespace tolvane
