#include "prints/CompactPrint.h"

#include <gtest/gtest.h>

#include <QImage>

#include "pictures/ByEye.h"
#include "pictures/Picture.h"
#include "prints/PrintMaker.h"
#include "samples/PhotoBytes.h"
#include "support/TempDir.h"
#include "support/pictures/Lookalikes.h"
#include "support/pictures/Pictures.h"

namespace tolvane::test {
namespace {

// The print of a picture file as look by picture makes it for a dropped one.
std::optional<CompactPrint> dropped(const std::string& path) { return ByEye::compact(Picture::load(path, 512)); }

QImage brighter(QImage picture) {
  picture = picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      line[x] = qRgb(std::min(255, qRed(line[x]) + 40), std::min(255, qGreen(line[x]) + 40),
                     std::min(255, qBlue(line[x]) + 40));
  }
  return picture;
}

// Every way an export differs from the raw's preview keeps the print far
// closer to its own raw than to the raws of other scenes.
TEST(CompactPrint, EditsKeepAPictureCloserToItsRawThanToAnyOther) {
  TempDir dir;
  constexpr unsigned scenes = 12;
  std::vector<CompactPrint> raws;
  for (unsigned seed = 0; seed < scenes; ++seed) {
    writeFile(dir / ("raw" + std::to_string(seed) + ".dng"), rawOfScene(seed));
    const PrintMaker::Made made = PrintMaker::make(dir / ("raw" + std::to_string(seed) + ".dng"));
    ASSERT_TRUE(made.opened && made.print) << seed;
    raws.push_back(*made.print);
  }
  const struct {
    const char* edit;
    QImage (*make)(const QImage&);
  } edits[] = {
      {"resized to 1080", [](const QImage& p) { return p.scaledToWidth(1080, Qt::SmoothTransformation); }},
      {"resized to 320", [](const QImage& p) { return p.scaledToWidth(320, Qt::SmoothTransformation); }},
      {"brightened", [](const QImage& p) { return brighter(p); }},
      {"cropped by 5 %",
       [](const QImage& p) {
         return p.copy(p.width() / 40, p.height() / 40, p.width() * 19 / 20, p.height() * 19 / 20);
       }},
  };
  for (const auto& edit : edits) {
    for (unsigned seed = 0; seed < scenes; ++seed) {
      const std::string path = dir / "export.jpg";
      writeFile(path, encoded(edit.make(sceneOriginal(seed)), "JPG", 60));
      const std::optional<CompactPrint> print = dropped(path);
      ASSERT_TRUE(print) << edit.edit;
      const int own = print->distance(raws[seed]);
      for (unsigned other = 0; other < scenes; ++other) {
        if (other == seed) continue;
        EXPECT_LT(own + 16, print->distance(raws[other])) << edit.edit << ", scene " << seed;
      }
    }
  }
}

// The raw's preview is stored sideways and shown turned; the export is
// upright. Without turning the print, they would not match.
TEST(CompactPrint, APreviewIsPrintedTheWayItIsShown) {
  TempDir dir;
  writeFile(dir / "upright.dng", rawOfScene(3));
  writeFile(dir / "turned.dng", rawOfScene(3, 6));
  writeFile(dir / "other way.dng", rawOfScene(3, 8));
  const auto upright = PrintMaker::make(dir / "upright.dng").print;
  ASSERT_TRUE(upright);
  for (const char* name : {"turned.dng", "other way.dng"}) {
    const auto turned = PrintMaker::make(dir / name).print;
    ASSERT_TRUE(turned) << name;
    EXPECT_LT(turned->distance(*upright), 24) << name;
  }
}

TEST(CompactPrint, PreviewsOfEachContainerArePrinted) {
  TempDir dir;
  const std::string jpeg = encoded(sceneOriginal(5).scaledToWidth(400), "JPG", 80);
  writeFile(dir / "a.raf", PhotoBytes::raf(jpeg));
  writeFile(dir / "a.jpg", jpeg);
  const auto raf = PrintMaker::make(dir / "a.raf").print;
  const auto camera = PrintMaker::make(dir / "a.jpg").print;
  ASSERT_TRUE(raf);
  ASSERT_TRUE(camera);
  EXPECT_EQ(*raf, *camera);
  // Headers without a picture behind them, a flat picture, and a missing file.
  writeFile(dir / "headers.raf", PhotoBytes::raf(PhotoBytes::cameraJpeg({})));
  QImage flat(200, 200, QImage::Format_RGB32);
  flat.fill(Qt::gray);
  writeFile(dir / "flat.jpg", encoded(flat, "JPG", 80));
  for (const char* name : {"headers.raf", "flat.jpg"}) {
    const PrintMaker::Made made = PrintMaker::make(dir / name);
    EXPECT_TRUE(made.opened && !made.print) << name;
  }
  EXPECT_FALSE(PrintMaker::make(dir / "gone.dng").opened);
}

TEST(CompactPrint, StoredBytesComeBackAsTheSamePrint) {
  CompactPrint print{{0x0123456789abcdefULL, ~0ULL, 0, 42}};
  EXPECT_EQ(CompactPrint::fromStored(print.stored()), print);
  EXPECT_FALSE(CompactPrint::fromStored("short"));
}

}  // namespace
}  // namespace tolvane::test
