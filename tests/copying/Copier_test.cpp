#include "copying/Copier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <system_error>
#include <thread>

#include "support/TempDir.h"

namespace tolvane {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// The names in a folder, hidden ones too.
std::set<std::string> names(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) out.insert(entry.path().filename().string());
  return out;
}

struct Naming {
  std::string name;
  std::string second;  // the name of a copy when the name is taken
  std::string third;   // ... when that is taken too
};
void PrintTo(const Naming& n, std::ostream* out) { *out << n.name; }

class CopierNaming : public testing::TestWithParam<Naming> {};

TEST_P(CopierNaming, DifferentFilesUnderTheNameGiveB2ThenB3) {
  const Naming& c = GetParam();
  TempDir dir;
  writeFile(dir / ("out/" + c.name), "someone else's file");
  writeFile(dir / ("a/" + c.name), "the first raw");
  writeFile(dir / ("b/" + c.name), "the second raw");

  EXPECT_EQ(Copier::copy(dir / ("a/" + c.name), dir / "out"),
            (Copier::Result{Copier::Result::copied, dir / ("out/" + c.second)}));
  EXPECT_EQ(Copier::copy(dir / ("b/" + c.name), dir / "out"),
            (Copier::Result{Copier::Result::copied, dir / ("out/" + c.third)}));

  EXPECT_EQ(names(dir / "out"), (std::set<std::string>{c.name, c.second, c.third}));
  EXPECT_EQ(readFile(dir / ("out/" + c.name)), "someone else's file");
  EXPECT_EQ(readFile(dir / ("out/" + c.second)), "the first raw");
  EXPECT_EQ(readFile(dir / ("out/" + c.third)), "the second raw");
}

INSTANTIATE_TEST_SUITE_P(Names, CopierNaming,
                         testing::Values(Naming{"DSCF7522.RAF", "DSCF7522_b2.RAF", "DSCF7522_b3.RAF"},
                                         Naming{"DSCF7522", "DSCF7522_b2", "DSCF7522_b3"},
                                         Naming{"2020.03.12.DSCF7522.raf", "2020.03.12.DSCF7522_b2.raf",
                                                "2020.03.12.DSCF7522_b3.raf"},
                                         Naming{"IMG_0001.Cr2", "IMG_0001_b2.Cr2", "IMG_0001_b3.Cr2"},
                                         Naming{".hidden", ".hidden_b2", ".hidden_b3"}));

