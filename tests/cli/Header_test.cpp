#include <gtest/gtest.h>

#include "samples/PhotoBytes.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

TEST(CliHeader, OneLineOfJsonPerFileWithNullWhenThereIsNoShot) {
  test::TempDir dir;
  test::writeFile(dir / "DSCF7522.JPG",
                  PhotoBytes::jpeg({PhotoBytes::exifSegment({"FUJIFILM", "X-T3", "", "", "2024:05:06 07:08:09", "25"}),
                                    PhotoBytes::xmpSegment(PhotoBytes::xmpPacket({{"crs:RawFileName", "DSCF7522.RAF"}}))}));
  test::writeFile(dir / "short", "0123456789");
  auto ran = test::run({TOLVANE_CLI, "header", dir / "DSCF7522.JPG", dir / "short", dir / "missing"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(test::lines(ran.out),
            (std::vector<std::string>{
                R"({"path":")" + dir / "DSCF7522.JPG" +
                    R"(","shot":{"captured":"2024:05:06 07:08:09","subsec":"25","make":"FUJIFILM","model":"X-T3",)"
                    R"("software":"","rawName":"DSCF7522.RAF"}})",
                R"({"path":")" + dir / "short" + R"(","shot":null})",
                R"({"path":")" + dir / "missing" + R"(","shot":null})"}));
}

TEST(CliHeader, NeedsAFile) {
  auto ran = test::run({TOLVANE_CLI, "header"});
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.err.find("usage: tolvane-cli header FILE..."), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace tolvane
