/*
 * Checks that Picture::load turns many kinds of file into an upright picture no larger than asked,
 * and gives a null image for what it cannot read. Helpers build the bytes of each format in memory
 * around two-coloured pictures; a test writes them to a temporary directory, loads them and
 * compares the size and the colours of the upper and lower half. Those colours show both which
 * embedded picture was chosen and which way it was turned. The parameterised cases share one test
 * body, while unreadable files, sample files and HEIC have tests of their own.
 */
#include "pictures/Picture.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <sys/stat.h>

#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

#include "capture/ByteReader.h"
#include "model/Logging.h"
#include "prints/Previews.h"
#include "samples/PhotoBytes.h"
#include "support/Dng.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "support/pictures/Pictures.h"

namespace tolvane {
namespace {

using test::encoded;
using test::TempDir;
using test::writeFile;

// Any two of these differ by at least 170 in some channel (red and green: 30 against 200 in
// green), so the tolerance of 40 in expectNear cannot take one for another.
const QColor red(220, 30, 30), blue(30, 30, 220), green(30, 200, 30), yellow(230, 220, 20);

// A picture in two colours: `first` on the top half (or the left half when
// `across` is false), `second` on the other.
QImage halves(int width, int height, QColor first, QColor second, bool across = true) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(second);
  // The painter is a temporary that ends with this statement, so painting is finished before the
  // picture is returned.
  QPainter(&picture).fillRect(across ? QRect(0, 0, width, height / 2) : QRect(0, 0, width / 2, height), first);
  return picture;
}

// Big-endian, as Photoshop documents store their numbers: 1036 becomes the bytes 04 0C. Bits above
// the lowest sixteen are dropped.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xffff);
}

// One row of `width` equal bytes, PackBits-compressed.
std::string packedRow(int width, unsigned char value) {
  std::string row;
  // A run of n equal bytes is written as the header 1 - n and the byte once. A header reaches 128
  // bytes at most, so a width of 300 gives runs of 128, 128 and 44 with headers -127, -127 and
  // -43. A last run of one gets header 0, which PackBits reads as one literal byte.
  for (int left = width; left > 0; left -= 128) {
    row.push_back(static_cast<char>(1 - std::min(left, 128)));
    row.push_back(static_cast<char>(value));
  }
  return row;
}

// An 8-bit RGB Photoshop document whose composite is `composite` (stored
// PackBits-compressed) and whose thumbnail resource holds `thumbnail`.
std::string psd(const QImage& composite, const QImage& thumbnail) {
  const int w = composite.width(), h = composite.height();
  std::string out = "8BPS";
  put16(out, 1);
  out += std::string(6, '\0');
  put16(out, 3);
  // The header holds the height before the width.
  put32(out, static_cast<std::uint32_t>(h));
  put32(out, static_cast<std::uint32_t>(w));
  put16(out, 8);
  put16(out, 3);
  put32(out, 0);  // no colour table

  const std::string jpeg = encoded(thumbnail, "JPG", 95);
  std::string resource = "8BIM";
  put16(resource, 1036);
  put16(resource, 0);  // an empty name, padded
  // The 28 bytes are the six 32-bit and two 16-bit numbers that stand before the JPEG. The length
  // must be known here, which is why the thumbnail is encoded first.
  put32(resource, static_cast<std::uint32_t>(28 + jpeg.size()));
  for (std::uint32_t v : {1, thumbnail.width(), thumbnail.height(), thumbnail.width() * 3,
                          thumbnail.width() * thumbnail.height() * 3, static_cast<int>(jpeg.size())})
    put32(resource, v);
  put16(resource, 24);
  put16(resource, 1);
  resource += jpeg;
  // Resources are padded to an even size. The pad byte is not in the resource's own length above,
  // but it is in the length of the whole section written next.
  if (resource.size() % 2) resource.push_back('\0');
  put32(out, static_cast<std::uint32_t>(resource.size()));
  out += resource;
  put32(out, 0);  // no layers

  // Each row of this picture is one colour, so it packs into runs.
  put16(out, 1);
  // The format wants the packed lengths of all rows of all channels before any row data, so
  // lengths go straight to `out` while the data gathers here. A 300 by 200 composite has 600
  // lengths, then 600 rows of 6 bytes each.
  std::string rows;
  for (int channel = 0; channel < 3; ++channel)
    for (int y = 0; y < h; ++y) {
      // Only the first column is read, so the composite must have rows of a single colour:
      // halves() with `across` left true, not a left and right split.
      const QRgb p = composite.pixel(0, y);
      const std::string row = packedRow(w, static_cast<unsigned char>(channel == 0   ? qRed(p)
                                                                      : channel == 1 ? qGreen(p)
                                                                                     : qBlue(p)));
      put16(out, static_cast<std::uint32_t>(row.size()));
      rows += row;
    }
  return out + rows;
}

