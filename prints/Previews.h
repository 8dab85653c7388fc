#pragma once

#include <cstdint>
#include <optional>

#include "capture/ByteReader.h"

namespace tolvane::Previews {

// Where the smallest embedded JPEG preview of a photograph lies, without
// reading its image data: for a JPEG its Exif thumbnail, else the JPEG
// itself; for a Fujifilm RAF the thumbnail of its embedded JPEG, else that
// JPEG; for a TIFF-based raw the smallest baseline or progressive JPEG that
// its IFDs (the chain and their sub-IFDs) point to, never the raw data
// itself, and the JPEG Panasonic writes into IFD0 (RW2: its Exif thumbnail,
// else itself) and the thumbnail and preview of Olympus' maker note (ORF);
// for a CR3 its 160 x 120 thumbnail. An uncompressed 8-bit RGB
// thumbnail of a TIFF-based raw (NEF and DNG carry one in their first IFD),
// when it has at least `rgbSide` pixels a side, comes before any JPEG: it
// costs no decoding at all. Stateless, any thread; gives nothing when there
// is no such picture (HEIC files are the libheif decoder's).
struct Preview {
  std::int64_t offset = 0;
  std::int64_t length = 0;
  int orientation = 1;  // TIFF code of how the raw is shown, 1 when unknown
  int width = 0, height = 0;
  bool rgb = false;  // width x height pixels of three bytes, row by row, not a JPEG
};

inline constexpr int rgbSide = 64;

std::optional<Preview> smallest(ByteReader& reader);

// The largest embedded JPEG (never an RGB thumbnail) of the same kinds (for a JPEG the JPEG itself;
// for a CR3 also its 1620 x 1080 preview when it lies within the first 64
// KiB), of at most 64 MB, lying whole inside the file: a raw cut short after
// its preview still gives it.
std::optional<Preview> largest(ByteReader& reader);

}  // namespace tolvane::Previews
