#include "prints/PrintMaker.h"

#include <jpeglib.h>
#include <libheif/heif.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "capture/ByteReader.h"
#include "prints/Previews.h"

namespace tolvane::PrintMaker {

namespace {

// The shorter side a preview is decoded to at least, when a smaller scale
// can be had: twice the print's grid, so each cell averages a few pixels.
constexpr int decodedSide = 64;
constexpr unsigned largestSide = 16384;

struct Failed {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void fail(j_common_ptr info) { std::longjmp(reinterpret_cast<Failed*>(info->err)->back, 1); }
void quiet(j_common_ptr, int) {}

// Decodes into `grey` at 1/1, 1/2, 1/4 or 1/8 scale, lightness only (the
// colour planes are not decoded at all). No C++ object with a destructor
// lives across the jump back from an error.
bool decode(const unsigned char* data, unsigned long size, std::vector<std::uint8_t>& grey, int& width, int& height) {
  jpeg_decompress_struct info;
  Failed error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = fail;
  error.manager.emit_message = quiet;
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  // A preview claiming a larger frame than any camera's is not decoded.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width > largestSide ||
      info.image_height > largestSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_GRAYSCALE;
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  const unsigned shorter = std::min(info.image_width, info.image_height);
  unsigned denominator = 8;
  while (denominator > 1 && shorter / denominator < decodedSide) denominator /= 2;
  info.scale_num = 1;
  info.scale_denom = denominator;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  grey.resize(static_cast<std::size_t>(width) * height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = grey.data() + static_cast<std::size_t>(info.output_scanline) * width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

using Context = std::unique_ptr<heif_context, decltype([](heif_context* c) { heif_context_free(c); })>;
using Handle = std::unique_ptr<heif_image_handle, decltype([](heif_image_handle* h) { heif_image_handle_release(h); })>;
using Image = std::unique_ptr<heif_image, decltype([](heif_image* i) { heif_image_release(i); })>;

// A HEIC's thumbnail, else its primary image, upright, lightness only.
std::optional<CompactPrint> heic(const std::string& path) {
  static const heif_error initialised = heif_init(nullptr);
  if (initialised.code != heif_error_Ok) return std::nullopt;
  Context context(heif_context_alloc());
  if (!context || heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok)
    return std::nullopt;
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) return std::nullopt;
  Handle handle(primary);
  heif_item_id thumbnail;
  if (heif_image_handle_get_list_of_thumbnail_IDs(handle.get(), &thumbnail, 1) == 1) {
    heif_image_handle* small = nullptr;
    if (heif_image_handle_get_thumbnail(handle.get(), thumbnail, &small).code == heif_error_Ok && small)
      handle.reset(small);
  }
  // Decoded as it is coded, whose luma plane is the lightness: libheif
  // makes no grey image of a coloured one. A picture coded in RGB is
  // decoded again into luma and chroma.
  const auto decode = [&](heif_colorspace space, heif_chroma chroma) {
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle.get(), &decoded, space, chroma, nullptr).code != heif_error_Ok) decoded = nullptr;
    return Image(decoded);
  };
  Image image = decode(heif_colorspace_undefined, heif_chroma_undefined);
  if (image && !heif_image_has_channel(image.get(), heif_channel_Y))
    image = decode(heif_colorspace_YCbCr, heif_chroma_420);
  if (!image) return std::nullopt;
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_Y, &stride);
  const int width = heif_image_get_width(image.get(), heif_channel_Y);
  const int height = heif_image_get_height(image.get(), heif_channel_Y);
  const int bits = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Y);
  if (!plane || width <= 0 || height <= 0 || bits < 1 || bits > 16) return std::nullopt;
  if (bits <= 8) return CompactPrint::of(plane, width, height, stride);
  // Deeper samples (10-bit HEIF) take two bytes each, in the machine's order.
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint16_t*>(plane + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      grey[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(row[x] >> (bits - 8));
  }
  return CompactPrint::of(grey.data(), width, height, width);
}

}  // namespace

std::optional<CompactPrint> ofJpeg(std::string_view bytes, int orientation) {
  std::vector<std::uint8_t> grey;
  int width = 0, height = 0;
  if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), grey, width, height))
    return std::nullopt;
  return CompactPrint::of(grey.data(), width, height, width, orientation);
}

Made make(const std::string& path) {
  const auto reader = ByteReader::open(path, ByteReader::Use::ranges);
  if (!reader) return {};
  return make(*reader, path);
}

Made make(ByteReader& reader, const std::string& path) {
  Made made{true, std::nullopt};
  const auto head = reader.bytes(0, 12);
  if (!head) return made;
  if (head->substr(4, 4) == "ftyp" && head->substr(8, 4) != "crx ") {
    made.print = heic(path);
    return made;
  }
  const std::optional<Previews::Preview> preview = Previews::smallest(reader);
  if (!preview) return made;
  if (const auto bytes = reader.bytes(preview->offset, preview->length))
    made.print = ofJpeg(*bytes, preview->orientation);
  return made;
}

}  // namespace tolvane::PrintMaker
