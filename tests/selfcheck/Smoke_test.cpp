// `tolvane --smoke` run as a program, the way a photographer or a package
// test runs it: in a home and a temporary folder of its own, with no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// Relative to the home folder and without a leading slash, so that it compares directly with the
// relative paths `everything` returns.
const std::string supportFolder = ".local/share/Tolvane";

// Every file and folder under `root`, relative to it.
std::set<std::string> everything(const std::string& root) {
  // A set, so the order in which the file system lists entries makes no difference.
  std::set<std::string> out;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    out.insert(fs::relative(entry.path(), root).string());
  return out;
}

// GoogleTest builds a new fixture for every test, so each starts with an empty home and temporary
// folder and no index left by another.
class Smoke : public testing::Test {
 protected:
  // Runs `tolvane --smoke ARGS...`. Qt is told to use a display that is not
  // there, so a window started by mistake would end the program.
  test::Ran smoke(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{TOLVANE_APP, "--smoke"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run(
        argv, {"HOME=" + home.path(), "TMPDIR=" + temp.path(), "QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
  }

  // Fails unless every check passed: one PASS line per check, then the verdict.
  static void expectAllPassed(const test::Ran& ran) {
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    const std::vector<std::string> lines = test::lines(ran.out);
    // Guards `back()` and `size() - 1` below, which need at least one line. It returns from this
    // helper only: the calling test goes on.
    ASSERT_FALSE(lines.empty());
    // Stops short of the last line, which is the verdict. Nine lines in all must end with "8
    // passed, 0 failed".
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) EXPECT_TRUE(lines[k].starts_with("PASS ")) << lines[k];
    EXPECT_EQ(lines.back(), std::to_string(lines.size() - 1) + " passed, 0 failed");
  }

  test::TempDir home, temp;
};

TEST_F(Smoke, PassesOnItsOwnSamplesAndLeavesOnlyTheIndex) {
  const test::Ran ran = smoke();
  expectAllPassed(ran);
  // Eight checks and the verdict; a check added to or taken from the program changes this number.
  EXPECT_EQ(test::lines(ran.out).size(), 9u) << ran.out;
  EXPECT_TRUE(everything(temp.path()).empty()) << "left in the temporary folder";
  // The first test lets through the folders leading to the index, such as ".local/share"; the
  // second lets through the index and files whose names extend its own, such as "index.db-wal".
  for (const std::string& made : everything(home.path()))
    EXPECT_TRUE(supportFolder.starts_with(made) || made.starts_with(supportFolder + "/index.db")) << made;
  // The loop above also passes on an empty home, so the index itself is looked for here.
  EXPECT_TRUE(fs::is_regular_file(home / supportFolder + "/index.db"));
}

TEST_F(Smoke, PassesOnTheRealSamplesAndChangesNoneOfThem) {
  if (!fs::is_directory(TOLVANE_SAMPLES)) GTEST_SKIP() << "no samples at " << TOLVANE_SAMPLES;
  // Paths with their modification times: a file added, removed, renamed or rewritten makes the two
  // sets differ.
  auto state = [] {
    std::set<std::pair<std::string, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TOLVANE_SAMPLES))
      files.insert({entry.path().string(), entry.last_write_time()});
    return files;
  };
  const auto before = state();
  expectAllPassed(smoke({TOLVANE_SAMPLES}));
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(everything(temp.path()).empty());
}

TEST_F(Smoke, AFolderOfOtherFilesFailsTheHeaders) {
  test::writeFile(temp / "given/notes.txt", "not a photograph");
  const test::Ran ran = smoke({temp / "given"});
  EXPECT_EQ(ran.status, 1);
  // `/` binds tighter than `+`, so the newline ends the path and the match must reach the end of
  // the line.
  EXPECT_NE(ran.out.find("FAIL headers: no photographs in " + temp / "given\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\nPASS scan\n"), std::string::npos) << ran.out;
}

struct Failing {
  const char* what;
  std::vector<std::string> args;
  const char* indexBytes;  // written as the user's index when not null
  // How each expected failure begins, after "FAIL "; the reason that follows may vary.
  std::vector<std::string> fails;
  friend void PrintTo(const Failing& c, std::ostream* os) { *os << c.what; }
};

class SmokeFails : public Smoke, public testing::WithParamInterface<Failing> {};

TEST_P(SmokeFails, NamesEachFailedCheckAndExitsOne) {
  const Failing& c = GetParam();
  // Has to be in place before the program starts, since the run is what reads it.
  if (c.indexBytes) test::writeFile(home / supportFolder + "/index.db", c.indexBytes);
  const test::Ran ran = smoke(c.args);
  EXPECT_EQ(ran.status, 1) << ran.out;
  const std::vector<std::string> lines = test::lines(ran.out);
  ASSERT_FALSE(lines.empty());
  std::size_t failed = 0;
  for (const std::string& line : lines) failed += line.starts_with("FAIL ");
  // The equal count, together with the search for each expected text, rules out a failure nobody
  // listed.
  EXPECT_EQ(failed, c.fails.size()) << ran.out;
  for (const std::string& fail : c.fails) EXPECT_NE(ran.out.find("\nFAIL " + fail), std::string::npos) << ran.out;
  // Lines that are neither FAIL nor the verdict count as passed: nine lines with two failures give
  // "6 passed, 2 failed".
  EXPECT_EQ(lines.back(), std::to_string(lines.size() - 1 - failed) + " passed, " + std::to_string(failed) + " failed");
}

INSTANTIATE_TEST_SUITE_P(Smoke, SmokeFails,
                         testing::Values(Failing{"missing folder",
                                                 {"/nonexistent/photos"},
                                                 nullptr,
                                                 {"headers: can't list /nonexistent/photos: ",
                                                  "scan: can't list /nonexistent/photos: "}},
                                         Failing{"index that is no database",
                                                 {},
                                                 "this is not an SQLite file, only text that takes its place",
                                                 {"user index: "}}),
                         [](const testing::TestParamInfo<Failing>& info) {
                           // GoogleTest takes only letters, digits and underscores here, and names
                           // must differ: "missing folder" becomes "missing_folder".
                           std::string name;
                           for (char c : std::string(info.param.what))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_F(Smoke, MoreThanOneFolderIsAUsageError) {
  const test::Ran ran = smoke({"a", "b"});
  EXPECT_EQ(ran.status, 1);
  // The arguments are refused before any check reports; the usage goes to the error stream.
  EXPECT_EQ(ran.out, "");
  EXPECT_NE(ran.err.find("--smoke [FOLDER]"), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace tolvane
