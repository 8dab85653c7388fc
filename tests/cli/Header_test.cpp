#include <gtest/gtest.h>
#include <sys/stat.h>

#include "samples/PhotoBytes.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

TEST(CliHeader, OneLineOfJsonPerFileWithNullWhenThereIsNoShot) {
  test::TempDir dir;
  test::writeFile(
      dir / "DSCF7522.JPG",
      PhotoBytes::jpeg({PhotoBytes::exifSegment({"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", "25"}),
                        PhotoBytes::xmpSegment(PhotoBytes::xmpPacket({{"crs:RawFileName", "DSCF7522.RAF"}}))}));
  test::writeFile(dir / "short", "0123456789");
  auto ran = test::run({TOLVANE_CLI, "header", dir / "DSCF7522.JPG", dir / "short"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(test::lines(ran.out),
            (std::vector<std::string>{
                R"({"path":")" + dir / "DSCF7522.JPG" +
                    R"(","shot":{"captured":"2024:05:06 07:08:09","subsec":"25","make":"FUJIFILM","model":"X-T3",)"
                    R"("software":"","rawName":"DSCF7522.RAF"}})",
                R"({"path":")" + dir / "short" + R"(","shot":null})"}));
}

TEST(CliHeader, AFileThatCannotBeReadIsSaidOnStderrAndFails) {
  test::TempDir dir;
  test::writeFile(dir / "DSCF7522.JPG",
                  PhotoBytes::cameraJpeg({"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", ""}));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string path, why;
  };
  for (const Case& c : {Case{dir / "missing", "No such file or directory"}, Case{dir.path(), "it's a folder"},
                        Case{dir / "fifo", "it isn't a regular file"}, Case{"/dev/zero", "it isn't a regular file"}}) {
    auto ran = test::run({TOLVANE_CLI, "header", dir / "DSCF7522.JPG", c.path});
    EXPECT_EQ(ran.status, 1) << c.path;
    EXPECT_EQ(ran.err, c.path + ": " + c.why + "\n");
    const auto lines = test::lines(ran.out);
    ASSERT_EQ(lines.size(), 2u) << ran.out;
    EXPECT_EQ(lines[1], R"({"path":")" + c.path + R"(","shot":null})");
  }
}

TEST(CliHeader, NeedsAFile) {
  auto ran = test::run({TOLVANE_CLI, "header"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("usage: tolvane-cli header FILE..."), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace tolvane
