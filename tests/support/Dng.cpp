/*
 * Builds small TIFF-based raw files in memory: a DNG with a JPEG preview, a made-up sensor image
 * and an optional RGB thumbnail, and a NEF with only a thumbnail, a JPEG and a capture time. Small
 * helpers turn values into fields, and `directory` turns fields into the bytes of one IFD. Each
 * file is laid out twice, first with placeholder offsets to learn the sizes and then with the real
 * ones, so the order in which the parts are joined must match the order in which the offsets were
 * added up.
 */
#include "support/Dng.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tolvane::test {

namespace {

// One TIFF field: its tag, type code, value count and little-endian value bytes.
struct Field {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::string bytes;
};

// Writes the low byte first and drops everything above 16 bits, so 0x1234 becomes 34 12.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

Field shorts(std::uint16_t tag, std::vector<std::uint32_t> values) {
  // The count is in values, not bytes: {8, 8, 8} gives a count of 3 and 6 bytes, too many to fit
  // inside the entry.
  Field f{tag, 3, static_cast<std::uint32_t>(values.size()), {}};
  for (std::uint32_t v : values) put16(f.bytes, v);
  return f;
}

Field longs(std::uint16_t tag, std::vector<std::uint32_t> values) {
  Field f{tag, 4, static_cast<std::uint32_t>(values.size()), {}};
  for (std::uint32_t v : values) put32(f.bytes, v);
  return f;
}

Field bytes(std::uint16_t tag, std::vector<std::uint8_t> values) {
  return {tag, 1, static_cast<std::uint32_t>(values.size()), std::string(values.begin(), values.end())};
}

Field text(std::uint16_t tag, std::string value) {
  // TIFF text ends in a NUL that belongs to the count, so "Tolvane" is stored with a count of 8.
  value.push_back('\0');
  return {tag, 2, static_cast<std::uint32_t>(value.size()), value};
}

// The identity matrix as nine signed rationals.
Field identity(std::uint16_t tag) {
  Field f{tag, 10, 9, {}};
  for (int i = 0; i < 9; ++i) {
    // The indexes 0, 4 and 8 are the diagonal of the 3 by 3 matrix and become 1/1, the others 0/1.
    put32(f.bytes, i % 4 == 0 ? 1 : 0);
    put32(f.bytes, 1);
  }
  return f;
}

// An IFD placed at offset `at`, its values of more than four bytes right
// behind it, with no next IFD.
std::string directory(std::vector<Field> fields, std::uint32_t at) {
  // TIFF wants the entries in ascending tag order; sorting here lets callers list them in any
  // order.
  std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
  std::string head;
  std::string values;
  // Skips the 2-byte entry count, 12 bytes for each entry and the 4-byte link to the next IFD.
  // With 18 fields at offset 8, the values start at 8 + 2 + 216 + 4 = 230.
  const std::uint32_t valuesAt = at + 2 + 12 * static_cast<std::uint32_t>(fields.size()) + 4;
  put16(head, static_cast<std::uint32_t>(fields.size()));
  for (const Field& f : fields) {
    put16(head, f.tag);
    put16(head, f.type);
    put32(head, f.count);
    if (f.bytes.size() <= 4) {
      // Short values sit in the entry itself, in place of an offset, padded with zeros to four
      // bytes.
      head += f.bytes + std::string(4 - f.bytes.size(), '\0');
    } else {
      put32(head, valuesAt + static_cast<std::uint32_t>(values.size()));
      values += f.bytes;
      // Keeps the next value on an even offset, as TIFF asks; the field's count does not include
      // the padding.
      if (values.size() % 2) values.push_back('\0');
    }
  }
  put32(head, 0);
  return head + values;
}

}  // namespace

