// HEIC files with real picture data, as phones write them: encoded at run
// time by libheif's own heif-enc from a JPEG (whose Exif it carries over),
// then previewed, printed and read for their capture facts as the program
// does with any HEIC.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "capture/PhotoHeader.h"
#include "pictures/ByEye.h"
#include "pictures/Picture.h"
#include "prints/PrintMaker.h"
#include "samples/PhotoBytes.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "support/pictures/Pictures.h"

namespace tolvane {
namespace {

using test::TempDir;

// The HEIC heif-enc makes of `picture` (with the Exif of `facts` when there
// are any, and a thumbnail of at most `thumbnail` pixels when above 0) at
// `path`; false when heif-enc is not installed or fails.
bool heifEnc(const std::string& path, const QImage& picture, const PhotoBytes::Facts* facts = nullptr,
             int thumbnail = 0) {
  std::string jpeg = test::encoded(picture, "JPG", 95);
  if (facts) jpeg.insert(2, PhotoBytes::exifSegment(*facts));
  test::writeFile(path + ".jpg", jpeg);
  std::vector<std::string> argv{"heif-enc", "-q", "90", "-o", path};
  if (thumbnail > 0) argv.insert(argv.end(), {"-t", std::to_string(thumbnail)});
  argv.push_back(path + ".jpg");
  return test::quietly(argv) == 0;
}

#define NEED_HEIF_ENC(made) \
  if (!(made)) GTEST_SKIP() << "heif-enc (Debian's libheif-examples) is not installed here or could not encode"

// Red above, blue below.
QImage redOverBlue(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(QColor(30, 30, 220));
  QPainter(&picture).fillRect(0, 0, width, height / 2, QColor(220, 30, 30));
  return picture;
}

TEST(HeifEncTest, APreviewOfTheEncodedPictureAtTheSizeAsked) {
  TempDir dir;
  NEED_HEIF_ENC(heifEnc(dir / "IMG_0001.HEIC", redOverBlue(1200, 800)));
  const QImage got = Picture::load(dir / "IMG_0001.HEIC", 600);
  ASSERT_EQ(got.size(), QSize(600, 400));
  EXPECT_GT(QColor(got.pixel(300, 100)).red(), 180);
  EXPECT_GT(QColor(got.pixel(300, 300)).blue(), 180);
  EXPECT_LT(QColor(got.pixel(300, 300)).red(), 80);
}

// The print of a HEIC is that of its picture, from its thumbnail when it
// has one, and is near the print of the same picture as a JPEG.
TEST(HeifEncTest, ThePrintIsThatOfThePictureWithOrWithoutAThumbnail) {
  TempDir dir;
  const QImage scene = test::scene(1200, 800, 7);
  NEED_HEIF_ENC(heifEnc(dir / "plain.heic", scene) && heifEnc(dir / "thumbed.heic", scene, nullptr, 240));
  const std::optional<CompactPrint> ofJpeg = ByEye::compact(scene);
  ASSERT_TRUE(ofJpeg);
  for (const char* name : {"plain.heic", "thumbed.heic"}) {
    const PrintMaker::Made made = PrintMaker::make(dir / name);
    EXPECT_TRUE(made.opened) << name;
    ASSERT_TRUE(made.print) << name;
    EXPECT_LE(made.print->distance(*ofJpeg), 24) << name;
    EXPECT_GE(made.print->distance(*ByEye::compact(test::scene(1200, 800, 8))), 60) << name;
  }
}

TEST(HeifEncTest, TheCaptureFactsComeFromItsExif) {
  TempDir dir;
  const PhotoBytes::Facts facts{"Apple", "iPhone 12", "15.1", "", "2021:11:02 10:11:12", "345"};
  NEED_HEIF_ENC(heifEnc(dir / "IMG_0002.HEIC", redOverBlue(640, 480), &facts));
  EXPECT_EQ(PhotoHeader::read(dir / "IMG_0002.HEIC"),
            (Shot{"2021:11:02 10:11:12", "345", "Apple", "iPhone 12", "15.1", ""}));
  // Without Exif there is nothing to read, and nothing fails.
  NEED_HEIF_ENC(heifEnc(dir / "bare.heic", redOverBlue(640, 480)));
  EXPECT_EQ(PhotoHeader::read(dir / "bare.heic"), Shot());
}

}  // namespace
}  // namespace tolvane
