#include "prints/CompactPrint.h"

#include <gtest/gtest.h>

#include <QImage>

#include "pictures/ByEye.h"
#include "pictures/Picture.h"
#include "prints/PrintMaker.h"
#include "prints/Previews.h"
#include "support/Dng.h"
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

// A raw's uncompressed thumbnail is printed in place of its JPEG preview,
// and its print is as near the preview's as prints of one picture are: an
// index that holds prints made from the previews still finds the raws. A
// thumbnail too small to fill the print, of another kind, or cut off with
// the end of the file leaves the preview to be printed.
TEST(CompactPrint, AnUncompressedThumbnailIsPrintedAsItsPreviewIs) {
  TempDir dir;
  constexpr unsigned scenes = 8;
  const auto dng = [](const QImage& preview, const RgbThumbnail* thumbnail, int orientation = 1) {
    return dngWithPreview(encoded(preview, "JPG", 85), preview.width(), preview.height(), 64, 48, orientation,
                          thumbnail);
  };
  std::vector<CompactPrint> previews, thumbnails;
  for (unsigned seed = 0; seed < scenes; ++seed) {
    const QImage preview = sceneOriginal(seed).scaledToWidth(640, Qt::SmoothTransformation);
    const RgbThumbnail thumbnail = rgbThumbnail(preview);
    writeFile(dir / "preview.dng", dng(preview, nullptr));
    writeFile(dir / "thumbnail.dng", dng(preview, &thumbnail));
    const auto reader = ByteReader::open(dir / "thumbnail.dng");
    const auto smallest = Previews::smallest(*reader);
    ASSERT_TRUE(smallest && smallest->rgb) << seed;
    EXPECT_EQ(std::pair(smallest->width, smallest->height), std::pair(160, 107));
    EXPECT_FALSE(Previews::largest(*reader)->rgb);
    const auto fromPreview = PrintMaker::make(dir / "preview.dng").print;
    const auto fromThumbnail = PrintMaker::make(dir / "thumbnail.dng").print;
    ASSERT_TRUE(fromPreview && fromThumbnail) << seed;
    previews.push_back(*fromPreview);
    thumbnails.push_back(*fromThumbnail);
  }
  for (unsigned seed = 0; seed < scenes; ++seed) {
    const int own = thumbnails[seed].distance(previews[seed]);
    EXPECT_LT(own, 24) << seed;
    for (unsigned other = 0; other < scenes; ++other) {
      if (other != seed) {
        EXPECT_LT(own + 32, thumbnails[seed].distance(previews[other])) << seed << " " << other;
      }
    }
  }

  // Turned as the raw is shown.
  QImage sideways = sceneOriginal(2).scaledToWidth(640, Qt::SmoothTransformation).transformed(QTransform().rotate(-90));
  const RgbThumbnail turned = rgbThumbnail(sideways);
  writeFile(dir / "turned.dng", dng(sideways, &turned, 6));
  const auto upright = PrintMaker::make(dir / "turned.dng").print;
  ASSERT_TRUE(upright);
  EXPECT_LT(upright->distance(previews[2]), 24);

  const QImage preview = sceneOriginal(1).scaledToWidth(640, Qt::SmoothTransformation);
  RgbThumbnail tiny = rgbThumbnail(preview, 48);
  const RgbThumbnail whole = rgbThumbnail(preview);
  std::string cut = dng(preview, &whole);
  cut.resize(cut.size() - 100);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"too small", dng(preview, &tiny)}, Case{"cut off", cut}}) {
    writeFile(dir / "other.dng", c.bytes);
    const auto reader = ByteReader::open(dir / "other.dng");
    const auto smallest = Previews::smallest(*reader);
    ASSERT_TRUE(smallest) << c.name;
    EXPECT_FALSE(smallest->rgb) << c.name;
    EXPECT_EQ(PrintMaker::make(dir / "other.dng").print, previews[1]) << c.name;
  }
}

TEST(CompactPrint, StoredBytesComeBackAsTheSamePrint) {
  CompactPrint print{{0x0123456789abcdefULL, ~0ULL, 0, 42}};
  EXPECT_EQ(CompactPrint::fromStored(print.stored()), print);
  EXPECT_FALSE(CompactPrint::fromStored("short"));
}

}  // namespace
}  // namespace tolvane::test
