#include "prints/PrintMaker.h"

#include <jpeglib.h>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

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
bool decode(const unsigned char* data, unsigned long size, std::unique_ptr<std::uint8_t[]>& grey, int& width,
            int& height) {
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
  // Every row is written before it is read: no need to clear them first.
  grey = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(width) * height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = grey.get() + static_cast<std::size_t>(info.output_scanline) * width;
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

// `lightness`, pixel by pixel.
void lightnessOfEach(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* grey) {
  for (std::size_t i = 0; i < pixels; ++i, rgb += 3)
    grey[i] = static_cast<std::uint8_t>((19595 * rgb[0] + 38470 * rgb[1] + 7471 * rgb[2] + 32768) >> 16);
}

#if defined(__x86_64__)
// Four pixels' lightness from the 16 bytes at `from` (their first 12), to
// the same bits: the green weight split in two halves so that each pair of
// products fits the processor's 16-bit multiply-add, (red, green) by
// (19595, 19235) and (green, blue) by (19235, 7471).
__attribute__((target("ssse3"))) __m128i lightnessOfFour(const std::uint8_t* from) {
  const __m128i redGreen = _mm_setr_epi8(0, -1, 1, -1, 3, -1, 4, -1, 6, -1, 7, -1, 9, -1, 10, -1);
  const __m128i greenBlue = _mm_setr_epi8(1, -1, 2, -1, 4, -1, 5, -1, 7, -1, 8, -1, 10, -1, 11, -1);
  const __m128i redGreenWeights = _mm_setr_epi16(19595, 19235, 19595, 19235, 19595, 19235, 19595, 19235);
  const __m128i greenBlueWeights = _mm_setr_epi16(19235, 7471, 19235, 7471, 19235, 7471, 19235, 7471);
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi8(bytes, redGreen), redGreenWeights),
                                    _mm_madd_epi16(_mm_shuffle_epi8(bytes, greenBlue), greenBlueWeights));
  return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
}

// `lightness`, 16 pixels at a time. Every x86-64 made since 2006 has the
// byte shuffle (SSSE3).
__attribute__((target("ssse3"))) void lightnessOfSixteens(const std::uint8_t* rgb, std::size_t pixels,
                                                          std::uint8_t* grey) {
  std::size_t i = 0;
  // The last of the four loads reads 4 bytes past its 12: two more pixels
  // must follow the 16.
  for (; i + 18 <= pixels; i += 16, rgb += 48) {
    const __m128i low = _mm_packs_epi32(lightnessOfFour(rgb), lightnessOfFour(rgb + 12));
    const __m128i high = _mm_packs_epi32(lightnessOfFour(rgb + 24), lightnessOfFour(rgb + 36));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(grey + i), _mm_packus_epi16(low, high));
  }
  lightnessOfEach(rgb, pixels - i, grey + i);
}

const auto lightnessOf = [] {
  __builtin_cpu_init();  // it may run before the library's own start-up has
  return __builtin_cpu_supports("ssse3") ? lightnessOfSixteens : lightnessOfEach;
}();
#else
const auto lightnessOf = lightnessOfEach;
#endif

}  // namespace

std::optional<CompactPrint> ofJpeg(std::string_view bytes, int orientation) {
  std::unique_ptr<std::uint8_t[]> grey;
  int width = 0, height = 0;
  if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), grey, width, height))
    return std::nullopt;
  return ofBoxed(grey.get(), width, height, orientation);
}

std::optional<CompactPrint> ofRgb(std::string_view bytes, int width, int height, int orientation) {
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  if (width <= 0 || height <= 0 || bytes.size() < pixels * 3) return std::nullopt;
  const auto grey = std::make_unique_for_overwrite<std::uint8_t[]>(pixels);
  lightness(reinterpret_cast<const std::uint8_t*>(bytes.data()), pixels, grey.get());
  return ofBoxed(grey.get(), width, height, orientation);
}

void lightness(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* grey) { lightnessOf(rgb, pixels, grey); }

Made make(const std::string& path) {
  const auto reader = ByteReader::open(path, ByteReader::Use::ranges);
  if (!reader) return {};
  return make(*reader, path);
}

namespace {

Made printOf(ByteReader& reader, const std::string& path) {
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

}  // namespace

Made make(ByteReader& reader, const std::string& path) {
  Made made = printOf(reader, path);
  // A file whose reading failed part way is not known to have no print.
  return reader.failed() ? Made{} : made;
}

}  // namespace tolvane::PrintMaker
