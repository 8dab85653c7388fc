#include "base/WorkerPool.h"

#include "base/ThreadPriority.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace tolvane {

WorkerPool::WorkerPool(std::string name, std::size_t maxThreads, Priority priority)
    : name_(std::move(name)), maxThreads_(std::max<std::size_t>(1, maxThreads)), priority_(priority) {}

WorkerPool::~WorkerPool() {
  std::vector<std::thread> threads;
  {
    Held held(lock_);
    closing_ = true;
    jobs_.clear();
    // No thread is added once closing: async drops its job.
    threads.swap(threads_);
  }
  wake_.notifyAll();
  for (std::thread& t : threads) t.join();
}

WorkerPool& WorkerPool::shared() {
  // Lives as long as the process, so that exit never waits on a job.
  static WorkerPool* pool =
      new WorkerPool("workers", std::max(1u, std::thread::hardware_concurrency()), Priority::userInitiated);
  return *pool;
}

WorkerPool& WorkerPool::sharedInBackground() {
  static WorkerPool* pool =
      new WorkerPool("background", std::max(1u, std::thread::hardware_concurrency()), Priority::background);
  return *pool;
}

WorkerPool& WorkerPool::sharedForThisThread() {
  return ThreadPriority::inBackground() ? sharedInBackground() : shared();
}

void WorkerPool::async(std::function<void()> job) {
  Held held(lock_);
  if (closing_) return;
  jobs_.push_back(std::move(job));
  // A new thread only when every thread is busy with earlier jobs.
  if (idle_ < jobs_.size() && threads_.size() < maxThreads_) threads_.emplace_back([this] { loop(); });
  wake_.notifyOne();
}

void WorkerPool::apply(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  struct Shared {
    std::atomic<std::size_t> next{0};
    Mutex lock;
    std::size_t done GUARDED_BY(lock) = 0;
    CondVar finished;  // with lock
  };
  auto shared = std::make_shared<Shared>();
  auto work = [shared, count, &body] {
    std::size_t ran = 0;
    for (std::size_t i; (i = shared->next.fetch_add(1)) < count; ++ran) body(i);
    if (ran == 0) return;
    Held held(shared->lock);
    shared->done += ran;
    if (shared->done == count) shared->finished.notifyAll();
  };
  // Helpers that start after every index is taken find nothing to do and
  // never touch `body`, which lives only as long as this call.
  for (std::size_t k = 1; k < std::min(count, maxThreads_ + 1); ++k) async(work);
  work();
  Held held(shared->lock);
  while (shared->done != count) shared->finished.wait(shared->lock);
}

void WorkerPool::loop() {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  if (priority_ == Priority::utility) {
    // Work the user is not waiting for yields to work they are.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
  } else if (priority_ == Priority::background) {
    ThreadPriority::background();
  }
  for (;;) {
    std::function<void()> job;
    {
      Held held(lock_);
      ++idle_;
      while (!closing_ && jobs_.empty()) wake_.wait(lock_);
      --idle_;
      if (closing_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace tolvane