TEST(CopierTest, CopyKeepsBytesPermissionsAndModificationTime) {
  TempDir dir;
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
  writeFile(dir / "card/DSCF7522.RAF", bytes);
  ASSERT_EQ(::chmod((dir / "card/DSCF7522.RAF").c_str(), 0640), 0);
  test::setTime(dir / "card/DSCF7522.RAF", 1584000000, 123456789);
  std::filesystem::create_directory(dir / "out");

  EXPECT_EQ(Copier::copy(dir / "card/DSCF7522.RAF", dir / "out"),
            (Copier::Result{Copier::Result::copied, dir / "out/DSCF7522.RAF"}));

  EXPECT_EQ(names(dir / "out"), std::set<std::string>{"DSCF7522.RAF"});
  EXPECT_EQ(readFile(dir / "out/DSCF7522.RAF"), bytes);
  struct stat st;
  ASSERT_EQ(::stat((dir / "out/DSCF7522.RAF").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1584000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
}

TEST(CopierTest, IdenticalCopyUnderTheNameOrABNameMetOnTheWayWritesNothing) {
  struct Case {
    std::set<std::string> different;  // names holding other files
    std::string same;                 // the name holding the same bytes
  };
  for (const Case& c : {Case{{}, "DSCF7522.RAF"}, Case{{"DSCF7522.RAF"}, "DSCF7522_b2.RAF"},
                        Case{{"DSCF7522.RAF", "DSCF7522_b2.RAF"}, "DSCF7522_b3.RAF"}}) {
    TempDir dir;
    writeFile(dir / "card/DSCF7522.RAF", "the raw");
    for (const std::string& name : c.different) writeFile(dir / ("out/" + name), "the raw, edited");
    writeFile(dir / ("out/" + c.same), "the raw");
    const auto before = names(dir / "out");
    const auto written = std::filesystem::last_write_time(dir / ("out/" + c.same));

    EXPECT_EQ(Copier::copy(dir / "card/DSCF7522.RAF", dir / "out"),
              (Copier::Result{Copier::Result::already, dir / ("out/" + c.same)}));
    EXPECT_EQ(names(dir / "out"), before);
    EXPECT_EQ(std::filesystem::last_write_time(dir / ("out/" + c.same)), written);
  }
}

TEST(CopierTest, ALinkToAnIdenticalFileIsNotACopy) {
  TempDir dir;
  writeFile(dir / "card/DSCF7522.RAF", "the raw");
  std::filesystem::create_directory(dir / "out");
  std::filesystem::create_symlink(dir / "card/DSCF7522.RAF", dir / "out/DSCF7522.RAF");

  EXPECT_EQ(Copier::copy(dir / "card/DSCF7522.RAF", dir / "out"),
            (Copier::Result{Copier::Result::copied, dir / "out/DSCF7522_b2.RAF"}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "out/DSCF7522.RAF"));
}

TEST(CopierTest, ASourceThatChangesWhileCopiedLeavesNothingBehind) {
  TempDir dir;
  writeFile(dir / "card/DSCF7522.RAF", std::string(32 * 1024 * 1024, 'r'));
  std::filesystem::create_directory(dir / "out");

  // Another program goes on writing the raw all through the copy.
  std::atomic<bool> copying = true, started = false;
  std::thread writer([&] {
    std::ofstream raw(dir / "card/DSCF7522.RAF", std::ios::binary | std::ios::app);
    while (copying) {
      raw << 'x' << std::flush;
      started = true;
    }
  });
  while (!started) std::this_thread::yield();
  std::optional<Copier::Fault> fault;
  try {
    Copier::copy(dir / "card/DSCF7522.RAF", dir / "out");
  } catch (const Copier::Failed& e) {
    fault = e.fault;
  }
  copying = false;
  writer.join();

  EXPECT_EQ(fault, (Copier::Fault{Copier::Fault::Step::mismatch, "DSCF7522.RAF", "", 0}));
  EXPECT_TRUE(names(dir / "out").empty());
}

TEST(CopierTest, FailuresSayWhichFileAndWhy) {
  TempDir dir;
  std::filesystem::create_directory(dir / "out");
  writeFile(dir / "card/DSCF7522.RAF", "the raw");
  writeFile(dir / "not a folder", "x");
  using Step = Copier::Fault::Step;
  struct Case {
    std::string source, folder;
    Copier::Fault fault;
  };
  for (const Case& c :
       {Case{dir / "card/GONE.RAF", dir / "out", {Step::open, "GONE.RAF", "", ENOENT}},
        Case{dir / "card/DSCF7522.RAF", dir / "nowhere", {Step::make, "DSCF7522.RAF", dir / "nowhere", ENOENT}},
        Case{dir / "card/DSCF7522.RAF",
             dir / "not a folder",
             {Step::lookThrough, "DSCF7522.RAF", dir / "not a folder", ENOTDIR}}}) {
    try {
      Copier::copy(c.source, c.folder);
      ADD_FAILURE() << c.source << " was copied";
    } catch (const Copier::Failed& e) {
      EXPECT_EQ(e.fault, c.fault) << c.source << " into " << c.folder;
    }
  }
  EXPECT_TRUE(names(dir / "out").empty());
}

TEST(CopierTest, ARawThatIsNowAFifoIsRefusedWithoutWaitingOnIt) {
  TempDir dir;
  std::filesystem::create_directories(dir / "card");
  std::filesystem::create_directory(dir / "out");
  ASSERT_EQ(::mkfifo((dir / "card/DSCF7522.RAF").c_str(), 0600), 0);
  auto copied = std::async(std::launch::async, [&] {
    try {
      Copier::copy(dir / "card/DSCF7522.RAF", dir / "out");
      return std::optional<Copier::Fault>();
    } catch (const Copier::Failed& e) {
      return std::optional(e.fault);
    }
  });
  if (copied.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    // Let an open that waits for a writer go, so that the test can end.
    ::close(::open((dir / "card/DSCF7522.RAF").c_str(), O_WRONLY | O_NONBLOCK));
    ADD_FAILURE() << "the copy waited on the FIFO";
  }
  EXPECT_EQ(copied.get(), (Copier::Fault{Copier::Fault::Step::notRegular, "DSCF7522.RAF", "", 0}));
  EXPECT_TRUE(names(dir / "out").empty());
}

TEST(CopierTest, AStopInsideABigFileRemovesItsPartialCopy) {
  TempDir dir;
  writeFile(dir / "card/DSCF7522.RAF", std::string(20 * 1024 * 1024, 'r'));
  std::filesystem::create_directory(dir / "out");
  int asked = 0;
  EXPECT_THROW(Copier::copy(dir / "card/DSCF7522.RAF", dir / "out", [&] { return ++asked > 1; }), Copier::Stopped);
  EXPECT_EQ(asked, 2);  // the first block was copied, the second was not begun
  EXPECT_TRUE(names(dir / "out").empty());
}

TEST(CopierTest, LeftoversAreOnlyOurOwnPartialFilesThatNoCopyHolds) {
  TempDir dir;
  const std::string leftover = ".0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part";
  const std::string held = ".FFFFFFFF-4E5F-6071-8293-A4B5C6D7E8F9.part";
  const std::set<std::string> kept{held,
                                   ".0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9.part",
                                   ".0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part2",
                                   "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.part",
                                   ".0A1B2C3D04E5F-6071-8293-A4B5C6D7E8F9.part",
                                   ".LINK0000-4E5F-6071-8293-A4B5C6D7E8F9.part",
                                   "DSCF7522.RAF"};
  for (const std::string& name : kept) writeFile(dir / ("out/" + name), "someone's file");
  writeFile(dir / ("out/" + leftover), "half a raw");
  std::filesystem::remove(dir / "out/.LINK0000-4E5F-6071-8293-A4B5C6D7E8F9.part");
  std::filesystem::create_symlink(dir / "out/DSCF7522.RAF", dir / "out/.LINK0000-4E5F-6071-8293-A4B5C6D7E8F9.part");
  // A copy still writing holds a lock on its partial file.
  const int holder = ::open((dir / ("out/" + held)).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  Copier::removeLeftovers(dir / "out");
  ::close(holder);
  EXPECT_EQ(names(dir / "out"), kept);
  EXPECT_EQ(readFile(dir / "out/DSCF7522.RAF"), "someone's file");
}

// A file appears under the chosen name after it was chosen and before the
// copy is moved there: the move fails and leaves that file as it is.
void expectRaceLost(const TempDir& dir) {
  writeFile(dir / "out/.COPY.part", "the verified copy");
  writeFile(dir / "out/DSCF7522.RAF", "a file that appeared meanwhile");
  try {
    Copier::place(dir / "out/.COPY.part", dir / "out/DSCF7522.RAF");
    ADD_FAILURE() << "the move replaced a file";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EEXIST);
  }
  EXPECT_EQ(readFile(dir / "out/DSCF7522.RAF"), "a file that appeared meanwhile");
}

void expectPlaced(const TempDir& dir) {
  writeFile(dir / "out/.COPY.part", "the verified copy");
  Copier::place(dir / "out/.COPY.part", dir / "out/DSCF7522_b2.RAF");
  EXPECT_EQ(readFile(dir / "out/DSCF7522_b2.RAF"), "the verified copy");
  EXPECT_FALSE(std::filesystem::exists(dir / "out/.COPY.part"));
}

TEST(CopierTest, TheMoveNeverReplacesAFileThatAppearedAtTheName) {
  TempDir dir;
  expectRaceLost(dir);
  expectPlaced(dir);
}

// Makes renameat2 fail with ENOSYS on the calling thread only, as it does on
// kernels and file systems without it; false when filters are not allowed.
bool withoutRenameat2() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(CopierTest, WithoutRenameat2TheMoveStillNeverReplaces) {
  TempDir dir;
  bool filtered = false;
  // The filter stays with the thread that set it, so it ends with this one.
  std::thread([&] {
    if (!(filtered = withoutRenameat2())) return;
    expectRaceLost(dir);
    expectPlaced(dir);
  }).join();
  if (!filtered) GTEST_SKIP() << "seccomp filters are not allowed here";
}

// Two copy-outs into one folder at the same moment, started together again
// and again, each with a raw named DSC_0001.NEF: two different raws take a
// name each, the same raw twice is copied once and found there by the
// other, and nothing is ever replaced or left behind.
TEST(CopierTest, TwoCopiesIntoOneFolderAtOnceEachTakeANameOrFindTheirRawThere) {
  TempDir dir;
  const std::string first(256 << 10, 'a'), second(256 << 10, 'b');
  writeFile(dir / "card/DSC_0001.NEF", first);
  writeFile(dir / "nas/DSC_0001.NEF", second);
  struct Case {
    std::string other;  // the second copy-out's raw
    std::set<std::string> names;
    int copied;
  };
  const std::vector<Case> cases{{dir / "nas/DSC_0001.NEF", {"DSC_0001.NEF", "DSC_0001_b2.NEF"}, 2},
                                {dir / "card/DSC_0001.NEF", {"DSC_0001.NEF"}, 1}};
  for (const Case& c : cases) {
    for (int round = 0; round < 20; ++round) {
      const std::string out = dir / ("out-" + std::to_string(c.copied) + "-" + std::to_string(round));
      std::filesystem::create_directories(out);
      std::promise<void> go;
      const std::shared_future<void> started = go.get_future().share();
      const auto copy = [&](const std::string& raw) {
        return std::async(std::launch::async, [&, raw] {
          started.wait();
          return Copier::copy(raw, out);
        });
      };
      auto a = copy(dir / "card/DSC_0001.NEF"), b = copy(c.other);
      go.set_value();
      const Copier::Result ra = a.get(), rb = b.get();  // neither fails
      EXPECT_EQ((ra.is == Copier::Result::copied) + (rb.is == Copier::Result::copied), c.copied) << "round " << round;
      ASSERT_EQ(names(out), c.names) << "round " << round;
      EXPECT_EQ(readFile(ra.path), first);
      EXPECT_EQ(readFile(rb.path), c.copied == 2 ? second : first);
    }
  }
}

}  // namespace
}  // namespace tolvane
