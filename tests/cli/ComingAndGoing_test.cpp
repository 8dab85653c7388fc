// tolvane-cli on a drive that comes and goes: a real ext4 image on a loop
// device, pulled out and put back while it is read, as a bad cable or an
// automounter does. Mounting needs root; without it the tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "support/Commits.h"
#include "support/Daemon.h"
#include "support/IndexSql.h"
#include "support/LoopDrive.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

class ComingAndGoing : public testing::Test {
 protected:
  void SetUp() override {
    if (!card.ok()) GTEST_SKIP() << card.why;
  }

  test::Ran cli(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TOLVANE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--index", index});
    return test::run(argv, {"HOME=" + home.path()});
  }

  // The names of the files the index holds on the card.
  std::vector<std::string> stored() {
    return test::lines(test::query(index, test::IndexSql::fileNamesOn(card.uuid())));
  }

  bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  test::LoopDrive card;
  test::TempDir home;
  std::string index = home / "index.db";
};

TEST_F(ComingAndGoing, ScanOfANamedDriveThatIsAwayOrPulledPartWayFailsAndSaysWhy) {
  test::sparseFile(card / "DCIM/DSCF0001.RAF", 1000);
  ASSERT_EQ(cli({"scan", "--drive", card.uuid()}).status, 0);

  ASSERT_TRUE(card.unmount());
  const test::Ran away = cli({"scan", "--drive", card.uuid()});
  EXPECT_EQ(away.status, 1) << away.err;
  EXPECT_TRUE(away.out.empty()) << away.out;
  EXPECT_TRUE(has(away.err, " isn't connected, so it wasn't read.")) << away.err;

  ASSERT_TRUE(card.mount());
  for (int folder = 0; folder < 3000; ++folder)
    for (int i = 0; i < 4; ++i)
      test::sparseFile(card / ("DCIM/" + std::to_string(folder) + "/DSCF" + std::to_string(folder * 4 + i) + ".RAF"),
                       10);
  test::Running reading({TOLVANE_CLI, "scan", "--force", "--drive", card.uuid(), "--index", index},
                        {"HOME=" + home.path()});
  // Part way: the first batch of folders is in the index.
  ASSERT_TRUE(test::waitFor(60, [&] { return stored().size() > 200; }));
  const bool midway = stored().size() < 12001;
  card.unmount();
  const test::Ran pulled = reading.wait();
  if (!midway) GTEST_SKIP() << "the read ended before the card could be pulled out";
  EXPECT_EQ(pulled.status, 1) << pulled.err;
  EXPECT_TRUE(has(pulled.out, R"("outcome":"unplugged","unread":0,"message":"Disconnected part way through")"))
      << pulled.out;
  EXPECT_TRUE(has(pulled.err, ": Disconnected part way through")) << pulled.err;
}

// The card of the report: 3,001 raws in 300 folders, read once; its folders
// then change, and while `scan --drive` reads it the card goes and comes
// back 30 times. Beneath its mount point lie 50 raws that are not the
// card's. However each read ends, the index holds the card's raws and no
// other, and a read that says it is done is.
TEST_F(ComingAndGoing, TheIndexHoldsEveryRawOfADriveThatBlinksWhileItIsRead) {
  ASSERT_TRUE(card.unmount());
  for (int i = 0; i < 50; ++i) test::sparseFile(card / ("DCIM/100/UNDR" + std::to_string(1000 + i) + ".RAF"), 10);
  ASSERT_TRUE(card.mount());
  std::vector<std::string> raws;
  for (int folder = 0; folder < 300; ++folder) {
    for (int i = 0; i < 10; ++i) {
      raws.push_back("DSCF" + std::to_string(10000 + folder * 10 + i) + ".RAF");
      test::sparseFile(card / ("DCIM/f" + std::to_string(folder) + "/" + raws.back()), 10);
    }
  }
  raws.push_back("DSCF99999.RAF");
  test::sparseFile(card / "DCIM/f0/DSCF99999.RAF", 10);
  std::sort(raws.begin(), raws.end());
  ASSERT_EQ(cli({"scan", "--drive", card.uuid()}).status, 0);
  ASSERT_EQ(stored(), raws);

  std::mt19937 random(std::random_device{}());
  const auto pause = [&](int most) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, most)(random)));
  };
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    for (int folder = 0; folder < 300; ++folder)
      test::setTime(card / ("DCIM/f" + std::to_string(folder)), 1'700'000'000 + run);
    std::mt19937 blinks(random());
    std::thread blinking([&] {
      for (int blink = 0; blink < 30; ++blink) {
        card.unmount();
        std::this_thread::sleep_for(std::chrono::milliseconds(blinks() % 20));
        card.mount();
        std::this_thread::sleep_for(std::chrono::milliseconds(blinks() % 30));
      }
    });
    pause(40);
    const test::Ran ran = cli({"scan", "--drive", card.uuid()});
    blinking.join();
    EXPECT_EQ(stored(), raws) << ran.out << ran.err;
    if (ran.status == 0) {
      const std::vector<std::string> lines = test::lines(ran.out);
      ASSERT_FALSE(lines.empty());
      EXPECT_TRUE(has(lines.back(), R"("outcome":"done")")) << ran.out;
    } else {
      EXPECT_EQ(ran.status, 1);
      EXPECT_FALSE(ran.err.empty());
    }
  }
}

}  // namespace
}  // namespace tolvane
