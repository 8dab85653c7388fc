#include "base/WorkerPool.h"

#include <gtest/gtest.h>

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
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::lock_guard<std::mutex> held(lock);
    threads.insert(std::this_thread::get_id());
  });
  for (auto& s : seen) EXPECT_EQ(s.load(), 1);
  EXPECT_GT(threads.size(), 1u);
  EXPECT_LE(threads.size(), 5u);  // four pool threads and the caller
}

TEST(WorkerPoolTest, ApplyFromInsideABusyPoolDoesNotWait) {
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
