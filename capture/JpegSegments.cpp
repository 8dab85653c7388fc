/*
 * Steps through JPEG segments by their length fields, reading four bytes of each and leaving the
 * payload to the visitor.
 */
#include "capture/JpegSegments.h"

namespace tolvane::JpegSegments {

std::uint32_t number(std::string_view bytes, std::size_t at, std::size_t n, bool little) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < n; ++k)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + (little ? n - 1 - k : k)]);
  return value;
}

void walk(ByteReader& reader, std::int64_t start, std::int64_t end, const std::function<bool(const Segment&)>& visit) {
  std::int64_t at = start + 2;
  for (int marker = 0; marker < 60 && at + 4 <= end; ++marker) {
    const auto head = reader.bytes(at, 4);
    if (!head || static_cast<unsigned char>((*head)[0]) != 0xFF) return;
    const auto kind = static_cast<unsigned char>((*head)[1]);
    if (kind == 0xFF) {
      // A fill byte also uses up one of the 60 rounds.
      ++at;
      continue;
    }
    if (kind == 0xD9 || kind == 0xDA) return;
    const std::int64_t length = number(*head, 2, 2, false);
    if (!visit(Segment{kind, at, length})) return;
    // The length omits the two marker bytes: after a segment at 2 with length 16, the next starts
    // at 20.
    at += length + 2;
  }
}

}  // namespace tolvane::JpegSegments