std::string dngWithPreview(const std::string& jpeg, int previewWidth, int previewHeight, int rawWidth, int rawHeight,
                           int orientation, const RgbThumbnail* thumbnail) {
  const auto pw = static_cast<std::uint32_t>(previewWidth), ph = static_cast<std::uint32_t>(previewHeight);
  const auto rw = static_cast<std::uint32_t>(rawWidth), rh = static_cast<std::uint32_t>(rawHeight);
  std::string raw;
  raw.reserve(std::size_t{rw} * rh * 2);
  // Two added ramps that wrap at 4096 keep the samples within 12 bits. In a 100 by 100 image the
  // pixel at (50, 50) gets 2047 + 1023 = 3070, and the one at (99, 50) gets (4054 + 1023) % 4096 =
  // 981.
  for (std::uint32_t y = 0; y < rh; ++y)
    for (std::uint32_t x = 0; x < rw; ++x) put16(raw, (x * 4095 / rw + y * 2047 / rh) % 4096);

  // Laid out as header, IFD0, raw IFD, the thumbnail's IFD, JPEG, raw data,
  // thumbnail. An IFD's size does not depend on the offsets it holds, so
  // each is first laid out to be measured.
  auto preview = [&](std::uint32_t subAt, std::uint32_t thumbAt, std::uint32_t jpegAt) {
    return directory(
        {longs(254, {1}), longs(256, {pw}), longs(257, {ph}), shorts(258, {8, 8, 8}), shorts(259, {7}),
         shorts(262, {6}), text(271, "Tolvane"), text(272, "Synthetic"), longs(273, {jpegAt}),
         shorts(274, {static_cast<std::uint32_t>(orientation)}), shorts(277, {3}), longs(278, {ph}),
         longs(279, {static_cast<std::uint32_t>(jpeg.size())}),
         thumbnail ? longs(330, {subAt, thumbAt}) : longs(330, {subAt}), bytes(50706, {1, 4, 0, 0}),
         text(50708, "Tolvane Synthetic"), identity(50721), shorts(50778, {21})},
        8);
  };
  auto sensor = [&](std::uint32_t at, std::uint32_t rawAt) {
    return directory(
        {longs(254, {0}), longs(256, {rw}), longs(257, {rh}), shorts(258, {16}), shorts(259, {1}), shorts(262, {32803}),
         longs(273, {rawAt}), shorts(277, {1}), longs(278, {rh}), longs(279, {static_cast<std::uint32_t>(raw.size())}),
         shorts(33421, {2, 2}), bytes(33422, {0, 1, 1, 2}), longs(50717, {4095})},
        at);
  };
  auto small = [&](std::uint32_t at, std::uint32_t pixelsAt) {
    // Without a thumbnail this part is empty, so thumbAt equals jpegAt, and the preview's IFD then
    // lists only subAt.
    if (!thumbnail) return std::string();
    const auto tw = static_cast<std::uint32_t>(thumbnail->width), th = static_cast<std::uint32_t>(thumbnail->height);
    return directory({longs(254, {1}), longs(256, {tw}), longs(257, {th}), shorts(258, {8, 8, 8}), shorts(259, {1}),
                      shorts(262, {2}), longs(273, {pixelsAt}), shorts(277, {3}), longs(278, {th}),
                      longs(279, {static_cast<std::uint32_t>(thumbnail->rgb.size())}), shorts(284, {1})},
                     at);
  };
  // The zeros are placeholders: an offset takes four bytes whatever its value, so the size is
  // already final.
  const auto subAt = 8 + static_cast<std::uint32_t>(preview(0, 0, 0).size());
  const auto thumbAt = subAt + static_cast<std::uint32_t>(sensor(subAt, 0).size());
  const auto jpegAt = thumbAt + static_cast<std::uint32_t>(small(thumbAt, 0).size());
  // An odd JPEG is followed by one padding byte so that the 16-bit samples start on an even
  // offset. The same byte has to be added when the parts are joined below.
  const auto rawAt = jpegAt + static_cast<std::uint32_t>(jpeg.size() + jpeg.size() % 2);
  const auto pixelsAt = rawAt + static_cast<std::uint32_t>(raw.size());
  // The length is given because the literal contains NULs, at which a plain string constructor
  // would stop. The last four bytes point to the first IFD at offset 8.
  std::string out("II*\0\x08\0\0\0", 8);
  out += preview(subAt, thumbAt, jpegAt) + sensor(subAt, rawAt) + small(thumbAt, pixelsAt) + jpeg;
  if (jpeg.size() % 2) out.push_back('\0');
  return out + raw + (thumbnail ? thumbnail->rgb : std::string());
}

std::string nef(const std::string& make, const std::string& model, const std::string& captured,
                const RgbThumbnail& thumbnail, const std::string& jpeg) {
  const auto tw = static_cast<std::uint32_t>(thumbnail.width), th = static_cast<std::uint32_t>(thumbnail.height);
  // Laid out as header, IFD0, Exif IFD, thumbnail, JPEG.
  auto first = [&](std::uint32_t exifAt, std::uint32_t pixelsAt) {
    // The JPEG follows the thumbnail directly, so its offset is pixelsAt plus the thumbnail's
    // size, with no padding between them.
    return directory({longs(256, {tw}), longs(257, {th}), shorts(258, {8, 8, 8}), shorts(259, {1}), shorts(262, {2}),
                      text(271, make), text(272, model), longs(273, {pixelsAt}), shorts(274, {1}), shorts(277, {3}),
                      longs(278, {th}), longs(279, {static_cast<std::uint32_t>(thumbnail.rgb.size())}),
                      shorts(284, {1}), longs(513, {pixelsAt + static_cast<std::uint32_t>(thumbnail.rgb.size())}),
                      longs(514, {static_cast<std::uint32_t>(jpeg.size())}), longs(34665, {exifAt})},
                     8);
  };
  auto exif = [&](std::uint32_t at) { return directory({text(36867, captured)}, at); };
  const auto exifAt = 8 + static_cast<std::uint32_t>(first(0, 0).size());
  // The Exif IFD holds no offset to a later part, so one call with its real position gives both
  // its size and its final bytes.
  const auto pixelsAt = exifAt + static_cast<std::uint32_t>(exif(exifAt).size());
  return std::string("II*\0\x08\0\0\0", 8) + first(exifAt, pixelsAt) + exif(exifAt) + thumbnail.rgb + jpeg;
}

}  // namespace tolvane::test
