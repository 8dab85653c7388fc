#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include "support/PhotoDrive.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// `tolvane-cli copy` of three raws whose second is big, stopped or ended by
// a signal while that one is being copied.
class CopySignals : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "DSCF000" + std::to_string(i);
      test::writeFile(home / ("Pictures/" + name + ".RAF"), raw(i));
      test::writeFile(dir / ("export/" + name + ".jpg"), test::exported(taken(i)));
      jpegs.push_back(dir / ("export/" + name + ".jpg"));
    }
    // Holes past the header: a gigabyte that takes no room, and takes long
    // enough to copy for the signal to come while it is copied.
    ASSERT_EQ(::truncate((home / "Pictures/DSCF0002.RAF").c_str(), off_t{1} << 30), 0);
    fs::create_directory(dir / "out");
  }

  std::vector<std::string> copyArgs() const {
    std::vector<std::string> argv{TOLVANE_CLI, "copy", "--to", dir / "out"};
    argv.insert(argv.end(), jpegs.begin(), jpegs.end());
    return argv;
  }
  std::vector<std::string> env() const { return {"HOME=" + home.path()}; }

  std::set<std::string> out() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "out")) names.insert(entry.path().filename().string());
    return names;
  }
  bool partialThere() const {
    for (const std::string& name : out())
      if (name.ends_with(".part")) return true;
    return false;
  }

  // Waits until the first raw is in place and the second one's partial file
  // is being written.
  bool copyingTheBigOne() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      if (out().count("DSCF0001.RAF") && partialThere()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  static std::string taken(int i) { return "2024:05:06 07:08:0" + std::to_string(i); }
  static std::string raw(int i) { return test::raw(taken(i)); }
  test::TempDir home;
  test::TempDir dir;
  std::vector<std::string> jpegs;
};

TEST_F(CopySignals, CtrlCStopsInsideTheBigFileAndReportsWhatWasCopied) {
  test::Running copy(copyArgs(), env());
  ASSERT_TRUE(copyingTheBigOne()) << copy.wait().out << copy.wait().err;
  copy.signal(SIGINT);
  const test::Ran ran = copy.wait();
  EXPECT_EQ(ran.status, 130) << ran.err;
  EXPECT_EQ(ran.out, "1 copied and checked. Stopped; 2 not copied.\n");
  EXPECT_EQ(out(), std::set<std::string>{"DSCF0001.RAF"});
  EXPECT_EQ(test::readFile(dir / "out/DSCF0001.RAF"), raw(1));
}

TEST_F(CopySignals, SigtermAndASecondCtrlCLeaveNoPartialFile) {
  for (bool twice : {false, true}) {
    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    test::Running copy(copyArgs(), env());
    ASSERT_TRUE(copyingTheBigOne());
    if (twice) {
      // Both at once, so that the second comes before the first has stopped the copy.
      copy.signal(SIGINT);
      copy.signal(SIGINT);
    } else {
      copy.signal(SIGTERM);
    }
    const test::Ran ran = copy.wait();
    if (!twice) {
      EXPECT_EQ(ran.signal, SIGTERM);
    }
    EXPECT_EQ(out(), std::set<std::string>{"DSCF0001.RAF"}) << (twice ? "twice" : "SIGTERM");
  }
}

TEST_F(CopySignals, TheNextCopyOutRemovesAKilledOnesPartialFileAndNothingElse) {
  {
    test::Running copy(copyArgs(), env());
    ASSERT_TRUE(copyingTheBigOne());
    copy.signal(SIGKILL);
    copy.wait();
  }
  ASSERT_TRUE(partialThere());
  // Names that look alike but are not of the partial files' exact form.
  const std::set<std::string> others{".0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part.RAF",
                                     ".0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9.part", ".NOT-A-UUID.part",
                                     "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part"};
  for (const std::string& name : others) test::writeFile(dir / ("out/" + name), "someone's file");
  fs::create_directory(dir / "out/.0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part");
  ASSERT_EQ(::truncate((home / "Pictures/DSCF0002.RAF").c_str(), 0), 0);
  test::writeFile(home / "Pictures/DSCF0002.RAF", raw(2));

  const test::Ran ran = test::run(copyArgs(), env());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "2 copied and checked. 1 already there.\n");
  std::set<std::string> expected = others;
  expected.insert({".0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part", "DSCF0001.RAF", "DSCF0002.RAF", "DSCF0003.RAF"});
  EXPECT_EQ(out(), expected);
}

}  // namespace
}  // namespace tolvane
