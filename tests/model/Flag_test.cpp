/*
 * A flag starts off, and a value set on another thread is seen once that thread is joined.
 */
#include "model/Flag.h"

#include <gtest/gtest.h>

#include <thread>

namespace tolvane {
namespace {

TEST(FlagTest, StartsOffAndIsSeenAcrossThreads) {
  Flag flag;
  EXPECT_FALSE(flag.on());
  std::thread([&] { flag.setOn(true); }).join();
  EXPECT_TRUE(flag.on());
  flag.setOn(false);
  EXPECT_FALSE(flag.on());
}

}  // namespace
}  // namespace tolvane
