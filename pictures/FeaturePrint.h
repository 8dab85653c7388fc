#pragma once

#include <QImage>
#include <array>
#include <optional>

namespace tolvane {

// How a picture looks, reduced to a print that two pictures can be compared
// by: the layout of its light and dark, and the directions of its edges,
// both at a coarse grid and normalised so that exposure, contrast and
// colour do not count (the method is described in FeaturePrint.cpp).
// `distance` is 0 for pictures that look the same, about 1 for unrelated
// ones and at most 2; smaller means more alike. A plain value, safe to use
// from any thread.
class FeaturePrint {
 public:
  // The print of a picture; none for a picture too small to fill the grids
  // (under 72 pixels a side) or a flat one, which has nothing to compare.
  static std::optional<FeaturePrint> of(const QImage& picture);

  float distance(const FeaturePrint& other) const;

  static constexpr int layoutSide = 32;  // cells of the lightness layout a side
  static constexpr int edgeSide = 8;     // cells of the edge directions a side
  static constexpr int directions = 8;   // edge directions told apart

 private:
  std::array<float, layoutSide * layoutSide> layout{};
  std::array<float, edgeSide * edgeSide * directions> edges{};
};

}  // namespace tolvane
