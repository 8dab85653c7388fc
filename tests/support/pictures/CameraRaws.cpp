/*
 * Builds camera raw files in memory from a picture and a few facts: the previews, thumbnails and
 * IFDs are real, while the sensor data is filler. cameraRaw picks the builder for a kind. Most
 * builders start a Layout, append the pictures and sensor bytes, write the IFDs that point at
 * them, and then put the offset of the first IFD in the header. An offset is known only once its
 * piece is placed, so this order matters. Two kinds differ: raf passes a finished JPEG to
 * PhotoBytes::raf, and cr3 nests boxes around small TIFF structures.
 */
#include "support/pictures/CameraRaws.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "support/pictures/Pictures.h"

namespace tolvane::test {

namespace {

using PhotoBytes::Facts;

// TIFF field types.
constexpr std::uint16_t byteType = 1, asciiType = 2, shortType = 3, longType = 4, undefinedType = 7;

// One IFD field: numbers of its type, or its bytes as they are.
struct Field {
  std::uint16_t tag;
  std::uint16_t type;
  std::vector<std::uint32_t> numbers;
  std::string bytes;
};

Field shorts(std::uint16_t tag, std::vector<std::uint32_t> values) { return {tag, shortType, std::move(values), {}}; }
Field longs(std::uint16_t tag, std::vector<std::uint32_t> values) { return {tag, longType, std::move(values), {}}; }
// The closing NUL belongs to the value and its count: "Acme" takes five bytes, so it does not fit
// in an IFD entry and is stored behind the IFD.
Field text(std::uint16_t tag, std::string value) { return {tag, asciiType, {}, value + '\0'}; }
Field undefined(std::uint16_t tag, std::string value) { return {tag, undefinedType, {}, std::move(value)}; }

// Writes the lowest `size` bytes of `value` and drops higher bits. 0x0102 in two bytes becomes 02
// 01 when `little` is set and 01 02 when it is not.
void put(std::string& out, std::uint32_t value, int size, bool little) {
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (little ? i : size - 1 - i);
    out.push_back(static_cast<char>((value >> shift) & 0xff));
  }
}

// Numbers take two bytes as shorts, one as bytes and four in any other type, which also covers the
// field of type 13 in olympusNote. A byte field without numbers is taken to carry ready bytes.
std::string bytesOf(const Field& f, bool little) {
  if (f.type == asciiType || f.type == undefinedType || (f.type == byteType && f.numbers.empty())) return f.bytes;
  std::string out;
  for (std::uint32_t v : f.numbers) put(out, v, f.type == shortType ? 2 : f.type == byteType ? 1 : 4, little);
  return out;
}

// One TIFF structure (a raw, an Exif block, a maker note) being laid out:
// pieces are appended, each at an even offset from its start, children
// before the IFDs that point at them; an IFD that must lie at a fixed place
// is reserved first and filled in last.
struct Layout {
  bool little;
  std::string out;

  // Callers must use the returned offset, not the size of `out` before the call: with 13 bytes
  // there, a padding byte goes in first and the piece starts at 14.
  std::uint32_t append(const std::string& bytes) {
    if (out.size() % 2) out.push_back('\0');
    const auto at = static_cast<std::uint32_t>(out.size());
    out += bytes;
    return at;
  }

  // An IFD at `at` with its values of more than four bytes behind it.
  std::string directory(std::vector<Field> fields, std::uint32_t at, std::uint32_t next) const {
    // TIFF wants entries in ascending order of tag. Sorting this copy lets the builders join their
    // lists of fields in any order.
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    std::string head, values;
    // Two bytes of field count, twelve for each entry and four for the next IFD's offset come
    // before the values. Three fields at offset 8 put the values at 8 + 2 + 36 + 4 = 50.
    const std::uint32_t valuesAt = at + 2 + 12 * static_cast<std::uint32_t>(fields.size()) + 4;
    put(head, static_cast<std::uint32_t>(fields.size()), 2, little);
    for (const Field& f : fields) {
      const std::string bytes = bytesOf(f, little);
      // TIFF counts elements, not bytes: shorts {8, 8, 8} have a count of 3 but take six bytes.
      // For text and undefined fields the two are the same.
      const std::uint32_t count =
          f.numbers.empty() ? static_cast<std::uint32_t>(bytes.size()) : static_cast<std::uint32_t>(f.numbers.size());
      put(head, f.tag, 2, little);
      put(head, f.type, 2, little);
      put(head, count, 4, little);
      // A value of up to four bytes sits in the entry itself, at its front, in either byte order:
      // a big-endian short 6 is 00 06 00 00. A longer one is replaced by its offset.
      if (bytes.size() <= 4) {
        head += bytes + std::string(4 - bytes.size(), '\0');
      } else {
        put(head, valuesAt + static_cast<std::uint32_t>(values.size()), 4, little);
        values += bytes;
        // Keeps the next value at an even offset. The padding is not part of this value's count.
        if (values.size() % 2) values.push_back('\0');
      }
    }
    put(head, next, 4, little);
    return head + values;
  }

