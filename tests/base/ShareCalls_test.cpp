// Calls into shares that may never return, with the share played by a folder
// published as one and a call that blocks in the kernel as a hung share's
// does (support/Gate.h).
#include "base/ShareCalls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/Gate.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using ShareCalls::Abandoned;
using test::Gate;

// The fixture publishes two temporary folders as the shares "nas" and "other" and leaves `local`
// unpublished, so a test picks a share or a plain folder by its path. `watcher` is declared last
// and so destroyed first, while the counter its callback raises still exists.
class ShareCallsTest : public testing::Test {
 protected:
  void SetUp() override { watcher.publish({{nas.path(), "nas"}, {other.path(), "other"}}); }
  void TearDown() override {
    // Anything left behind returns now, and its share answers again.
    gate.open();
    // The answer arrives some time after the gate opens, so this polls for up to 500 × 10 ms = 5
    // s. `notAnswering` belongs to no fixture object, so a share left in it could be seen by the
    // next test.
    for (int i = 0; i < 500 && !ShareCalls::notAnswering().empty(); ++i) std::this_thread::sleep_for(10ms);
  }

  // The tests' times are set around these 400 ms: stops come after 50 ms, well before, and the
  // long call lasts 1500 ms, well past.
  test::ShortDeadline patience{400ms};
  test::TempDir nas, other, local;
  Gate gate;
  std::atomic<int> changes{0};
  ShareCalls::Watcher watcher{[this] { ++changes; }};
};

TEST_F(ShareCallsTest, CallsAnswerWithTheirValueOrTheirErrorAndOffASharePlainlyOnTheCallingThread) {
  const auto caller = std::this_thread::get_id();
  // Each body returns the id of the thread it ran on: the caller's own id means the call ran in
  // place, another id that it was handed to a different thread.
  EXPECT_EQ(ShareCalls::run(local / "a.RAF", [] { return std::this_thread::get_id(); }), caller);
  EXPECT_NE(ShareCalls::run(nas / "2024/a.RAF", [] { return std::this_thread::get_id(); }), caller);
  EXPECT_EQ(ShareCalls::run(nas.path(), [] { return 7; }), 7);
  // Only the share's own folder counts, not one whose name begins like it.
  EXPECT_EQ(ShareCalls::run(nas.path() + "-not", [] { return std::this_thread::get_id(); }), caller);
  // An exception from the body has to cross from that other thread back to the caller with its
  // type kept.
  EXPECT_THROW(ShareCalls::run(nas / "b", []() -> int { throw std::runtime_error("no"); }), std::runtime_error);
  ShareCalls::run(nas / "c", [] {});
}