std::string dng(const QImage& preview, int orientation = 1) {
  return test::dngWithPreview(encoded(preview, "JPG", 95), preview.width(), preview.height(), 256, 170, orientation);
}

// JPEG coding and scaling shift colours a little, hence the tolerance. The checks are not fatal,
// so one failure still reports the other channels.
void expectNear(QColor got, QColor want, const char* where) {
  EXPECT_NEAR(got.red(), want.red(), 40) << where;
  EXPECT_NEAR(got.green(), want.green(), 40) << where;
  EXPECT_NEAR(got.blue(), want.blue(), 40) << where;
}

// One file to load and what must come of it. `label` becomes the test's name and must be unique
// within its suite; `name` may repeat, as layered.psd does, since every test has its own
// directory.
struct Case {
  std::string label;
  std::string name;
  std::string bytes;
  // The longest side asked for; `expected` is the size after turning and scaling.
  int size;
  QSize expected;
  QColor top, bottom;  // at the middle of the top and bottom quarters
};

// GoogleTest finds this by its name and prints the label for a failing case, rather than a dump of
// the object's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

class PictureLoad : public testing::TestWithParam<Case> {};

TEST_P(PictureLoad, GivesThePictureUprightAtMostTheSizeAsked) {
  const Case& c = GetParam();
  TempDir dir;
  writeFile(dir / c.name, c.bytes);
  const QImage got = Picture::load(dir / c.name, c.size);
  // Fatal, because the pixels read below do not exist in a null image.
  ASSERT_FALSE(got.isNull());
  EXPECT_EQ(got.size(), c.expected);
  // The middle of a quarter keeps well away from the seam: a picture 133 high is sampled at rows
  // 33 and 99, with the colours meeting near row 66.
  expectNear(got.pixelColor(got.width() / 2, got.height() / 4), c.top, "top");
  expectNear(got.pixelColor(got.width() / 2, got.height() * 3 / 4), c.bottom, "bottom");
}

