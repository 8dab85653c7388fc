#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/Run.h"
#include "support/TempDir.h"
#include "support/pictures/Lookalikes.h"

namespace tolvane {
namespace {

// look-by-picture prints the same JSON per picture as find, with the raw
// whose preview looks like the picture as a name match.
TEST(LookByPictureCommand, GivesTheRawWhosePreviewLooksLikeThePicture) {
  // The scenes are drawn with Qt, which needs an application for its fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "cli_tests";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  test::TempDir home, dir;
  for (unsigned seed = 0; seed < 6; ++seed)
    test::writeFile(home / ("Pictures/2023/DSCF" + std::to_string(2000 + seed) + ".DNG"), test::rawOfScene(seed));
  test::writeFile(dir / "IMG-20240101-WA0003.jpg", test::sharedScene(2));
  const test::Ran ran =
      test::run({TOLVANE_CLI, "look-by-picture", dir / "IMG-20240101-WA0003.jpg"}, {"HOME=" + home.path()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  ASSERT_EQ(test::lines(ran.out).size(), 1u) << ran.out;
  const auto has = [&](const std::string& part) { return ran.out.find(part) != std::string::npos; };
  EXPECT_TRUE(has(R"("matches":[{"name":"DSCF2002.DNG",)")) << ran.out;
  EXPECT_TRUE(has(R"("sureness":"name","why":"Looks like the same picture; nothing else to go on","sameName":false)"))
      << ran.out;
  EXPECT_FALSE(has(R"("sureness":"likely")") || has(R"("sureness":"sure")")) << ran.out;

  const test::Ran usage = test::run({TOLVANE_CLI, "look-by-picture"}, {"HOME=" + home.path()});
  EXPECT_EQ(usage.status, 2);
}

}  // namespace
}  // namespace tolvane
