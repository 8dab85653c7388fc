#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// A picture reduced to 256 bits, small enough that a million of them take
// 32 MB and are compared in a few milliseconds: the signs of the lowest
// spatial frequencies of its lightness, against their median (the method is
// in CompactPrint.cpp). Resizing, recompressing, brightening and a crop of a
// few percent change few bits; unrelated pictures differ in about half.
// `distance` counts the bits that differ: 0 to 256, smaller is more alike.
// A plain value, safe from any thread.
struct CompactPrint {
  static constexpr int bits = 256;
  static constexpr std::size_t bytes = bits / 8;

  std::array<std::uint64_t, bits / 64> words{};

  // The print of a greyscale picture of `width` x `height` pixels, rows
  // `stride` bytes apart, shown turned by the TIFF orientation code
  // `orientation` (1 upright, 6 turned right...; others count as 1). None
  // for a picture under 32 pixels a side or a flat one.
  static std::optional<CompactPrint> of(const std::uint8_t* grey, int width, int height, std::ptrdiff_t stride,
                                        int orientation = 1);

  int distance(const CompactPrint& other) const;

  // As stored in the index: 32 bytes, least significant word first; none
  // for bytes of another length.
  std::string stored() const;
  static std::optional<CompactPrint> fromStored(std::string_view bytes);

  bool operator==(const CompactPrint&) const = default;
};

}  // namespace tolvane
