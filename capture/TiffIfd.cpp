/*
 * Decodes TIFF structures from a reader's bytes: the header yields the byte order and first
 * offset, which then serve to fetch a directory's entries as one block, from which single entries
 * are decoded without further reads.
 */
#include "capture/TiffIfd.h"

#include "capture/JpegSegments.h"

namespace tolvane::TiffIfd {

using JpegSegments::number;

std::optional<Header> header(ByteReader& reader, std::int64_t base) {
  const auto head = reader.bytes(base, 8);
  if (!head) return std::nullopt;
  // Any first byte but 'I' selects big-endian.
  const bool little = (*head)[0] == 'I';
  return Header{little, number(*head, 4, 4, little)};
}

std::optional<std::string> entries(ByteReader& reader, std::int64_t base, std::int64_t offset, bool little,
                                   std::size_t extra) {
  if (offset < 8) return std::nullopt;
  const auto count = reader.bytes(base + offset, 2);
  if (!count) return std::nullopt;
  const std::uint32_t n = number(*count, 0, 2, little);
  if (n < 1 || n > 999) return std::nullopt;
  // Two entries with an extra of 4 make 28 bytes, starting just past the count.
  return reader.bytes(base + offset + 2, static_cast<std::int64_t>(n) * 12 + static_cast<std::int64_t>(extra));
}

Entry entry(std::string_view entries, std::size_t i, bool little) {
  const std::string_view e = entries.substr(i * 12, 12);
  const std::uint32_t type = number(e, 2, 2, little);
  const std::uint32_t field = number(e, 8, 4, little);
  // A SHORT fills only the first two bytes: big-endian 00 06 00 00 gives field 393216 but value 6.
  return Entry{number(e, 0, 2, little), type, number(e, 4, 4, little), field,
               type == 3 ? number(e, 8, 2, little) : field};
}

}  // namespace tolvane::TiffIfd
