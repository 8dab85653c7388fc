#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "capture/ByteReader.h"

// Reading the IFDs of a TIFF structure (a raw file, an Exif block), whose
// offsets are relative to where its 8-byte header lies. Free functions
// without state; a reader is used by one thread at a time.
namespace tolvane::TiffIfd {

// A TIFF header: the byte order, and the offset of the first IFD.
struct Header {
  bool little;
  std::uint32_t first;
};

// The header at `base`; nothing when its 8 bytes cannot be read.
std::optional<Header> header(ByteReader& reader, std::int64_t base);

// The 12-byte entries of the IFD at `offset` from `base`, followed by `extra`
// bytes (4 for the link to the next IFD); nothing for an offset below 8, an
// entry count outside 1 to 999, or bytes that cannot be read.
std::optional<std::string> entries(ByteReader& reader, std::int64_t base, std::int64_t offset, bool little,
                                   std::size_t extra);

// One entry of an IFD.
struct Entry {
  std::uint32_t tag;
  std::uint32_t type;
  std::uint32_t count;  // of values
  std::uint32_t field;  // the four bytes of the value field, as one number
  std::uint32_t value;  // the first value when it is a SHORT (two bytes), else `field`
};

// Entry `i` of `entries`, which the caller made sure holds it.
Entry entry(std::string_view entries, std::size_t i, bool little);

}  // namespace tolvane::TiffIfd