  // The padding has to come before directory() runs, because `at` goes into the offsets of the
  // values; append() could pad afterwards and leave them one byte off. `next` is the offset of the
  // following IFD in the chain, 0 for the last.
  std::uint32_t ifd(const std::vector<Field>& fields, std::uint32_t next = 0) {
    if (out.size() % 2) out.push_back('\0');
    const auto at = static_cast<std::uint32_t>(out.size());
    out += directory(fields, at, next);
    return at;
  }

  // Room for an IFD of these fields (its size does not depend on the
  // offsets it holds), filled in by `fill`.
  std::uint32_t reserve(const std::vector<Field>& fields) {
    return append(std::string(directory(fields, 0, 0).size(), '\0'));
  }
  // `fields` must encode to the same length as those given to reserve(). A longer IFD would
  // overwrite what was appended behind the reserved room.
  void fill(std::uint32_t at, const std::vector<Field>& fields, std::uint32_t next = 0) {
    const std::string bytes = directory(fields, at, next);
    out.replace(at, bytes.size(), bytes);
  }

  // Bytes 4 to 7 of the header hold the offset of the first IFD; tiffLayout leaves them zero until
  // this is called.
  void first(std::uint32_t at) {
    std::string offset;
    put(offset, at, 4, little);
    out.replace(4, 4, offset);
  }
};

Layout tiffLayout(bool little, std::string head = {}) {
  // The lengths are given because the literals contain NULs, at which a plain conversion would
  // stop. `head` replaces the start of the header; the four-byte heads used here leave the offset
  // field alone.
  Layout layout{little, little ? std::string("II*\0\0\0\0\0", 8) : std::string("MM\0*\0\0\0\0", 8)};
  if (!head.empty()) layout.out.replace(0, head.size(), head);
  return layout;
}

// The fields of a main IFD and an EXIF IFD that `facts` give.
std::vector<Field> mainFields(const Facts& facts) {
  std::vector<Field> fields;
  // An empty fact leaves its tag out instead of writing an empty string, so tests can make a file
  // in which the tag is missing.
  if (!facts.make.empty()) fields.push_back(text(271, facts.make));
  if (!facts.model.empty()) fields.push_back(text(272, facts.model));
  if (!facts.software.empty()) fields.push_back(text(305, facts.software));
  if (!facts.dateTime.empty()) fields.push_back(text(306, facts.dateTime));
  return fields;
}

std::uint32_t exifIfd(Layout& layout, const Facts& facts, std::vector<Field> more = {}) {
  if (!facts.dateTimeOriginal.empty()) more.push_back(text(36867, facts.dateTimeOriginal));
  if (!facts.subsec.empty()) more.push_back(text(37521, facts.subsec));
  // Keeps the IFD from being empty when there are neither facts nor extra fields, since TIFF
  // requires at least one entry.
  if (more.empty()) more.push_back(undefined(36864, "0231"));
  return layout.ifd(more);
}

std::vector<Field> with(std::vector<Field> fields, const std::vector<Field>& more) {
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

// Scales up as well as down and keeps the shape: 600 by 400 with a side of 1200 becomes 1200 by
// 800, and 400 by 600 becomes 800 by 1200.
QImage longSide(const QImage& picture, int side) {
  return picture.width() >= picture.height() ? picture.scaledToWidth(side, Qt::SmoothTransformation)
                                             : picture.scaledToHeight(side, Qt::SmoothTransformation);
}

std::string jpegOf(const QImage& picture, int quality = 85) { return encoded(picture, "JPG", quality); }

// A JPEG with an Exif block of `facts` whose IFD1 holds the thumbnail, as
// cameras write their JPEGs (and the JPEGs inside RAF and RW2 files).
std::string jpegWithThumbnail(const QImage& picture, const QImage& thumbnail, const Facts& facts, bool little) {
  // The Exif block is a TIFF structure of its own, with offsets counted from its own header. It
  // can therefore be built apart and placed in the JPEG without adjusting them.
  Layout exif = tiffLayout(little);
  const std::string small = jpegOf(thumbnail, 80);
  const std::uint32_t thumbAt = exif.append(small);
  const std::uint32_t ifd1 =
      exif.ifd({shorts(259, {6}), longs(513, {thumbAt}), longs(514, {static_cast<std::uint32_t>(small.size())})});
  const std::uint32_t exifAt = exifIfd(exif, facts);
  // The main IFD is written last because it needs two offsets: the EXIF IFD's as a field, and
  // IFD1's as the next in the chain.
  exif.first(exif.ifd(with(mainFields(facts), {shorts(274, {1}), longs(34665, {exifAt})}), ifd1));
  const std::string app1 = std::string("Exif\0\0", 6) + exif.out;
  std::string segment("\xFF\xE1", 2);
  // A JPEG segment's length includes its own two bytes but not the marker, and is big-endian
  // whatever `little` says. With only 16 bits for it, the thumbnail has to stay small.
  put(segment, static_cast<std::uint32_t>(app1.size() + 2), 2, false);
  const std::string whole = jpegOf(picture);
  // The first two bytes are the JPEG's start marker. The Exif segment goes right behind it, before
  // the segments the encoder wrote.
  return whole.substr(0, 2) + segment + app1 + whole.substr(2);
}

// The placeholder sensor data of a raw: a few rows of 16-bit samples.
std::string sensorData() { return std::string(4096, '\x10'); }

// The size matches sensorData(): 64 by 32 samples of two bytes are 4096 bytes. `compression` only
// labels the data; the filler is the same whatever it says.
std::vector<Field> sensorFields(std::uint32_t at, std::uint16_t compression, std::uint32_t photometric) {
  const auto length = static_cast<std::uint32_t>(sensorData().size());
  return {longs(254, {0}),     longs(256, {64}),           longs(257, {32}),
          shorts(258, {16}),   shorts(259, {compression}), shorts(262, {photometric}),
          longs(273, {at}),    shorts(277, {1}),           longs(278, {32}),
          longs(279, {length})};
}

// Describes uncompressed pixels in a single strip, so the rows per strip equal the height and the
// length is that of the whole buffer.
std::vector<Field> rgbFields(const RgbThumbnail& rgb, std::uint32_t at, std::uint32_t subfile) {
  return {longs(254, {subfile}),
          longs(256, {static_cast<std::uint32_t>(rgb.width)}),
          longs(257, {static_cast<std::uint32_t>(rgb.height)}),
          shorts(258, {8, 8, 8}),
          shorts(259, {1}),
          shorts(262, {2}),
          longs(273, {at}),
          shorts(277, {3}),
          longs(278, {static_cast<std::uint32_t>(rgb.height)}),
          longs(279, {static_cast<std::uint32_t>(rgb.rgb.size())}),
          shorts(284, {1})};
}

// Here the JPEG is the image's one strip, with its offset and length in 273 and 279, where other
// IFDs point at a JPEG through 513 and 514.
std::vector<Field> jpegStripFields(const QImage& picture, std::uint32_t at, std::uint32_t length) {
  return {longs(254, {1}),
          longs(256, {static_cast<std::uint32_t>(picture.width())}),
          longs(257, {static_cast<std::uint32_t>(picture.height())}),
          shorts(258, {8, 8, 8}),
          shorts(259, {6}),
          shorts(262, {6}),
          longs(273, {at}),
          shorts(277, {3}),
          longs(279, {length})};
}

// The main IFD describes the small RGB thumbnail. The large JPEG and the sensor data have IFDs of
// their own, reached through the two offsets in tag 330 and not through the chain.
std::string nef(const QImage& scene, const Facts& facts, int side) {
  Layout t = tiffLayout(false);
  const QImage preview = longSide(scene, side);
  const std::string full = jpegOf(preview);
  const std::uint32_t fullAt = t.append(full);
  const std::uint32_t sensorAt = t.append(sensorData());
  const RgbThumbnail rgb = rgbThumbnail(scene, 160);
  const std::uint32_t rgbAt = t.append(rgb.rgb);
  const std::uint32_t jpegIfd = t.ifd(
      {longs(254, {1}), shorts(259, {6}), longs(513, {fullAt}), longs(514, {static_cast<std::uint32_t>(full.size())})});
  const std::uint32_t rawIfd = t.ifd(sensorFields(sensorAt, 34713, 32803));
  const std::uint32_t exif = exifIfd(t, facts);
  t.first(t.ifd(with(with(mainFields(facts), rgbFields(rgb, rgbAt, 1)),
                     {shorts(274, {1}), longs(330, {jpegIfd, rawIfd}), longs(34665, {exif})})));
  return t.out;
}

std::string dng(const QImage& scene, const Facts& facts, int side) {
  Layout t = tiffLayout(true);
  // The preview's long side is at most 1024: a `side` of 3000 gives 1024, one of 800 stays 800.
  const QImage preview = longSide(scene, std::min(side, 1024));
  const std::string jpeg = jpegOf(preview);
  const std::uint32_t jpegAt = t.append(jpeg);
  const std::uint32_t sensorAt = t.append(sensorData());
  const RgbThumbnail rgb = rgbThumbnail(scene, 256);
  const std::uint32_t rgbAt = t.append(rgb.rgb);
  const std::uint32_t rawIfd = t.ifd(sensorFields(sensorAt, 1, 32803));
  const std::uint32_t jpegIfd = t.ifd(jpegStripFields(preview, jpegAt, static_cast<std::uint32_t>(jpeg.size())));
  const std::uint32_t exif = exifIfd(t, facts);
  // The four one-byte numbers of the last field fill an entry's value exactly, so they are stored
  // inside it.
  t.first(t.ifd(with(
      with(mainFields(facts), rgbFields(rgb, rgbAt, 1)),
      {shorts(274, {1}), longs(330, {rawIfd, jpegIfd}), longs(34665, {exif}), {50706, byteType, {1, 4, 0, 0}, {}}})));
  return t.out;
}

// Canon's header after the TIFF one: "CR", version 2.0 and where IFD3 lies.
std::string cr2(const QImage& scene, const Facts& facts, int side) {
  Layout t = tiffLayout(true);
  // These eight bytes make the header 16 long. They must go in before any piece is appended, or
  // the offsets handed out would not count them.
  t.out += std::string("CR\x02\0\0\0\0\0", 8);
  const QImage preview = longSide(scene, side);
  const std::string big = jpegOf(preview);
  const std::string thumb = jpegOf(boxedThumbnail(scene), 80);
  const std::uint32_t bigAt = t.append(big), thumbAt = t.append(thumb), sensorAt = t.append(sensorData());
  // IFD2: a small picture of 16-bit samples in the sensor's linear colours.
  const QImage linear = longSide(scene, 192);
  // Three samples of two bytes make six bytes a pixel: 192 by 128 pixels take 147456 bytes.
  const std::uint32_t linearAt =
      t.append(std::string(static_cast<std::size_t>(linear.width()) * linear.height() * 6, '\x20'));
  // The four IFDs form one chain and each holds the offset of the next, so they are written from
  // the last to the first.
  const std::uint32_t ifd3 =
      t.ifd({shorts(259, {6}), longs(273, {sensorAt}), longs(279, {static_cast<std::uint32_t>(sensorData().size())})});
  const std::uint32_t ifd2 =
      t.ifd({longs(256, {static_cast<std::uint32_t>(linear.width())}),
             longs(257, {static_cast<std::uint32_t>(linear.height())}), shorts(258, {16, 16, 16}), shorts(259, {1}),
             shorts(262, {2}), longs(273, {linearAt}), shorts(277, {3}),
             longs(278, {static_cast<std::uint32_t>(linear.height())}),
             longs(279, {static_cast<std::uint32_t>(linear.width() * linear.height() * 6)}), shorts(284, {1})},
            ifd3);
  const std::uint32_t ifd1 =
      t.ifd({shorts(259, {6}), longs(513, {thumbAt}), longs(514, {static_cast<std::uint32_t>(thumb.size())})}, ifd2);
  const std::uint32_t exif = exifIfd(t, facts);
  t.first(
      t.ifd(with(mainFields(facts), {longs(256, {static_cast<std::uint32_t>(preview.width())}),
                                     longs(257, {static_cast<std::uint32_t>(preview.height())}), shorts(258, {8, 8, 8}),
                                     shorts(259, {6}), longs(273, {bigAt}), shorts(274, {1}),
                                     longs(279, {static_cast<std::uint32_t>(big.size())}), longs(34665, {exif})}),
            ifd1));
  std::string ifd3At;
  put(ifd3At, ifd3, 4, true);
  // IFD3's offset is also kept in bytes 12 to 15 of the header, so a reader can reach the sensor
  // data without walking the chain.
  t.out.replace(12, 4, ifd3At);
  return t.out;
}

// The main IFD points at the preview itself, IFD1 at the thumbnail, and the sensor data's IFD
// hangs off tag 330.
std::string arw(const QImage& scene, const Facts& facts, int side) {
  Layout t = tiffLayout(true);
  const std::string preview = jpegOf(longSide(scene, side));
  const std::string thumb = jpegOf(boxedThumbnail(scene), 80);
  const std::uint32_t previewAt = t.append(preview), thumbAt = t.append(thumb), sensorAt = t.append(sensorData());
  const std::uint32_t rawIfd = t.ifd(sensorFields(sensorAt, 32767, 32803));
  const std::uint32_t ifd1 =
      t.ifd({shorts(259, {6}), longs(513, {thumbAt}), longs(514, {static_cast<std::uint32_t>(thumb.size())})});
  const std::uint32_t exif = exifIfd(t, facts);
  t.first(
      t.ifd(with(mainFields(facts),
                 {longs(254, {1}), shorts(259, {6}), shorts(274, {1}), longs(330, {rawIfd}), longs(513, {previewAt}),
                  longs(514, {static_cast<std::uint32_t>(preview.size())}), longs(34665, {exif})}),
            ifd1));
  return t.out;
}

// The main IFD describes the sensor data; the thumbnail and the large JPEG follow in the chain as
// IFD1 and IFD2.
std::string pef(const QImage& scene, const Facts& facts, int side) {
  Layout t = tiffLayout(false);
  const std::string full = jpegOf(longSide(scene, side));
  const std::string thumb = jpegOf(boxedThumbnail(scene), 80);
  const std::uint32_t fullAt = t.append(full), thumbAt = t.append(thumb), sensorAt = t.append(sensorData());
  const std::uint32_t ifd2 =
      t.ifd({shorts(259, {6}), longs(513, {fullAt}), longs(514, {static_cast<std::uint32_t>(full.size())})});
  const std::uint32_t ifd1 =
      t.ifd({shorts(259, {6}), longs(513, {thumbAt}), longs(514, {static_cast<std::uint32_t>(thumb.size())})}, ifd2);
  const std::uint32_t exif = exifIfd(t, facts);
  t.first(t.ifd(
      with(with(mainFields(facts), sensorFields(sensorAt, 65535, 32803)), {shorts(274, {1}), longs(34665, {exif})}),
      ifd1));
  return t.out;
}

// The facts and the thumbnail travel in the JPEG's own Exif block; nothing else is passed on.
std::string raf(const QImage& scene, const Facts& facts, int side) {
  return PhotoBytes::raf(jpegWithThumbnail(longSide(scene, side), boxedThumbnail(scene), facts, false));
}

// The size is big-endian and counts the eight bytes of size and type, so a body of 10 bytes gives
// 18. `type` must be exactly four characters for that to hold.
std::string box(const std::string& type, const std::string& body) {
  std::string out;
  put(out, static_cast<std::uint32_t>(8 + body.size()), 4, false);
  return out + type + body;
}

std::string cr3(const QImage& scene, const Facts& facts, int side) {
  const std::string brand = "crx ";
  std::string ftyp = brand;
  put(ftyp, 1, 4, false);
  // Each block is a complete TIFF structure with offsets from its own start, so it gets a Layout
  // of its own and its fields go straight into the first IFD. That is why exifIfd, which adds to
  // an existing layout, is not used here.
  const auto cmt = [&](const std::vector<Field>& fields) {
    Layout t = tiffLayout(true);
    t.first(t.ifd(fields));
    return t.out;
  };
  std::vector<Field> exif;
  if (!facts.dateTimeOriginal.empty()) exif.push_back(text(36867, facts.dateTimeOriginal));
  if (!facts.subsec.empty()) exif.push_back(text(37521, facts.subsec));
  const std::string thumb = jpegOf(boxedThumbnail(scene), 80);
  std::string thmb(4, '\0');  // version and flags
  // The size is fixed because boxedThumbnail returns 160 by 120 for any scene. These numbers are
  // big-endian, unlike the TIFF blocks in the neighbouring boxes.
  put(thmb, 160, 2, false);
  put(thmb, 120, 2, false);
  put(thmb, static_cast<std::uint32_t>(thumb.size()), 4, false);
  put(thmb, 1, 2, false);
  put(thmb, 0, 2, false);
  const QImage preview = longSide(scene, side);
  const std::string jpeg = jpegOf(preview);
  std::string prvw(4, '\0');
  put(prvw, 1, 4, false);
  put(prvw, static_cast<std::uint32_t>(preview.width()), 2, false);
  put(prvw, static_cast<std::uint32_t>(preview.height()), 2, false);
  put(prvw, static_cast<std::uint32_t>(jpeg.size()), 4, false);
  // The body of a uuid box begins with 16 bytes that identify it, which is how a reader tells the
  // two such boxes apart.
  const std::string canon("\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48", 16);
  const std::string previews("\xEA\xF4\x2B\x5E\x1C\x98\x4B\x88\xB9\xFB\xB7\xDC\x40\x6E\x4D\x16", 16);
  // Inner boxes are complete before an outer one is made, as box() needs the finished body for its
  // size. The second block gets a placeholder field when there are no EXIF facts.
  return box("ftyp", ftyp + brand) +
         box("moov", box("uuid", canon + box("CMT1", cmt(mainFields(facts))) +
                                     box("CMT2", cmt(exif.empty() ? std::vector{undefined(36864, "0231")} : exif)) +
                                     box("THMB", thmb + thumb))) +
         box("uuid", previews + std::string(8, '\0') + box("PRVW", prvw + jpeg)) + box("mdat", sensorData());
}

// Olympus' maker note: "OLYMPUS", the byte order and version, its IFD at
// the 12th byte, offsets counted from its start.
std::string olympusNote(const QImage& scene, int side) {
  Layout note{true, std::string("OLYMPUS\0II\x03\0", 12)};
  const std::string thumb = jpegOf(boxedThumbnail(scene), 80);
  // Has the same tags and value lengths as the final fields: the single long stands in for the
  // four-byte offset of the settings IFD, which is not known yet.
  const std::vector<Field> placeholder{undefined(0, "0100"), undefined(0x0100, thumb), longs(0x2020, {0})};
  // Must be the first piece added: the head is 12 bytes long, so no padding is needed and the IFD
  // lands at 12, where readers expect it. No offset in the note points there.
  const std::uint32_t mainAt = note.reserve(placeholder);
  const std::string preview = jpegOf(longSide(scene, std::min(side, 1280)));
  const std::uint32_t previewAt = note.append(preview);
  const std::uint32_t settings = note.ifd({undefined(0, "0100"), longs(0x100, {1}), longs(0x101, {previewAt}),
                                           longs(0x102, {static_cast<std::uint32_t>(preview.size())})});
  note.fill(mainAt, {undefined(0, "0100"), undefined(0x0100, thumb), {0x2020, 13, {settings}, {}}});
  return note.out;
}

std::string orf(const QImage& scene, const Facts& facts, int side) {
  Layout t = tiffLayout(true, "IIRO");
  const std::uint32_t sensorAt = t.append(sensorData());
  // The note's offsets count from its own start, so it can be stored as an ordinary field value
  // wherever that value ends up.
  const std::uint32_t exif = exifIfd(t, facts, {undefined(37500, olympusNote(scene, side))});
  t.first(t.ifd(with(with(mainFields(facts), sensorFields(sensorAt, 1, 1)), {shorts(274, {1}), longs(34665, {exif})})));
  return t.out;
}

std::string rw2(const QImage& scene, const Facts& facts, int side) {
  // Panasonic's header: the TIFF one with 0x55 for 42, then 16 bytes that
  // tell RW2 from the older RAW.
  Layout t = tiffLayout(true, std::string("IIU\0", 4));
  // Added before the first append, so the pieces start at offset 24 and their offsets count these
  // bytes.
  t.out += std::string("\x88\xe7\x74\xd8\xf8\x25\x1d\x4d\x94\x7a\x6e\x77\x82\x2b\x5d\x6a", 16);
  const std::uint32_t sensorAt = t.append(sensorData());
  const std::string jpeg = jpegWithThumbnail(longSide(scene, side), boxedThumbnail(scene), facts, true);
  const std::uint32_t exif = exifIfd(t, facts);
  // The JPEG is itself the value of a field, so directory() stores it behind the IFD. The facts
  // appear twice, in these IFDs and in the JPEG's own Exif block.
  t.first(t.ifd(with(
      mainFields(facts),
      {undefined(0x01, "0450"), shorts(0x02, {64}), shorts(0x03, {32}), longs(273, {sensorAt}), shorts(274, {1}),
       longs(279, {static_cast<std::uint32_t>(sensorData().size())}), undefined(0x2e, jpeg), longs(34665, {exif})})));
  return t.out;
}

}  // namespace

const std::vector<RawKindFacts>& rawKinds() {
  // The sizes of the first two fit a 3:2 scene: 160 × 2/3 rounds to 107 and 256 × 2/3 to 171. The
  // others use boxedThumbnail, whose size does not depend on the scene. The flag is true where the
  // builder stores an uncompressed RGB thumbnail.
  static const std::vector<RawKindFacts> kinds{
      {RawKind::nef, "NEF", 160, 107, true},  {RawKind::dng, "DNG", 256, 171, true},
      {RawKind::cr2, "CR2", 160, 120, false}, {RawKind::arw, "ARW", 160, 120, false},
      {RawKind::pef, "PEF", 160, 120, false}, {RawKind::raf, "RAF", 160, 120, false},
      {RawKind::cr3, "CR3", 160, 120, false}, {RawKind::orf, "ORF", 160, 120, false},
      {RawKind::rw2, "RW2", 160, 120, false},
  };
  return kinds;
}

QImage boxedThumbnail(const QImage& scene) {
  QImage box(160, 120, QImage::Format_RGB32);
  box.fill(Qt::black);
  const QImage inside = scene.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&box);
  // Centres the scene between black bars: one of 2:1 is scaled to 160 by 80 and drawn 20 rows
  // down, and one of 4:3 leaves no bars.
  painter.drawImage((160 - inside.width()) / 2, (120 - inside.height()) / 2, inside);
  return box;
}

std::string cameraRaw(RawKind kind, const QImage& scene, const Facts& facts, int previewSide) {
  switch (kind) {
    case RawKind::nef:
      return nef(scene, facts, previewSide);
    case RawKind::dng:
      return dng(scene, facts, previewSide);
    case RawKind::cr2:
      return cr2(scene, facts, previewSide);
    case RawKind::arw:
      return arw(scene, facts, previewSide);
    case RawKind::pef:
      return pef(scene, facts, previewSide);
    case RawKind::raf:
      return raf(scene, facts, previewSide);
    case RawKind::cr3:
      return cr3(scene, facts, previewSide);
    case RawKind::orf:
      return orf(scene, facts, previewSide);
    case RawKind::rw2:
      return rw2(scene, facts, previewSide);
  }
  // Reached only with a value that is none of the cases above; the result is then an empty string.
  return {};
}

}  // namespace tolvane::test
