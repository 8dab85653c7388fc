/*
 * Makes sixteen synthetic scenes, saves each as a preview JPEG and as an edited export, and takes
 * a feature print of both through ByEye::look. Prints are kept in step by index, so edits[i]
 * belongs to originals[i] when the distances are compared.
 */
#include "pictures/FeaturePrint.h"

#include <gtest/gtest.h>

#include <vector>

#include "pictures/ByEye.h"
#include "support/TempDir.h"
#include "support/pictures/Pictures.h"

namespace tolvane {
namespace {

using test::TempDir;
using test::writeFile;

TEST(FeaturePrintTest, EachEditedPictureIsNearestToItsOriginal) {
  TempDir dir;
  constexpr unsigned pictures = 16;
  std::vector<FeaturePrint> originals, edits;
  for (unsigned seed = 1; seed <= pictures; ++seed) {
    const QImage original = test::scene(768, 512, seed);
    const std::string name = std::to_string(seed);
    // The original as a raw's preview would hold it, the edit as exported.
    writeFile(dir / (name + "-preview.jpg"), test::encoded(original, "JPG", 95));
    writeFile(dir / (name + "-export.jpg"), test::encoded(test::edited(original), "JPG", 90));
    const auto print = ByEye::look(dir / (name + "-preview.jpg")), edit = ByEye::look(dir / (name + "-export.jpg"));
    // Stops before an empty result is dereferenced below; the streamed seed tells which scene gave
    // no print.
    ASSERT_TRUE(print && edit) << seed;
    originals.push_back(*print);
    edits.push_back(*edit);
  }
  for (unsigned i = 0; i < pictures; ++i) {
    const float own = edits[i].distance(originals[i]);
    for (unsigned j = 0; j < pictures; ++j) {
      if (j == i) continue;
      // Strictly less, so a tie fails too. Each edit meets 15 other originals and 15 other edits.
      EXPECT_LT(own, edits[i].distance(originals[j])) << "edit " << i + 1 << " against original " << j + 1;
      EXPECT_LT(own, edits[i].distance(edits[j])) << "edit " << i + 1 << " against edit " << j + 1;
    }
  }
}

}  // namespace
}  // namespace tolvane
