#include "prints/CompactPrint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The method. What an export keeps of its raw's preview is the coarse
// layout of light and dark; what it changes is the size, the compression
// artefacts, the tone curve and a little at the borders. So the picture is
// reduced to its lightness averaged over a 32 x 32 grid of its central 90
// percent (which removes size, artefacts and grain, and leaves a crop of a
// few percent as a small shift), turned upright, and taken apart into its
// spatial frequencies (a two-dimensional cosine transform). The 256 lowest
// frequencies but the mean, in order of rising frequency, each give one bit:
// whether the coefficient lies above their median. Brightening moves the
// mean, which is left out, and scales the rest, which the median follows.

namespace tolvane {

namespace {

constexpr int grid = 32;

// The coefficients used, lowest frequencies first: (u, v) by rising u + v,
// without (0, 0).
struct Frequencies {
  std::array<std::pair<int, int>, CompactPrint::bits> uv{};
  int highest = 0;  // the largest u or v among them
  Frequencies() {
    int n = 0;
    for (int sum = 1; n < CompactPrint::bits; ++sum)
      for (int u = 0; u <= sum && n < CompactPrint::bits; ++u) {
        const int v = sum - u;
        if (u >= grid || v >= grid) continue;
        uv[n++] = {u, v};
        highest = std::max({highest, u, v});
      }
  }
};

const Frequencies& frequencies() {
  static const Frequencies f;
  return f;
}

// cos((2x + 1) u pi / 2N), by u and x.
const std::array<float, grid * grid>& cosines() {
  static const auto table = [] {
    std::array<float, grid * grid> t{};
    for (int u = 0; u < grid; ++u)
      for (int x = 0; x < grid; ++x)
        t[u * grid + x] = static_cast<float>(std::cos((2 * x + 1) * u * std::numbers::pi / (2 * grid)));
    return t;
  }();
  return table;
}

// The sum of line[from] to line[to - 1], of a line `width` pixels long: an
// integer, exact whatever the order of its terms, so added 16 pixels at a
// time where the processor can.
int pixelSum(const std::uint8_t* line, int from, int to, int width) {
  int sum = 0;
  int i = from;
#if defined(__SSE2__)
  // 16 bytes of ones, then 16 of zeros: the 16 from the (16 - n)th keep n
  // pixels.
  alignas(16) static const std::uint8_t ones[32] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                    255, 255, 255, 255, 255, 255, 255, 255};
  const auto added = [](__m128i pixels) {
    const __m128i halves = _mm_sad_epu8(pixels, _mm_setzero_si128());
    return _mm_cvtsi128_si32(halves) + _mm_cvtsi128_si32(_mm_srli_si128(halves, 8));
  };
  for (; i + 16 <= to; i += 16) sum += added(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)));
  // The last few through a mask, where 16 bytes from them lie inside the line.
  if (i < to && i + 16 <= width) {
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ones + 16 - (to - i)));
    return sum + added(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)), mask));
  }
#endif
  for (; i < to; ++i) sum += line[i];
  return sum;
}

// The mean of each cell of the grid over the central 90 percent: each
// row's cells averaged, then those averaged down the rows.
std::array<float, grid * grid> cells(const std::uint8_t* grey, int width, int height, std::ptrdiff_t stride) {
  const int left = width / 20, top = height / 20;
  const int w = width - 2 * left, h = height - 2 * top;
  std::vector<float> across(static_cast<std::size_t>(grid) * h);  // each row summed into grid columns
  std::array<int, grid + 1> x{};
  for (int c = 0; c <= grid; ++c) x[c] = left + c * w / grid;
  std::array<float, grid> widths{};
  for (int c = 0; c < grid; ++c) widths[c] = static_cast<float>(x[c + 1] - x[c]);
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* line = grey + (top + row) * stride;
    float* out = across.data() + row * grid;
    for (int c = 0; c < grid; ++c) out[c] = static_cast<float>(pixelSum(line, x[c], x[c + 1], width)) / widths[c];
  }
  std::array<float, grid * grid> out{};
  for (int r = 0; r < grid; ++r) {
    const int y0 = r * h / grid, y1 = (r + 1) * h / grid;
    std::array<float, grid> sum{};
    for (int y = y0; y < y1; ++y)
      for (int c = 0; c < grid; ++c) sum[c] += across[y * grid + c];
    for (int c = 0; c < grid; ++c) out[r * grid + c] = sum[c] / static_cast<float>(y1 - y0);
  }
  return out;
}

// The grid as it is seen when the picture is shown upright.
std::array<float, grid * grid> upright(const std::array<float, grid * grid>& stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  std::array<float, grid * grid> out{};
  constexpr int last = grid - 1;
  for (int r = 0; r < grid; ++r)
    for (int c = 0; c < grid; ++c) {
      // The stored cell shown at row r, column c.
      int sr = r, sc = c;
      switch (orientation) {
        case 2:
          sc = last - c;
          break;
        case 3:
          sr = last - r;
          sc = last - c;
          break;
        case 4:
          sr = last - r;
          break;
        case 5:
          sr = c;
          sc = r;
          break;
        case 6:
          sr = last - c;
          sc = r;
          break;
        case 7:
          sr = last - c;
          sc = last - r;
          break;
        case 8:
          sr = c;
          sc = last - r;
          break;
      }
      out[r * grid + c] = stored[sr * grid + sc];
    }
  return out;
}

