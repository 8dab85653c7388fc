#include "prints/CompactPrint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <map>
#include <tuple>

#include "capture/PhotoHeader.h"
#include "pictures/ByEye.h"
#include "pictures/Picture.h"
#include "prints/Previews.h"
#include "prints/PrintMaker.h"
#include "samples/PhotoBytes.h"
#include "support/Dng.h"
#include "support/TempDir.h"
#include "support/pictures/CameraRaws.h"
#include "support/pictures/Lookalikes.h"
#include "support/pictures/Pictures.h"

namespace tolvane::test {
namespace {

// The print of a preview found in a raw.
std::optional<CompactPrint> ofJpegAt(ByteReader& reader, const Previews::Preview& preview) {
  const auto bytes = reader.bytes(preview.offset, preview.length);
  return bytes ? PrintMaker::ofJpeg(*bytes, preview.orientation) : std::nullopt;
}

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

// Each kind of raw is printed from the smallest picture its cameras write
// (a 160 x 120 JPEG with black bands above and below the picture, or an
// uncompressed thumbnail), and that print lies as near the print of its
// large preview as prints of one picture do: prints an index already holds
// keep finding their raws (two prints of one picture lie within 24 bits, or
// as far apart as an export's print and its preview's). The large preview
// is what the window shows.
TEST(CompactPrint, EachRawKindIsPrintedFromTheSmallestPictureItCarries) {
  TempDir dir;
  constexpr unsigned scenes = 6;
  PhotoBytes::Facts facts;
  facts.make = "Maker";
  facts.model = "Camera";
  facts.dateTimeOriginal = "2024:05:06 07:08:09";
  // How far the print of each scene exported at 1080 pixels lies from the
  // print of its preview: how far apart two prints of one picture may lie.
  std::vector<int> exported;
  for (unsigned seed = 0; seed < scenes; ++seed) {
    const QImage scene = sceneOriginal(seed);
    const auto preview = PrintMaker::ofJpeg(encoded(scene.scaledToWidth(640, Qt::SmoothTransformation), "JPG", 85));
    const auto shared = PrintMaker::ofJpeg(encoded(scene.scaledToWidth(1080, Qt::SmoothTransformation), "JPG", 60));
    ASSERT_TRUE(preview && shared);
    exported.push_back(preview->distance(*shared));
  }
  for (const RawKindFacts& kind : rawKinds()) {
    std::vector<CompactPrint> small, large;
    for (unsigned seed = 0; seed < scenes; ++seed) {
      const std::string path = dir / ("raw" + std::to_string(seed) + "." + kind.extension);
      writeFile(path, cameraRaw(kind.kind, sceneOriginal(seed), facts, 640));
      const auto reader = ByteReader::open(path);
      const auto smallest = Previews::smallest(*reader);
      ASSERT_TRUE(smallest) << kind.extension;
      EXPECT_EQ(std::tuple(smallest->width, smallest->height, smallest->rgb),
                std::tuple(kind.smallWidth, kind.smallHeight, kind.smallRgb))
          << kind.extension;
      const auto largest = Previews::largest(*reader);
      ASSERT_TRUE(largest) << kind.extension;
      EXPECT_EQ(largest->width, 640) << kind.extension;
      const auto shown = ofJpegAt(*reader, *largest);
      const auto made = PrintMaker::make(path).print;
      ASSERT_TRUE(made && shown) << kind.extension;
      small.push_back(*made);
      large.push_back(*shown);
      EXPECT_EQ(PhotoHeader::read(path)->captured, facts.dateTimeOriginal) << kind.extension;
    }
    for (unsigned seed = 0; seed < scenes; ++seed) {
      const int own = small[seed].distance(large[seed]);
      EXPECT_LE(own, std::max(24, exported[seed] + 2)) << kind.extension << " " << seed;
      for (unsigned other = 0; other < scenes; ++other) {
        if (other != seed) {
          EXPECT_LT(own + 32, small[seed].distance(large[other])) << kind.extension << " " << seed;
        }
      }
    }
  }
}

// The print of one picture is the same bits in every version: an index
// holds prints made by earlier ones. Pictures of several sizes, so that the
// grid's cells run from a few pixels wide to more than 16, with rows wider
// than the picture, turned and upright.
TEST(CompactPrint, APictureGivesThePrintEarlierVersionsStored) {
  struct Case {
    int width, height, stride, orientation;
    const char* stored;  // as the index holds it, in hexadecimal
  };
  const Case cases[] = {
      {120, 90, 120, 6, "023e59ebae7bc0fa11d425e4ff08ca0780fcff00d0f61528dfaf09008c1ed7ee"},
      {48, 40, 50, 3, "30810fd965b0dfc47a5f991a5e676633a48d8fff6380f9219a30c8990e4139f9"},
      {161, 107, 161, 1, "86bbb2c6a34bf9a3fb3fe5a2436b612f256f919610fa90ee8444c2d20afe1224"},
      {1203, 800, 1210, 8, "e7cb5fd9a9e406a55010da9b40c3f32f78c6fbba90c0b237c5860da504893ed7"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(c.stride) * c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.stride; ++x)
        grey[y * c.stride + x] = static_cast<std::uint8_t>((x * x + 3 * y * x + 7 * y) % 251);
    const auto print = CompactPrint::of(grey.data(), c.width, c.height, c.stride, c.orientation);
    ASSERT_TRUE(print) << c.width;
    EXPECT_EQ(QByteArray::fromStdString(print->stored()).toHex().toStdString(), c.stored) << c.width;
  }
}

// Each kind of raw gives the print earlier versions stored of it, whatever
// path its smallest picture takes: found in its own place, an RGB
// thumbnail's lightness, a JPEG decoded, its black bands left out.
TEST(CompactPrint, EachRawKindGivesThePrintEarlierVersionsStored) {
  TempDir dir;
  PhotoBytes::Facts facts;
  facts.make = "Maker";
  facts.model = "Camera";
  facts.dateTimeOriginal = "2024:05:06 07:08:09";
  const std::map<std::string, std::string> stored = {
      {"NEF", "00827060f8e893dfa92fdf4931e26925b1cdfa28daa9549e76e750ad9c342f0b"},
      {"DNG", "04827064f84893dea92fdd4b71a27927b9cdd23dcaa9549e76e7502d9c342b0b"},
      {"CR2", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
      {"ARW", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
      {"PEF", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
      {"RAF", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
      {"CR3", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
      {"ORF", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
      {"RW2", "400a706551e091dff90a5fc339e63d6034c5fa157aad54ef22f758ad7e06ad01"},
  };
  // Drawn from whole numbers alone, so that every compiler draws the same.
  QImage scene(960, 640, QImage::Format_RGB32);
  for (int y = 0; y < scene.height(); ++y)
    for (int x = 0; x < scene.width(); ++x)
      scene.setPixel(x, y, qRgb(x * 255 / 959, (x / 120 + y / 160) % 2 * 160 + y / 8, (x * x + 3 * y * x) / 97 % 200));
  for (const RawKindFacts& kind : rawKinds()) {
    const std::string path = dir / (std::string("raw.") + kind.extension);
    writeFile(path, cameraRaw(kind.kind, scene, facts, 640));
    const auto print = PrintMaker::make(path).print;
    ASSERT_TRUE(print) << kind.extension;
    EXPECT_EQ(QByteArray::fromStdString(print->stored()).toHex().toStdString(), stored.at(kind.extension))
        << kind.extension;
  }
}

// An RGB thumbnail is printed from the lightness a JPEG decoder gives of
// its colours: every colour gives it exactly, wherever it lies in the row of
// pixels, at its start, in its middle or among its last few.
TEST(CompactPrint, EveryColourGivesTheLightnessAJpegDecoderGives) {
  constexpr std::size_t colours = std::size_t{1} << 24;
  std::vector<std::uint8_t> rgb(colours * 3);
  for (std::size_t c = 0; c < colours; ++c) {
    rgb[c * 3] = static_cast<std::uint8_t>(c >> 16);
    rgb[c * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
    rgb[c * 3 + 2] = static_cast<std::uint8_t>(c);
  }
  const auto expected = [&](std::size_t c) {
    return static_cast<std::uint8_t>((19595 * rgb[c * 3] + 38470 * rgb[c * 3 + 1] + 7471 * rgb[c * 3 + 2] + 32768) >>
                                     16);
  };
  // All of them at once, then runs starting and ending at every place
  // within 16 pixels.
  std::vector<std::uint8_t> grey(colours);
  PrintMaker::lightness(rgb.data(), colours, grey.data());
  std::size_t wrong = 0;
  for (std::size_t c = 0; c < colours; ++c) wrong += grey[c] != expected(c);
  EXPECT_EQ(wrong, 0u);
  for (std::size_t from = 0; from < 17; ++from)
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17},
                              std::size_t{33}, std::size_t{50}}) {
      std::vector<std::uint8_t> some(count + 1, 7);
      const std::size_t at = colours - count - from;
      PrintMaker::lightness(rgb.data() + at * 3, count, some.data());
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(some[i], expected(at + i)) << from << " " << count;
      EXPECT_EQ(some[count], 7) << "written past the end: " << from << " " << count;
    }
}

// Black bands on two opposite sides are a thumbnail's box, not the
// picture: the print is of what lies between them. Black on one side only,
// or bands of different sizes, are the picture's own.
TEST(CompactPrint, AThumbnailsBlackBandsAreLeftOutOfItsPrint) {
  // In shades of grey, whose lightness is any of their three samples.
  const QImage scene = sceneOriginal(4)
                           .scaled(160, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8)
                           .convertToFormat(QImage::Format_RGB32);
  const auto rgbOf = [](const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::string bytes;
    for (int y = 0; y < rgb.height(); ++y)
      bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::size_t>(rgb.width()) * 3);
    return bytes;
  };
  const auto framed = [&](int top, int bottom, int left, int right) {
    QImage box(160 + left + right, 96 + top + bottom, QImage::Format_RGB32);
    box.fill(Qt::black);
    QPainter(&box).drawImage(left, top, scene);
    return box;
  };
  const auto print = [&](const QImage& picture) {
    return PrintMaker::ofRgb(rgbOf(picture), picture.width(), picture.height());
  };
  const auto alone = print(scene);
  ASSERT_TRUE(alone);
  for (const auto& [top, bottom, left, right] :
       {std::tuple(12, 12, 0, 0), std::tuple(11, 13, 0, 0), std::tuple(0, 0, 20, 20), std::tuple(8, 8, 6, 6)})
    EXPECT_EQ(print(framed(top, bottom, left, right)), alone) << top << " " << bottom << " " << left << " " << right;
  for (const auto& [top, bottom, left, right] : {std::tuple(24, 0, 0, 0), std::tuple(4, 16, 0, 0)}) {
    const QImage picture = framed(top, bottom, left, right);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(picture.width()) * picture.height());
    const std::string rgb = rgbOf(picture);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(rgb[i * 3]);
    EXPECT_EQ(print(picture), CompactPrint::of(grey.data(), picture.width(), picture.height(), picture.width()))
        << top << " " << bottom;
  }
}

TEST(CompactPrint, StoredBytesComeBackAsTheSamePrint) {
  CompactPrint print{{0x0123456789abcdefULL, ~0ULL, 0, 42}};
  EXPECT_EQ(CompactPrint::fromStored(print.stored()), print);
  EXPECT_FALSE(CompactPrint::fromStored("short"));
}

}  // namespace
}  // namespace tolvane::test