TEST_F(ShareCallsTest, ABlockedCallIsGivenUpAndItsShareRefusedUntilItReturnsWhileOtherSharesGoOn) {
  try {
    ShareCalls::run(nas / "DSCF0001.RAF", gate.wait());
    FAIL() << "a call blocked for good returned";
  } catch (const Abandoned& e) {
    EXPECT_FALSE(e.stopped);
    EXPECT_EQ(e.share, "nas");
    EXPECT_STREQ(e.what(), "nas isn't answering");
  }
  EXPECT_EQ(ShareCalls::notAnswering(), std::set<std::string>{nas.path()});
  // One callback for the share falling silent; its return below makes the second, so the count
  // tells a change of state from a repeated report.
  EXPECT_EQ(changes, 1);

  // The share is not asked again while the first call hangs; others are.
  bool asked = false;
  EXPECT_THROW(ShareCalls::run(nas / "DSCF0002.RAF", [&asked] { asked = true; }), Abandoned);
  // With several paths, one on the hung share is enough to refuse the whole call, even though the
  // first path is local. `asked` staying false shows the body never ran.
  EXPECT_THROW(ShareCalls::run({local / "x", nas / "y"}, [&asked] { asked = true; }), Abandoned);
  EXPECT_FALSE(asked);
  EXPECT_EQ(ShareCalls::run(other / "DSCF0001.RAF", [] { return 1; }), 1);

  gate.open();
  for (int i = 0; i < 500 && !ShareCalls::notAnswering().empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(ShareCalls::notAnswering().empty());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(ShareCalls::run(nas / "DSCF0002.RAF", [] { return 2; }), 2);
}

TEST_F(ShareCallsTest, ACallThatKeepsRunningIsNeverGivenUpHoweverLongItTakes) {
  const auto started = std::chrono::steady_clock::now();
  // A long listing or a big copy: many short waits, none of them long.
  const int steps = ShareCalls::run(nas / "big", [] {
    int n = 0;
    // The loop lasts almost four times the deadline, but each sleep is only 5 ms, so a limit on
    // total running time would fail here while one on a single blocked stretch passes.
    for (const auto until = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < until; ++n)
      std::this_thread::sleep_for(5ms);
    return n;
  });
  EXPECT_GT(steps, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1500ms);
  EXPECT_TRUE(ShareCalls::notAnswering().empty());
  EXPECT_EQ(changes, 0);
}

TEST_F(ShareCallsTest, AStopOrAbandonAllEndsTheWaitWithoutMarkingTheShareButItIsNotAskedTillTheCallReturns) {
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(50ms);
    stop = true;
  });
  try {
    // The third argument is asked during the wait. It turns true after about 50 ms, long before
    // the 400 ms deadline, so `stopped` is true and the share is not listed as silent.
    ShareCalls::run(nas / "a", gate.wait(), [&] { return stop.load(); });
    FAIL();
  } catch (const Abandoned& e) {
    EXPECT_TRUE(e.stopped);
  }
  stopper.join();
  EXPECT_TRUE(ShareCalls::notAnswering().empty());
  EXPECT_EQ(changes, 0);
  // The first call still sits in the gate, so "nas" refuses a new one although `notAnswering` is
  // empty.
  EXPECT_THROW(ShareCalls::run(nas / "b", [] {}), Abandoned);

  std::thread ender([] {
    std::this_thread::sleep_for(50ms);
    ShareCalls::abandonAll();
  });
  try {
    // This uses "other" because "nas" would refuse at once, and the wait that `abandonAll` must
    // end would never begin.
    ShareCalls::run(other / "a", gate.wait());
    FAIL();
  } catch (const Abandoned& e) {
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.share, "other");
  }
  ender.join();
  // Calls that begin after it are waited for as before.
  EXPECT_EQ(ShareCalls::run(local / "a", [] { return 3; }), 3);
}

TEST_F(ShareCallsTest, AGivenUpCallCanTellAndEndEarly) {
  std::atomic<bool> noticed{false};
  EXPECT_FALSE(ShareCalls::givenUp());
  // The stop condition is true from the start, so the caller leaves without waiting for the
  // deadline, while the body runs on and sees `givenUp` turn true on its own thread.
  EXPECT_THROW(ShareCalls::run(
                   nas / "a",
                   [&noticed] {
                     while (!ShareCalls::givenUp()) std::this_thread::sleep_for(5ms);
                     noticed = true;
                   },
                   [] { return true; }),
               Abandoned);
  for (int i = 0; i < 500 && !noticed; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(noticed);
}

TEST_F(ShareCallsTest, ACallLeftBlockedHoldsUpNeitherTheProcessExitNorItsStaticObjects) {
  // The "threadsafe" style runs the test binary afresh for the child process. A bare fork would
  // copy only the calling thread, leaving out any others the calls rely on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ShareCalls::setDeadline(100ms);
        try {
          ShareCalls::run(nas / "a", gate.wait());
        } catch (const Abandoned&) {
          // `std::exit` runs the static destructors but not `TearDown`, so the gate stays shut and
          // the call is still blocked as the process ends. Code 3 marks this path; a call that
          // returned would give 1.
          std::exit(3);
        }
        std::exit(1);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace tolvane