// The same by x and u.
const std::array<float, grid * grid>& cosinesByX() {
  static const auto table = [] {
    std::array<float, grid * grid> t{};
    for (int u = 0; u < grid; ++u)
      for (int x = 0; x < grid; ++x) t[x * grid + u] = cosines()[u * grid + x];
    return t;
  }();
  return table;
}

// 32 sums added up side by side: into[u] is the sum over i < 32, rising, of
// factors[i] times terms[i * grid + u], each product rounded and added one
// at a time, as plain float arithmetic does. The sums stay in vector
// registers, four to a vector, for all their terms.
void sumsAcross(const float* factors, const float* terms, float* into) {
  using Lanes = float __attribute__((vector_size(16)));
  constexpr int vectors = grid / 4;
  Lanes sums[vectors]{};
  for (int i = 0; i < grid; ++i) {
    const float factor = factors[i];
    const Lanes f = {factor, factor, factor, factor};
    const float* t = terms + i * grid;
#pragma GCC unroll 8
    for (int k = 0; k < vectors; ++k) {
      Lanes term;
      std::memcpy(&term, t + 4 * k, sizeof term);
      sums[k] += f * term;
    }
  }
  std::memcpy(into, sums, sizeof sums);
}

}  // namespace

std::optional<CompactPrint> CompactPrint::of(const std::uint8_t* grey, int width, int height, std::ptrdiff_t stride,
                                             int orientation) {
  if (!grey || width < grid || height < grid || stride < width) return std::nullopt;
  const std::array<float, grid* grid> lightness = upright(cells(grey, width, height, stride), orientation);

  const Frequencies& f = frequencies();
  const auto& cos = cosines();
  const auto& cosAcross = cosinesByX();
  // Rows first: for each row and each u, the sum over columns; then for
  // each needed v and each u, the sum of those over rows. Each sum is added
  // up in the order of its terms, x and then y rising, as a plain loop over
  // them would: the same bits as ever, so that prints stored earlier compare
  // right. The 32 sums of a row (or of a v) are added side by side, held in
  // the processor's vector registers for the whole of their terms, not
  // stored and loaded again for each term.
  const int vs = f.highest + 1;
  std::array<float, grid * grid> rows;  // [y * grid + u]
  for (int y = 0; y < grid; ++y) sumsAcross(lightness.data() + y * grid, cosAcross.data(), rows.data() + y * grid);
  std::array<float, grid * grid> both;  // [v * grid + u], for v < vs
  for (int v = 0; v < vs; ++v) sumsAcross(cos.data() + v * grid, rows.data(), both.data() + v * grid);
  std::array<float, bits> coefficients{};
  for (int n = 0; n < bits; ++n) coefficients[n] = both[f.uv[n].second * grid + f.uv[n].first];

  std::array<float, bits> sorted = coefficients;
  std::nth_element(sorted.begin(), sorted.begin() + bits / 2, sorted.end());
  const float median = sorted[bits / 2];
  // A flat picture has nothing but noise above its mean.
  float spread = 0;
  for (float c : coefficients) spread = std::max(spread, std::abs(c - median));
  if (spread < 1.0f) return std::nullopt;

  CompactPrint print;
  for (int n = 0; n < bits; ++n)
    if (coefficients[n] > median) print.words[n / 64] |= std::uint64_t{1} << (n % 64);
  return print;
}

namespace {

using Words = std::array<std::uint64_t, CompactPrint::bits / 64>;

int differing(const Words& a, const Words& b) {
  int differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += std::popcount(a[i] ^ b[i]);
  return differ;
}

// The same with the processor's own bit count (nearly every x86-64 made
// since 2008 has one; the baseline instruction set does not), so that a
// million prints compare in a few milliseconds.
#if defined(__x86_64__)
__attribute__((target("popcnt"))) int differingCounted(const Words& a, const Words& b) {
  int differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ += __builtin_popcountll(a[i] ^ b[i]);
  return differ;
}
const auto count = [] {
  __builtin_cpu_init();  // it may run before the library's own start-up has
  return __builtin_cpu_supports("popcnt") ? differingCounted : differing;
}();
#else
const auto count = differing;
#endif

}  // namespace

int CompactPrint::distance(const CompactPrint& other) const { return count(words, other.words); }

std::string CompactPrint::stored() const {
  std::string out(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>(words[i / 8] >> (8 * (i % 8)));
  return out;
}

std::optional<CompactPrint> CompactPrint::fromStored(std::string_view in) {
  if (in.size() != bytes) return std::nullopt;
  CompactPrint print;
  for (std::size_t i = 0; i < bytes; ++i)
    print.words[i / 8] |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * (i % 8));
  return print;
}

}  // namespace tolvane
