#include "prints/PrintMaker.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "capture/ByteReader.h"
#include "capture/FallbackReader.h"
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

// The darkest a band's pixel may be: black, and the ringing a JPEG leaves
// beside the picture's edge.
constexpr std::uint8_t bandLightness = 32;

// How many of the `count` lines from the edge, each `length` pixels
// `along` apart, starting `step` apart, are black all through.
int blackLines(const std::uint8_t* first, std::ptrdiff_t step, std::ptrdiff_t along, int count, int length) {
  int lines = 0;
  for (; lines < count; ++lines) {
    const std::uint8_t* line = first + lines * step;
    for (int i = 0; i < length; ++i)
      if (line[i * along] > bandLightness) return lines;
  }
  return lines;
}

// The print of the picture inside the black bands a camera draws around a
// thumbnail of another shape than its box (a 3:2 picture in 160 x 120):
// bands of the same height above and below (or of the same width left and
// right), each within a quarter of the box. A dark picture is rarely black
// edge to edge on two opposite sides at once.
std::optional<CompactPrint> ofBoxed(const std::uint8_t* grey, int width, int height, int orientation) {
  const auto bands = [](int near, int far) { return near >= 2 && far >= 2 && std::abs(near - far) <= 2; };
  int top = blackLines(grey, width, 1, height / 4, width);
  int bottom = blackLines(grey + static_cast<std::ptrdiff_t>(height - 1) * width, -width, 1, height / 4, width);
  if (!bands(top, bottom)) top = bottom = 0;
  int left = blackLines(grey, 1, width, width / 4, height);
  int right = blackLines(grey + width - 1, -1, width, width / 4, height);
  if (!bands(left, right)) left = right = 0;
  return CompactPrint::of(grey + static_cast<std::ptrdiff_t>(top) * width + left, width - left - right,
                          height - top - bottom, width, orientation);
}

}  // namespace

std::optional<CompactPrint> ofJpeg(std::string_view bytes, int orientation) {
  std::vector<std::uint8_t> grey;
  int width = 0, height = 0;
  if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), grey, width, height))
    return std::nullopt;
  return ofBoxed(grey.data(), width, height, orientation);
}

std::optional<CompactPrint> ofRgb(std::string_view bytes, int width, int height, int orientation) {
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  if (width <= 0 || height <= 0 || bytes.size() < pixels * 3) return std::nullopt;
  // The lightness a JPEG decoder gives of the same colours (ITU-R BT.601).
  std::vector<std::uint8_t> grey(pixels);
  const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < pixels; ++i, rgb += 3)
    grey[i] = static_cast<std::uint8_t>((19595 * rgb[0] + 38470 * rgb[1] + 7471 * rgb[2] + 32768) >> 16);
  return ofBoxed(grey.data(), width, height, orientation);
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
    const auto lightness = FallbackReader::heifLightness(reader);
    if (!lightness.loaded()) {
      // Not known to have no print: left for a run that has the libraries.
      Log::failure("print of " + path, lightness.missing);
      return {};
    }
    if (lightness.value)
      made.print = CompactPrint::of(lightness.value->grey.data(), lightness.value->width, lightness.value->height,
                                    lightness.value->width);
    return made;
  }
  const std::optional<Previews::Preview> preview = Previews::smallest(reader);
  if (!preview) return made;
  if (const auto bytes = reader.bytes(preview->offset, preview->length))
    made.print = preview->rgb ? ofRgb(*bytes, preview->width, preview->height, preview->orientation)
                              : ofJpeg(*bytes, preview->orientation);
  return made;
}

}  // namespace tolvane::PrintMaker
