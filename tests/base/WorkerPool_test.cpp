/*
 * Checks that a pool runs each piece of work once, in order where it has a single thread, and in
 * the scheduling classes its priority asks for. `apply` is tested as a call that returns when its
 * indexes are done, with the caller taking a share of them. Jobs given to `async` report through
 * promises, and the test thread waits on the futures before it looks at what they wrote.
 */
#include "base/WorkerPool.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <future>

#include <atomic>
#include <chrono>
#include <future>
#include <set>

namespace tolvane {
namespace {

TEST(WorkerPoolTest, ApplyRunsEveryIndexOnceAndInParallel) {
  WorkerPool pool("test", 4, WorkerPool::Priority::userInitiated);
  std::vector<std::atomic<int>> seen(1000);
  std::mutex lock;
  std::set<std::thread::id> threads;
  pool.apply(seen.size(), [&](std::size_t i) {
    seen[i]++;
    // Without this pause one thread could run through all 1000 indexes before another woke, and
    // the check for more than one thread would fail by chance.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::lock_guard<std::mutex> held(lock);
    threads.insert(std::this_thread::get_id());
  });
  for (auto& s : seen) EXPECT_EQ(s.load(), 1);
  EXPECT_GT(threads.size(), 1u);
  EXPECT_LE(threads.size(), 5u);  // four pool threads and the caller
}

TEST(WorkerPoolTest, ApplyFromInsideABusyPoolDoesNotWait) {
  // The pool's only thread is the one calling `apply`, so no other can help: it must run the ten
  // indexes itself, 0 + 1 + … + 9 = 45. Waiting for a free thread would never end.
  WorkerPool pool("test", 1, WorkerPool::Priority::utility);
  std::promise<int> result;
  pool.async([&] {
    std::atomic<int> sum{0};
    pool.apply(10, [&](std::size_t i) { sum += static_cast<int>(i); });
    result.set_value(sum);
  });
  auto future = result.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(future.get(), 45);
}

TEST(WorkerPoolTest, OneThreadRunsJobsOneAtATimeInOrder) {
  WorkerPool queue("serial", 1, WorkerPool::Priority::userInitiated);
  std::vector<int> order;
  std::atomic<int> running{0}, most{0};
  std::promise<void> done;
  for (int i = 0; i < 50; ++i) {
    queue.async([&, i] {
      // Two jobs overlapping would raise `running` to 2 and leave that in `most`. `order` has no
      // lock, as it relies on the same one-at-a-time rule.
      most = std::max(most.load(), ++running);
      order.push_back(i);
      --running;
      if (i == 49) done.set_value();
    });
  }
  done.get_future().wait();
  EXPECT_EQ(most.load(), 1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(WorkerPoolTest, ApplyOfNothingReturnsAtOnce) {
  WorkerPool pool("test", 2, WorkerPool::Priority::userInitiated);
  pool.apply(0, [](std::size_t) { FAIL(); });
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// The classes a thread runs in: for the processor, and for the disk (the
// class in the top bits of its ioprio).
struct Classes {
  int policy;
  long disk;
};

Classes classesOfThisThread() {
  const long ioprio = syscall(SYS_ioprio_get, 1 /* IOPRIO_WHO_PROCESS */, 0);
  // The class sits above the low 13 bits: 3 << 13 is 24576, and shifting back gives 3. A negative
  // result from a failed call is passed on as it is, so it matches no class.
  return {sched_getscheduler(0), ioprio < 0 ? ioprio : ioprio >> 13};
}

TEST(ThreadPriorityTest, BackgroundJobsAndTheThreadsTheyStartRunInTheIdleClassesAndTheCallerDoesNot) {
  const Classes before = classesOfThisThread();
  WorkerPool pool("bg-test", 2, WorkerPool::Priority::background);
  std::promise<std::pair<Classes, Classes>> seen;
  std::promise<bool> picks;
  pool.async([&] {
    Classes started{};
    // A thread started by the job takes over its classes on Linux. `join` comes before `started`
    // is read, so the value is complete.
    std::thread([&] { started = classesOfThisThread(); }).join();
    seen.set_value({classesOfThisThread(), started});
    picks.set_value(&WorkerPool::sharedForThisThread() == &WorkerPool::sharedInBackground());
  });
  const auto [job, child] = seen.get_future().get();
  EXPECT_EQ(job.policy, SCHED_IDLE);
  EXPECT_EQ(job.disk, 3);  // IOPRIO_CLASS_IDLE
  EXPECT_EQ(child.policy, SCHED_IDLE);
  EXPECT_EQ(child.disk, 3);
  EXPECT_TRUE(picks.get_future().get());

  // The calling thread, and the pool for what the user waits for, stay as they were.
  EXPECT_EQ(classesOfThisThread().policy, before.policy);
  EXPECT_EQ(classesOfThisThread().disk, before.disk);
  EXPECT_EQ(&WorkerPool::sharedForThisThread(), &WorkerPool::shared());
  std::promise<int> shared;
  // The job asks for its own thread's policy, since the caller's says nothing about the pool's
  // threads.
  WorkerPool::shared().async([&] { shared.set_value(sched_getscheduler(0)); });
  EXPECT_NE(shared.get_future().get(), SCHED_IDLE);
}

}  // namespace
}  // namespace tolvane
