/*
 * Builds tiny HEIC pictures with libheif and checks which Shot PhotoHeader::read gets from their
 * Exif block. Each test writes one picture into its own temporary directory and compares the whole
 * Shot, so fields that stay empty are checked too. Writing needs an HEVC encoder; when writeHeic
 * returns false the test skips.
 */
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <cstring>

#include "capture/PhotoHeader.h"
#include "samples/PhotoBytes.h"
#include "support/ShotPrint.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Encodes a small grey HEIC with an Exif block of `facts` at `path`; phones
// put "Exif\0\0" before the TIFF header (`prefixed`). False when this libheif
// has no HEVC encoder.
bool writeHeic(const std::string& path, const PhotoBytes::Facts& facts, bool prefixed) {
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  bool written = false;
  if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
    heif_encoder_set_logging_level(encoder, 0);
    heif_image* image = nullptr;
    heif_image_create(64, 64, heif_colorspace_YCbCr, heif_chroma_420, &image);
    for (auto [channel, side] : {std::pair{heif_channel_Y, 64}, {heif_channel_Cb, 32}, {heif_channel_Cr, 32}}) {
      heif_image_add_plane(image, channel, side, side, 8);
      int stride = 0;
      std::memset(heif_image_get_plane(image, channel, &stride), 128, static_cast<std::size_t>(stride * side));
    }
    heif_image_handle* handle = nullptr;
    // The length 6 is passed because the string would otherwise end at its first NUL and lose both
    // zero bytes.
    const std::string exif =
        (prefixed ? std::string("Exif\0\0", 6) : std::string()) + PhotoBytes::tiff(facts, PhotoBytes::Order::big);
    // The order matters: Exif is attached to the handle that encoding gives, and the file is
    // written after that so as to contain it. A failure in any of the three leaves `written`
    // false.
    written = heif_context_encode_image(context, image, encoder, nullptr, &handle).code == heif_error_Ok &&
              heif_context_add_exif_metadata(context, handle, exif.data(), static_cast<int>(exif.size())).code ==
                  heif_error_Ok &&
              heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
    // Still null when encoding failed before it made a handle.
    if (handle) heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
  }
  heif_context_free(context);
  return written;
}

TEST(HeicTest, CaptureTimeComesFromTheExifBlock) {
  test::TempDir dir;
  if (!writeHeic(dir / "IMG_0001.HEIC",
                 {"Apple", "iPhone 12", "15.1", "2021:11:02 10:11:12", "2021:11:02 10:11:12", "345"}, true))
    GTEST_SKIP() << "libheif has no HEVC encoder here";
  EXPECT_EQ(PhotoHeader::read(dir / "IMG_0001.HEIC"),
            (Shot{"2021:11:02 10:11:12", "345", "Apple", "iPhone 12", "15.1", ""}));
}

// The image-properties reader gives DateTimeOriginal only; a DateTime alone
// is no capture time.
TEST(HeicTest, DateTimeAloneIsNoCaptureTime) {
  test::TempDir dir;
  // Unprefixed, the block starts at the TIFF header. Make and model still arrive, so the empty
  // time does not come from an unread block.
  if (!writeHeic(dir / "IMG_0002.HEIC", {"Apple", "iPhone 12", "", "2021:11:02 10:11:12", "", ""}, false))
    GTEST_SKIP() << "libheif has no HEVC encoder here";
  EXPECT_EQ(PhotoHeader::read(dir / "IMG_0002.HEIC"), (Shot{"", "", "Apple", "iPhone 12", "", ""}));
}

}  // namespace
}  // namespace tolvane
