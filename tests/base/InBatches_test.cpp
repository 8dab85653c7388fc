#include "base/InBatches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/WorkerPool.h"

namespace tolvane {
namespace {

// inBatches with each number counting its runs: after every batch, `done`
// sees every number of that batch and of those before it run exactly once.
struct Counted {
  explicit Counted(std::size_t count) : runs(count) {}
  std::vector<std::atomic<int>> runs;
  std::vector<std::size_t> seenAtDone;  // numbers run, counted at each `done`, on the calling thread

  void run(const std::function<bool()>& cancelled) {
    inBatches(
        runs.size(), cancelled, [&](std::size_t k) { ++runs[k]; },
        [&] {
          const std::size_t upTo = std::min(runs.size(), 96 * (seenAtDone.size() + 1));
          std::size_t once = 0;
          for (std::size_t k = 0; k < upTo; ++k) once += runs[k].load() == 1;
          EXPECT_EQ(once, upTo) << "at done " << seenAtDone.size();
          seenAtDone.push_back(once);
        });
  }
};

TEST(InBatchesTest, RunsEveryNumberOnceAndCallsDoneAfterEachBatchInOrder) {
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{1}, std::size_t{96}, std::size_t{97}, std::size_t{2000}}) {
    Counted counted(count);
    counted.run([] { return false; });
    EXPECT_EQ(counted.seenAtDone.size(), (count + 95) / 96) << count;
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(counted.runs[k].load(), 1) << count << " " << k;
  }
}

TEST(InBatchesTest, AStopLetsTheBatchesBegunEndAndRunsNoneAfter) {
  Counted counted(2000);
  int asked = 0;
  counted.run([&] { return ++asked > 4; });
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(counted.seenAtDone.size(), 4u);
  for (std::size_t k = 0; k < 2000; ++k) EXPECT_EQ(counted.runs[k].load(), k < 4 * 96 ? 1 : 0) << k;
}

TEST(InBatchesTest, WhatDoneThrowsLeavesOnlyOnceTheBatchesFreedHaveEnded) {
  std::vector<std::atomic<int>> runs(2000);
  int calls = 0;
  EXPECT_THROW(inBatches(
                   runs.size(), [] { return false; }, [&](std::size_t k) { ++runs[k]; },
                   [&] {
                     if (++calls == 2) throw std::runtime_error("done failed");
                   }),
               std::runtime_error);
  // Three batches are free to read at once: the fourth was freed when the
  // first ended, and none after the throw.
  for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), k < 4 * 96 ? 1 : 0) << k;
}

TEST(InBatchesTest, ThePoolBusyElsewhereLeavesTheWorkToTheCallingThread) {
  WorkerPool& pool = WorkerPool::shared();
  std::mutex lock;
  std::condition_variable changed;
  std::size_t blocked = 0;
  bool free = false;
  for (std::size_t n = 0; n < pool.size(); ++n)
    pool.async([&] {
      std::unique_lock<std::mutex> held(lock);
      ++blocked;
      changed.notify_all();
      changed.wait(held, [&] { return free; });
      --blocked;
      changed.notify_all();
    });
  {
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [&] { return blocked == pool.size(); });
  }
  Counted counted(500);
  counted.run([] { return false; });
  for (std::size_t k = 0; k < 500; ++k) EXPECT_EQ(counted.runs[k].load(), 1) << k;
  std::unique_lock<std::mutex> held(lock);
  free = true;
  changed.notify_all();
  changed.wait(held, [&] { return blocked == 0; });
}

// Work that waits on a network runs `atOnce` numbers at once, more than the
// pool has threads: each number here waits until all of them have begun
// (or gives up after a while, so that a fault fails instead of hanging),
// and each number still runs once.
TEST(InBatchesTest, AtOnceRunsThatManyNumbersTogetherBeyondThePoolsThreads) {
  const std::size_t atOnce = WorkerPool::shared().size() + 1 + 20;
  std::mutex lock;
  std::condition_variable changed;
  std::size_t begun = 0;
  bool allAtOnce = true;
  std::vector<std::atomic<int>> runs(atOnce);
  inBatches(
      atOnce, [] { return false; },
      [&](std::size_t k) {
        ++runs[k];
        std::unique_lock<std::mutex> held(lock);
        ++begun;
        changed.notify_all();
        if (!changed.wait_for(held, std::chrono::seconds(5), [&] { return begun == atOnce; })) allAtOnce = false;
      },
      [] {}, atOnce);
  EXPECT_TRUE(allAtOnce);
  for (std::size_t k = 0; k < atOnce; ++k) EXPECT_EQ(runs[k].load(), 1) << k;
}

}  // namespace
}  // namespace tolvane