// Sizes keep the proportions and are rounded: 640 by 427 at 200 gives 133.4, so 133. A picture
// smaller than asked is not enlarged. Turned right, the left half ends up on top and the sides
// swap. The two Photoshop cases use the same document with different colours in composite and
// thumbnail: at 512 the 150 pixel thumbnail is too small and red over blue shows, at 100 it
// suffices and green over yellow shows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureLoad,
    testing::Values(
        Case{"raw preview", "DSCF7522.DNG", dng(halves(640, 427, red, yellow)), 200, {200, 133}, red, yellow},
        Case{"raw preview turned right",
             "DSCF7523.dng",
             dng(halves(640, 427, red, blue, false), 6),
             200,
             {133, 200},
             red,
             blue},
        Case{"jpeg decoded scaled",
             "export.jpg",
             encoded(halves(2000, 1000, red, blue), "JPG", 90),
             512,
             {512, 256},
             red,
             blue},
        Case{"jpeg turned right",
             "portrait.JPG",
             encoded(halves(400, 200, green, blue, false), "JPG", 90, QImageIOHandler::TransformationRotate90),
             100,
             {50, 100},
             green,
             blue},
        Case{"small jpeg kept",
             "small.jpeg",
             encoded(halves(300, 200, red, green), "JPG", 90),
             512,
             {300, 200},
             red,
             green},
        Case{"png", "drawing.png", encoded(halves(600, 400, blue, yellow), "PNG"), 300, {300, 200}, blue, yellow},
        Case{"psd composite",
             "layered.psd",
             psd(halves(300, 200, red, blue), halves(150, 100, green, yellow)),
             512,
             {300, 200},
             red,
             blue},
        Case{"psd thumbnail when big enough",
             "layered.psd",
             psd(halves(300, 200, red, blue), halves(150, 100, green, yellow)),
             100,
             {100, 67},
             green,
             yellow}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "raw preview" becomes
      // raw_preview. The cast is needed because isalnum is undefined for negative char values.
      for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(PictureTest, AnythingUnreadableGivesNone) {
  TempDir dir;
  writeFile(dir / "garbage.jpg", "not a picture at all");
  writeFile(dir / "garbage.NEF", "not a raw at all");
  writeFile(dir / "empty.png", "");
  // The length is given because the literal holds zero bytes, at the first of which a plain string
  // constructor would stop.
  writeFile(dir / "cut.psd", std::string("8BPS\0\1\0\0", 8));
  writeFile(dir / "cut.dng", dng(halves(640, 427, red, blue)).substr(0, 600));
  // A large document whose layers claim to run on almost to 2^63 bytes.
  writeFile(dir / "endless.psb", std::string("8BPS\0\2\0\0\0\0\0\0\0\3\0\0\0\1\0\0\0\1\0\x08\0\3"
                                             "\0\0\0\0\0\0\0\0\x7f\xff\xff\xff\xff\xff\xff\xff",
                                             42));
  std::filesystem::create_directory(dir / "folder.jpg");
  // Opening a pipe for reading waits until someone writes to it, and nobody does here. A load that
  // just opened the file would hang, so this also checks that it returns.
  ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  for (const char* name : {"garbage.jpg", "garbage.NEF", "empty.png", "cut.psd", "endless.psb", "cut.dng",
                           "missing.jpg", "folder.jpg", "pipe.jpg"})
    EXPECT_TRUE(Picture::load(dir / name, 512).isNull()) << name;
}

// Little-endian: le(6, 2) is 06 00. `bytes` may be at most 4, since a 32-bit value cannot be
// shifted further.
std::string le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// A TIFF-based raw as Nikon and Canon write them, which LibRaw refuses (it
// has no sensor data): its first IFD holds the camera, the orientation, a
// thumbnail through the JPEG pointer (NEF, ARW) and a larger preview as its
// one JPEG strip (CR2).
std::string tiffRaw(const QImage& thumbnail, const QImage& preview, int orientation) {
  const std::string small = encoded(thumbnail, "JPG", 90), large = encoded(preview, "JPG", 90);
  // Builds the directory for given picture offsets, with tags in the ascending order TIFF asks
  // for. Both offsets are always four bytes wide, so their values do not change the size of the
  // result.
  const auto entries = [&](std::uint32_t smallAt, std::uint32_t largeAt) {
    return std::vector<PhotoBytes::Entry>{
        {259, 3, 1, le(6, 2)},
        {262, 3, 1, le(6, 2)},
        PhotoBytes::text(271, "NIKON CORPORATION"),
        PhotoBytes::text(272, "NIKON Z 6"),
        {273, 4, 1, le(largeAt, 4)},
        {274, 3, 1, le(static_cast<std::uint32_t>(orientation), 2)},
        {279, 4, 1, le(static_cast<std::uint32_t>(large.size()), 4)},
        {513, 4, 1, le(smallAt, 4)},
        {514, 4, 1, le(static_cast<std::uint32_t>(small.size()), 4)},
    };
  };
  // A first pass with zero offsets only measures the TIFF part, and the second fills in the real
  // ones. If it takes 300 bytes and the small JPEG 2000, the small one starts at 300 and the large
  // one at 2300. The JPEGs must then be appended in that order.
  const auto at = static_cast<std::uint32_t>(PhotoBytes::tiff(entries(0, 0), {}, PhotoBytes::Order::little).size());
  return PhotoBytes::tiff(entries(at, at + static_cast<std::uint32_t>(small.size())), {}, PhotoBytes::Order::little) +
         small + large;
}

// A NEF cut short in its JPEG preview (a copy off a card that stopped): its
// uncompressed thumbnail lies whole before the cut.
std::string nefCutInItsPreview(const QImage& thumbnail, const QImage& preview) {
  const std::string large = encoded(preview, "JPG", 90);
  const std::string whole =
      test::nef("NIKON CORPORATION", "NIKON Z 6", "", test::rgbThumbnail(thumbnail, thumbnail.width()), large);
  // Takes half the preview's length off the end, which relies on the preview being the last thing
  // in the file. A preview of 5001 bytes loses 2500.
  return whole.substr(0, whole.size() - large.size() / 2);
}

// Big-endian counterpart of le(), for the CR3 boxes: be(24, 4) is 00 00 00 18.
std::string be(std::size_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// One of Canon's CR3 preview boxes, as it follows its type: THMB's version
// and flags, width, height, the JPEG's length and two more numbers, or
// PRVW's four bytes, 1, width, height, 1 and the length; the JPEG follows.
std::string cr3Box(const std::string& type, const QImage& picture) {
  const std::string jpeg = encoded(picture, "JPG", 90);
  const std::string w = be(picture.width(), 2), h = be(picture.height(), 2), length = be(jpeg.size(), 4);
  // Either layout comes to 16 bytes before the JPEG. Any type other than THMB gets the PRVW
  // layout.
  const std::string body = type == "THMB" ? std::string(4, '\0') + w + h + length + std::string(4, '\0')
                                          : std::string(4, '\0') + be(1, 2) + w + h + be(1, 2) + length;
  // A box's length counts its own four bytes and the four of its type: with a 3000 byte JPEG it is
  // 8 + 16 + 3000 = 3024.
  return be(8 + body.size() + jpeg.size(), 4) + type + body + jpeg;
}

std::string cr3(const QImage& thumbnail, const QImage& preview) {
  // The 24 is this box's full length: 4 for the length, 8 for "ftypcrx ", 4 for the number and 8
  // for "crx isom".
  const std::string ftyp = be(24, 4) + "ftypcrx " + be(1, 4) + "crx isom";
  // The sensor data follows, making it longer than the 64 KiB looked into.
  return ftyp + cr3Box("THMB", thumbnail) + cr3Box("PRVW", preview) + std::string(70'000, '\0');
}

// A DNG cut short right after its preview, its sensor data gone.
std::string cutAfterPreview(const std::string& raw) {
  ByteReader reader(raw);
  const std::optional<Previews::Preview> preview = Previews::largest(reader);
  // Keeps everything up to the preview's last byte: at offset 500 with length 3000, the first 3500
  // bytes. If no preview is found the result is empty, and the case using it then fails on a null
  // picture.
  return preview ? raw.substr(0, static_cast<std::size_t>(preview->offset + preview->length)) : std::string();
}

// Raws whose preview only our own preview finder reads: ones LibRaw refuses,
// and ones cut short after the preview. The largest preview is shown; a raw
// whose JPEG previews are all cut short shows its uncompressed thumbnail.
INSTANTIATE_TEST_SUITE_P(WithoutLibRaw, PictureLoad,
                         testing::Values(Case{"tiff raw largest preview",
                                              "DSC_4502.NEF",
                                              tiffRaw(halves(160, 120, green, blue), halves(640, 480, red, yellow), 1),
                                              320,
                                              {320, 240},
                                              red,
                                              yellow},
                                         Case{"tiff raw turned left",
                                              "IMG_4502.CR2",
                                              tiffRaw(halves(160, 120, green, blue),
                                                      halves(640, 480, red, yellow, false), 8),
                                              320,
                                              {240, 320},
                                              yellow,
                                              red},
                                         Case{"raf embedded jpeg",
                                              "DSCF4502.RAF",
                                              PhotoBytes::raf(encoded(halves(640, 480, blue, yellow), "JPG", 90)),
                                              320,
                                              {320, 240},
                                              blue,
                                              yellow},
                                         Case{"cr3 preview box",
                                              "IMG_4502.CR3",
                                              cr3(halves(160, 120, green, blue), halves(640, 480, red, blue)),
                                              320,
                                              {320, 240},
                                              red,
                                              blue},
                                         Case{"nef cut in its preview keeps its thumbnail",
                                              "DSC_4502.NEF",
                                              nefCutInItsPreview(halves(160, 106, green, blue),
                                                                 halves(640, 424, red, yellow)),
                                              320,
                                              {160, 106},
                                              green,
                                              blue},
                                         Case{"nef thumbnail scaled",
                                              "DSC_4503.NEF",
                                              nefCutInItsPreview(halves(160, 106, green, blue),
                                                                 halves(640, 424, red, yellow)),
                                              80,
                                              {80, 53},
                                              green,
                                              blue},
                                         Case{"dng cut after its preview",
                                              "DSCF4502.DNG",
                                              cutAfterPreview(dng(halves(640, 480, yellow, blue))),
                                              320,
                                              {320, 240},
                                              yellow,
                                              blue}),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Same naming rule as for the other suite. The labels have to differ
                           // here as well, because DSC_4502.NEF is the file name of two cases.
                           std::string name;
                           for (char c : info.param.label)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(PictureTest, SampleRawGivesItsEmbeddedPreview) {
  const std::string raf = std::string(TOLVANE_SAMPLES) + "/FujiFilm.raf";
  if (!std::filesystem::exists(raf)) GTEST_SKIP() << "no sample files";
  // The embedded preview is 160 by 120: asked for 512 it stays as it is, asked for 100 it shrinks
  // to 120 * 100 / 160 = 75 high.
  EXPECT_EQ(Picture::load(raf, 512).size(), QSize(160, 120));
  EXPECT_EQ(Picture::load(raf, 100).size(), QSize(100, 75));
}

// The real cameras' raws, whole and cut off halfway: each gives the preview
// it still holds whole, and never a picture made of what is left of its
// sensor data or of a preview cut short. (The samples' own large previews
// were cut out of them: only the RAF keeps its Exif thumbnail, near its
// start.)
TEST(PictureTest, SampleRawsOfEveryKindWholeAndCutOffGiveOnlyWholePreviews) {
  const std::string samples = TOLVANE_SAMPLES;
  if (!std::filesystem::exists(samples + "/Nikon.nef")) GTEST_SKIP() << "no sample files";
  // An empty {} is an invalid QSize and means that no picture is expected.
  const struct {
    const char* name;
    QSize whole, cut;
  } cases[] = {
      {"CanonRaw.cr2", {}, {}}, {"CanonRaw.cr3", {}, {}}, {"DNG.dng", {}, {}}, {"FujiFilm.raf", {160, 120}, {160, 120}},
      {"Nikon.nef", {}, {}},    {"Sigma.x3f", {}, {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    std::ifstream in(samples + "/" + c.name, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeFile(dir / c.name, bytes.substr(0, bytes.size() / 2));
    // 1400 is well above the only preview expected, so sizes are compared unscaled.
    const QImage whole = Picture::load(samples + "/" + c.name, 1400), cut = Picture::load(dir / c.name, 1400);
    // A null QImage reports a size of 0 by 0, which is not equal to the invalid QSize() in the
    // table, so it is mapped by hand.
    EXPECT_EQ(whole.isNull() ? QSize() : whole.size(), c.whole) << c.name;
    EXPECT_EQ(cut.isNull() ? QSize() : cut.size(), c.cut) << c.name << " cut off";
  }
}

TEST(PictureTest, SamplePhotoshopDocumentGivesItsComposite) {
  const std::string document = std::string(TOLVANE_SAMPLES) + "/Photoshop.psd";
  if (!std::filesystem::exists(document)) GTEST_SKIP() << "no sample files";
  const QImage got = Picture::load(document, 512);
  ASSERT_EQ(got.size(), QSize(8, 8));
  // Compared exactly, without the tolerance the JPEG-based cases need.
  EXPECT_EQ(got.pixelColor(4, 4), QColor(Qt::white));
}

// A HEIC of `picture`, made with libheif's own encoder; empty without one.
std::string heic(const QImage& picture) {
  heif_encoder* encoder = nullptr;
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
  // Without an HEVC encoder the result is empty, which callers take as a reason to skip.
  if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code != heif_error_Ok)
    return {};
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  heif_image* image = nullptr;
  heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
  heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  // Copied row by row because the two sides may pad their rows differently: QImage aligns each to
  // four bytes, so 5 pixels fill 15 bytes of 16, and libheif reports its own stride.
  for (int y = 0; y < rgb.height(); ++y) std::memcpy(plane + y * stride, rgb.constScanLine(y), rgb.width() * 3);
  heif_encoder_set_lossy_quality(encoder, 90);
  const bool made = heif_context_encode_image(context.get(), image, encoder, nullptr, nullptr).code == heif_error_Ok;
  heif_encoder_release(encoder);
  heif_image_release(image);
  std::string bytes;
  // The lambda captures nothing, so it converts to the C function pointer libheif expects. `out`
  // is the &bytes handed to heif_context_write, and appending lets the data arrive in several
  // pieces.
  heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* out) {
                       static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
                       return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                     }};
  // After a failed encoding nothing is written, so the caller sees the same empty string as
  // without an encoder.
  if (made) heif_context_write(context.get(), &writer, &bytes);
  return bytes;
}

TEST(PictureTest, HeicGivesItsImageScaled) {
  const std::string bytes = heic(halves(640, 480, red, blue));
  if (bytes.empty()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  TempDir dir;
  writeFile(dir / "IMG_0001.HEIC", bytes);
  const QImage got = Picture::load(dir / "IMG_0001.HEIC", 320);
  ASSERT_EQ(got.size(), QSize(320, 240));
  expectNear(got.pixelColor(160, 60), red, "top");
  expectNear(got.pixelColor(160, 180), blue, "bottom");
}

// Where the module of picture libraries cannot be loaded (this program,
// copied where no lib/tolvane lies beside it or above it), a HEIC shows no
// picture and the log says why; a JPEG still shows.
TEST(PictureTest, AHeicShowsNothingAndTheLogSaysWhyWhereThePictureLibrariesCannotBeLoaded) {
  // This test runs twice: first as the parent, which prepares files and starts a copy of this
  // program, then in that copy. The variable marks the copy and also tells it the directory where
  // the pictures lie.
  if (const char* alone = std::getenv("TOLVANE_TEST_WITHOUT_MODULE")) {
    Logging::start();
    EXPECT_TRUE(Picture::load(std::string(alone) + "/IMG_0001.HEIC", 320).isNull());
    EXPECT_EQ(Picture::load(std::string(alone) + "/DSCF0001.JPG", 320).size(), QSize(64, 48));
    return;
  }
  const std::string bytes = heic(halves(64, 48, red, blue));
  if (bytes.empty()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  TempDir dir;
  writeFile(dir / "IMG_0001.HEIC", bytes);
  writeFile(dir / "DSCF0001.JPG", encoded(halves(64, 48, red, blue), "JPG"));
  // The same HEIC must load here first; otherwise a null picture in the copy would not show that
  // its location is the cause.
  ASSERT_FALSE(Picture::load(dir / "IMG_0001.HEIC", 320).isNull());
  std::filesystem::create_directory(dir / "bin");
  // /proc/self/exe is the running test program on Linux, so the copy holds this very test.
  std::filesystem::copy_file("/proc/self/exe", dir / "bin/alone");
  // The filter repeats this test's name and must change with it. A filter that matches nothing
  // runs no tests and still exits with 0, leaving only the log check below to notice.
  const test::Ran ran =
      test::run({dir / "bin/alone",
                 "--gtest_filter=PictureTest.AHeicShowsNothingAndTheLogSaysWhyWhereThePictureLibrariesCannotBeLoaded"},
                {"TOLVANE_TEST_WITHOUT_MODULE=" + dir.path(), "QT_LOGGING_RULES=tolvane.info=true"});
  // The copy's own failed expectations reach the parent as a non-zero status, and its output is
  // shown to explain them.
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_NE(ran.err.find("preview of " + dir / "IMG_0001.HEIC" + ": the picture libraries could not be loaded: "),
            std::string::npos)
      << ran.err;
}

}  // namespace
}  // namespace tolvane
