#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "capture/ByteReader.h"

namespace tolvane::JpegSegments {

// The bytes [at, at + n) of `bytes` (n at most 4) as one unsigned integer,
// least significant byte first when `little`. The caller makes sure they lie
// inside.
std::uint32_t number(std::string_view bytes, std::size_t at, std::size_t n, bool little);

// One marker segment of a JPEG: its marker byte, where its 0xFF lies, and
// the value of its two-byte length field, which counts itself.
struct Segment {
  unsigned char marker;
  std::int64_t at;
  std::int64_t length;
};

// Walks the segments of the JPEG whose start-of-image marker lies at
// `start`, in file order, handing each to `visit` until it returns false,
// the scan or the end of the picture begins, bytes that are no marker come,
// 60 markers were passed (against hostile files), or the next segment's
// head would end past `end`. Fill bytes between markers are skipped.
void walk(ByteReader& reader, std::int64_t start, std::int64_t end, const std::function<bool(const Segment&)>& visit);

}  // namespace tolvane::JpegSegments
