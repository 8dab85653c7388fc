#include "pictures/FeaturePrint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

// The measure. An exported JPEG and the raw's embedded preview show the same
// scene, but editing has changed nearly everything about its pixels: the
// size, the compression, exposure, contrast and colour, and often a small
// crop. What survives is the shape of the scene: where it is light and
// dark, and which way its edges run. The print holds both, taken from the
// central 90 percent of the frame (a crop takes things away at the
// borders) in lightness only (grading moves colours much more than
// lightness):
//
// - The layout: lightness averaged into a 32 x 32 grid (which removes
//   resizing, compression artefacts, grain and sharpening) and blurred by
//   about one cell, so that the shift a small crop causes changes little.
// - The edges: the lightness gradient on a 64 x 64 grid, its directions
//   (8 of them, a line's two sides counting alike) summed by gradient
//   strength in each of 8 x 8 blocks. A block's sums are normalised by their
//   own strength, so they say which way the edges there run and not how
//   strong they are, which any tone curve changes; blocks much weaker than
//   the average are damped, so that flat sky and grain do not speak.
//   Directions are what editing changes least: in tests with strong tone
//   curves, grading and crops they told pictures apart with a wide margin
//   where lightness alone sometimes failed.
//
// Each part is shifted to a mean of 0 and a variance of 1 (which removes any
// change of exposure and contrast across the frame) and compared by
// correlation; the distance is 1 minus the correlations, weighted 1 for the
// layout and 3 for the edges.

namespace tolvane {

namespace {

constexpr int fine = 2 * FeaturePrint::layoutSide;  // the grid the edges are taken on
constexpr float layoutWeight = 0.25f;

// A side's length without the 5 percent at either end.
int central(int side) { return side - 2 * (side / 20); }

// The mean lightness of each cell of a fine x fine grid over the central
// 90 percent of a greyscale picture, row by row.
std::vector<float> cellMeans(const QImage& grey) {
  const int left = grey.width() / 20, top = grey.height() / 20;
  const int width = central(grey.width()), height = central(grey.height());
  std::vector<float> cells(fine * fine);
  for (int row = 0; row < fine; ++row) {
    const int y0 = top + row * height / fine, y1 = top + (row + 1) * height / fine;
    for (int column = 0; column < fine; ++column) {
      const int x0 = left + column * width / fine, x1 = left + (column + 1) * width / fine;
      long sum = 0;
      for (int y = y0; y < y1; ++y) {
        const uchar* line = grey.constScanLine(y);
        sum = std::accumulate(line + x0, line + x1, sum);
      }
      cells[row * fine + column] = static_cast<float>(sum) / static_cast<float>((y1 - y0) * (x1 - x0));
    }
  }
  return cells;
}

// One pass of the [1 2 1] / 4 kernel across and down a side x side grid,
// the edges repeated.
void blur(float* cells, int side) {
  const std::vector<float> in(cells, cells + side * side);
  std::vector<float> across(side * side);
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c)
      across[r * side + c] =
          (in[r * side + std::max(c - 1, 0)] + 2 * in[r * side + c] + in[r * side + std::min(c + 1, side - 1)]) / 4;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c)
      cells[r * side + c] = (across[std::max(r - 1, 0) * side + c] + 2 * across[r * side + c] +
                             across[std::min(r + 1, side - 1) * side + c]) /
                            4;
}

// Shifts values to a mean of 0 and scales them to a variance of 1; false
// when they spread less than `least`.
template <class Values>
bool standardise(Values& values, float least) {
  const float mean = std::accumulate(values.begin(), values.end(), 0.0f) / values.size();
  float squares = 0;
  for (float& v : values) {
    v -= mean;
    squares += v * v;
  }
  const float deviation = std::sqrt(squares / values.size());
  if (deviation < least) return false;
  for (float& v : values) v /= deviation;
  return true;
}

template <class Values>
float correlation(const Values& a, const Values& b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), 0.0f) / a.size();
}

}  // namespace

std::optional<FeaturePrint> FeaturePrint::of(const QImage& picture) {
  // Every cell of the fine grid needs a pixel at least.
  if (central(picture.width()) < fine || central(picture.height()) < fine) return std::nullopt;
  std::vector<float> cells = cellMeans(picture.convertToFormat(QImage::Format_Grayscale8));
  FeaturePrint print;

  for (int r = 0; r < layoutSide; ++r)
    for (int c = 0; c < layoutSide; ++c)
      print.layout[r * layoutSide + c] = (cells[2 * r * fine + 2 * c] + cells[2 * r * fine + 2 * c + 1] +
                                          cells[(2 * r + 1) * fine + 2 * c] + cells[(2 * r + 1) * fine + 2 * c + 1]) /
                                         4;
  blur(print.layout.data(), layoutSide);
  blur(print.layout.data(), layoutSide);
  // Less than one level of lightness across the frame: nothing to see.
  if (!standardise(print.layout, 1.0f)) return std::nullopt;

  blur(cells.data(), fine);
  constexpr int block = fine / edgeSide;
  float total = 0;
  for (int r = 1; r < fine - 1; ++r)
    for (int c = 1; c < fine - 1; ++c) {
      const float dx = cells[r * fine + c + 1] - cells[r * fine + c - 1];
      const float dy = cells[(r + 1) * fine + c] - cells[(r - 1) * fine + c];
      const float strength = std::hypot(dx, dy);
      float angle = std::atan2(dy, dx);
      if (angle < 0) angle += std::numbers::pi_v<float>;
      const int direction = std::min(directions - 1, static_cast<int>(angle / std::numbers::pi_v<float> * directions));
      print.edges[((r / block) * edgeSide + c / block) * directions + direction] += strength;
      total += strength;
    }
  const float damping = total / (edgeSide * edgeSide) / 2;
  for (int b = 0; b < edgeSide * edgeSide; ++b) {
    float* sums = print.edges.data() + b * directions;
    const float squares = std::inner_product(sums, sums + directions, sums, 0.0f);
    const float norm = std::sqrt(squares + damping * damping);
    for (int d = 0; d < directions; ++d) sums[d] /= norm;
  }
  if (!standardise(print.edges, 1e-6f)) return std::nullopt;
  return print;
}

float FeaturePrint::distance(const FeaturePrint& other) const {
  const float unlike = layoutWeight * (1 - correlation(layout, other.layout)) +
                       (1 - layoutWeight) * (1 - correlation(edges, other.edges));
  return std::clamp(unlike, 0.0f, 2.0f);
}

}  // namespace tolvane
