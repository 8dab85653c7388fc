#include "base/InBatches.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/ThreadSafety.h"
#include "base/WorkerPool.h"

namespace tolvane {

namespace {

// Numbers in one batch: `cancelled` is asked, and `done` called, once a batch.
constexpr std::size_t batchSize = 96;
// Batches free to read at once. The threads go from one batch straight on to
// the next instead of waiting for the slowest file of each (or for a thread
// preempted in the middle of one) and sleeping until the next begins.
constexpr std::size_t batchesAhead = 3;
// The numbers of one `inBatches` call, as its calling thread frees them a
// batch at a time and the threads that run them take them, in order, one at
// a time. Held by a shared_ptr, so a helper that the pool starts only after
// the call has returned still finds it, closed with nothing left to take.
class Batches {
 public:
  explicit Batches(std::size_t count) : count(count), left((count + batchSize - 1) / batchSize) {
    for (std::size_t b = 0; b < left.size(); ++b) left[b] = std::min(batchSize, count - b * batchSize);
  }

  std::size_t batches() const { return left.size(); }

  // Frees the next batch to be taken.
  void release() EXCLUDES(lock) {
    Held held(lock);
    released = std::min(count, released + batchSize);
    more.notifyAll();
  }

  // Frees no more batches: a helper leaves once it finds nothing to take.
  void close() EXCLUDES(lock) {
    Held held(lock);
    closed = true;
    more.notifyAll();
  }

  // A helper's work: numbers as they are freed, until closed.
  void help(const std::function<void(std::size_t)>& each) EXCLUDES(lock) {
    for (;;) {
      if (const std::optional<std::size_t> k = take()) {
        run(*k, each);
        continue;
      }
      Held held(lock);
      while (!closed && next >= released) more.wait(lock);
      if (next >= released) return;
    }
  }

  // Blocks until batch `b` has ended, taking part meanwhile, so that the
  // work goes on when the pool is busy elsewhere.
  void finish(std::size_t b, const std::function<void(std::size_t)>& each) EXCLUDES(lock) {
    while (left[b] != 0) {
      if (const std::optional<std::size_t> k = take()) {
        run(*k, each);
        continue;
      }
      // Only the calling thread frees numbers, so none comes while it waits.
      Held held(lock);
      while (left[b] != 0) ended.wait(lock);
    }
  }

 private:
  // The next freed number not taken yet, if any.
  std::optional<std::size_t> take() {
    std::size_t k = next;
    do {
      if (k >= released) return std::nullopt;
    } while (!next.compare_exchange_weak(k, k + 1));
    return k;
  }

  void run(std::size_t k, const std::function<void(std::size_t)>& each) EXCLUDES(lock) {
    each(k);
    if (left[k / batchSize].fetch_sub(1) == 1) {
      Held held(lock);
      ended.notifyAll();
    }
  }

  const std::size_t count;
  std::atomic<std::size_t> next{0};  // the next number to take
  // The numbers below it may be taken. Changed only under `lock`, so that a
  // thread that found nothing to take and waits is woken; read without it.
  std::atomic<std::size_t> released{0};
  std::vector<std::atomic<std::size_t>> left;  // numbers of each batch not yet run to the end
  Mutex lock;
  CondVar more;   // with lock: more numbers freed, or closed
  CondVar ended;  // with lock: a batch has ended
  bool closed GUARDED_BY(lock) = false;
};

}  // namespace

void inBatches(std::size_t count, const std::function<bool()>& cancelled, const std::function<void(std::size_t)>& each,
               const std::function<void()>& done, std::size_t atOnce) {
  WorkerPool& pool = WorkerPool::sharedForThisThread();
  const auto batches = std::make_shared<Batches>(count);
  for (std::size_t n = std::min(count, pool.size()); n > 0; --n) pool.async([batches, &each] { batches->help(each); });
  // The calling thread is one of those at once.
  std::vector<std::thread> own;
  const auto joinOwn = [&] {
    for (std::thread& thread : own) thread.join();
  };
  try {
    for (std::size_t n = std::min(count, atOnce); n > pool.size() + 1 + own.size();)
      own.emplace_back([batches, &each] { batches->help(each); });
  } catch (const std::system_error&) {
    // No more threads to be had: the pool's do it all.
  }
  const std::size_t total = batches->batches();
  std::size_t released = 0, ended = 0;
  const auto endOldest = [&] {
    batches->finish(ended++, each);
    done();
  };
  try {
    for (; released < total; ++released) {
      if (released >= ended + batchesAhead) endOldest();
      if (cancelled()) break;
      batches->release();
    }
    batches->close();
    while (ended < released) endOldest();
    joinOwn();
  } catch (...) {
    // What `cancelled` or `done` threw leaves once no thread runs `each`.
    batches->close();
    while (ended < released) batches->finish(ended++, each);
    joinOwn();
    throw;
  }
}

}  // namespace tolvane
