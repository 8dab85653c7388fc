/*
 * Assembles photograph files as byte strings from the inside out: facts become IFD entries,
 * entries become a TIFF structure, and that structure is wrapped in a JPEG segment, an MRW block
 * or ISO-media boxes, or a whole JPEG is put inside a RAF. Lengths and offsets are worked out
 * before the parts they describe are joined, so nothing is patched afterwards. That makes the size
 * arithmetic and the writing code depend on each other: a change to one layout needs the same
 * change in both.
 */
#include "samples/PhotoBytes.h"

#include <chrono>
#include <cstdio>

namespace tolvane::PhotoBytes {

namespace {

constexpr std::uint16_t asciiType = 2;
constexpr std::uint16_t longType = 4;

// `value` as `size` bytes in the given byte order.
std::string number(std::uint32_t value, int size, Order order) {
  std::string out(static_cast<std::size_t>(size), '\0');
  for (int k = 0; k < size; ++k) {
    // Byte k counts from the least significant one, so big-endian order mirrors its place: 0x2A in
    // two bytes is 2A 00 little-endian and 00 2A big-endian. Bits that do not fit in `size` bytes
    // are dropped.
    const int at = order == Order::little ? k : size - 1 - k;
    out[static_cast<std::size_t>(at)] = static_cast<char>((value >> (8 * k)) & 0xFF);
  }
  return out;
}

std::string big32(std::uint32_t value) { return number(value, 4, Order::big); }

// An IFD at `offset` whose long values go to `data`, placed at `dataOffset`.
std::string ifd(const std::vector<Entry>& entries, Order order, std::string& data, std::uint32_t dataOffset) {
  std::string out = number(static_cast<std::uint32_t>(entries.size()), 2, order);
  for (const Entry& e : entries) {
    out += number(e.tag, 2, order) + number(e.type, 2, order) + number(e.count, 4, order);
    if (e.value.size() <= 4) {
      out += e.value + std::string(4 - e.value.size(), '\0');
    } else {
      // The offset is taken before the value is appended, so it points at the value's first byte.
      // It counts from the start of the TIFF header, not from the start of the file around it.
      out += number(dataOffset + static_cast<std::uint32_t>(data.size()), 4, order);
      data += e.value;
      // TIFF wants values at even offsets. The padding byte is not part of the entry's count.
      if (data.size() % 2) data += '\0';
    }
  }
  // A next-IFD offset of zero ends the chain.
  return out + number(0, 4, order);
}

// Two bytes of entry count, 12 for each entry and four for the next-IFD offset, so two entries
// take 30 bytes. It must agree with what ifd() writes, as tiff() places everything by it
// beforehand.
std::uint32_t ifdSize(std::size_t entries) { return static_cast<std::uint32_t>(2 + 12 * entries + 4); }

// An ISO-media box: its size, its type, its body.
std::string box(const std::string& type, const std::string& body) {
  // The size includes its own eight header bytes, which holds only for a type of four characters.
  return big32(static_cast<std::uint32_t>(8 + body.size())) + type + body;
}

}  // namespace

std::string captureText(std::int64_t seconds) {
  namespace chrono = std::chrono;
  const chrono::sys_seconds at{chrono::seconds(seconds)};
  // Rounding down, not towards zero, keeps times before 1970 right: -1 falls on 1969-12-31 and
  // leaves 23:59:59, not a negative time.
  const chrono::sys_days day = chrono::floor<chrono::days>(at);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss time(at - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d:%02u:%02u %02d:%02d:%02d", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()));
  return text;
}

Entry text(std::uint16_t tag, const std::string& value) {
  // With the NUL, a text of up to three characters still fits inside its entry: "41" has count 3.
  return {tag, asciiType, static_cast<std::uint32_t>(value.size() + 1), value + '\0'};
}

std::vector<Entry> mainEntries(const Facts& facts) {
  std::vector<Entry> out;
  if (!facts.make.empty()) out.push_back(text(271, facts.make));
  if (!facts.model.empty()) out.push_back(text(272, facts.model));
  if (!facts.software.empty()) out.push_back(text(305, facts.software));
  if (!facts.dateTime.empty()) out.push_back(text(306, facts.dateTime));
  return out;
}

std::vector<Entry> exifEntries(const Facts& facts) {
  std::vector<Entry> out;
  if (!facts.dateTimeOriginal.empty()) out.push_back(text(36867, facts.dateTimeOriginal));
  if (!facts.subsec.empty()) out.push_back(text(37521, facts.subsec));
  return out;
}

std::string tiff(const std::vector<Entry>& main, const std::vector<Entry>& exif, Order order) {
  std::vector<Entry> first = main;
  // The pointer entry is counted before it exists, because its value is the offset worked out
  // here. With three main entries and two EXIF entries, the main IFD takes 54 bytes, the EXIF IFD
  // starts at 62 and the long values at 92.
  const std::uint32_t exifOffset = 8 + ifdSize(main.size() + (exif.empty() ? 0 : 1));
  // Entries must ascend by tag, so the pointer goes last, after the lower tags of mainEntries().
  // Callers who pass their own entries have to keep them sorted and below this tag.
  if (!exif.empty()) first.push_back({34665, longType, 1, number(exifOffset, 4, order)});
  const std::uint32_t dataOffset = exifOffset + (exif.empty() ? 0 : ifdSize(exif.size()));
  std::string data;
  std::string out = order == Order::little ? std::string("II\x2A\0", 4) : std::string("MM\0\x2A", 4);
  out += number(8, 4, order);
  out += ifd(first, order, data, dataOffset);
  // Both IFDs share `data` and the same start offset; the second one's values continue where the
  // first one's ended.
  if (!exif.empty()) out += ifd(exif, order, data, dataOffset);
  return out + data;
}

std::string tiff(const Facts& facts, Order order) { return tiff(mainEntries(facts), exifEntries(facts), order); }

std::string segment(std::uint8_t kind, const std::string& payload) {
  // The length counts its own two bytes but not the marker, so a payload can hold at most 65533
  // bytes.
  return std::string{'\xFF', static_cast<char>(kind)} +
         number(static_cast<std::uint32_t>(payload.size() + 2), 2, Order::big) + payload;
}

std::string exifSegment(const Facts& facts, Order order) {
  return segment(0xE1, std::string("Exif\0\0", 6) + tiff(facts, order));
}

std::string xmpSegment(const std::string& packet) {
  // The length is given because the signature ends in a NUL that belongs to the segment.
  return segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

std::string xmpPacket(const std::vector<std::pair<std::string, std::string>>& properties, bool elements) {
  std::string out =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\"\n"
      "    xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"\n"
      "    xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
      "    xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"\n"
      "    xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"\n"
      "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"";
  if (elements) {
    out += ">\n";
    for (const auto& [name, value] : properties) out += "   <" + name + ">" + value + "</" + name + ">\n";
    out += "  </rdf:Description>\n";
  } else {
    for (const auto& [name, value] : properties) out += "\n    " + name + "=\"" + value + "\"";
    out += "/>\n";
  }
  return out + " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

std::string jpeg(const std::vector<std::string>& segments) {
  std::string out = "\xFF\xD8";
  for (const std::string& s : segments) out += s;
  out += segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
  return out + std::string("\x12\x34\x56\x78", 4) + "\xFF\xD9";
}

std::string cameraJpeg(const Facts& facts) { return jpeg(std::vector<std::string>{exifSegment(facts)}); }

std::string raf(const std::string& embeddedJpeg) {
  constexpr std::uint32_t headerSize = 160;
  std::string out = "FUJIFILMCCD-RAW 0201FF383501";
  // Filling up to byte 84 fixes the place of the offset and length fields whatever the text before
  // them; the second fill brings the JPEG to byte 160.
  out.resize(84, '\0');
  out += big32(headerSize) + big32(static_cast<std::uint32_t>(embeddedJpeg.size()));
  out.resize(headerSize, '\0');
  return out + embeddedJpeg;
}

std::string mrw(const Facts& facts) {
  const std::string ttw = tiff(facts, Order::big);
  // Block lengths here leave out the eight bytes of name and length, unlike those of box(). The
  // outer MRM length covers both inner blocks with their headers: 40 bytes more than the TIFF.
  const std::string blocks = std::string("\0PRD", 4) + big32(24) + std::string(24, '\0') + std::string("\0TTW", 4) +
                             big32(static_cast<std::uint32_t>(ttw.size())) + ttw;
  return std::string("\0MRM", 4) + big32(static_cast<std::uint32_t>(blocks.size())) + blocks + std::string(4096, 'Z');
}

std::string isoMedia(const Facts& facts, const std::string& brand, std::size_t padding) {
  std::string out = box("ftyp", brand + big32(1) + brand);
  if (padding > 0) out += box("free", std::string(padding, '\0'));
  const std::string cmt1 = box("CMT1", tiff(mainEntries(facts), {}, Order::little));
  // The EXIF entries are passed as the main IFD, so they come first in their own TIFF and no
  // pointer entry is written.
  const std::string cmt2 = box("CMT2", tiff(exifEntries(facts), {}, Order::little));
  // Canon keeps its metadata boxes in a uuid box inside moov.
  const std::string canon("\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48", 16);
  // Image data that takes the file past the 64 KiB a reader looks into.
  return out + box("moov", box("uuid", canon + cmt1 + cmt2)) + box("mdat", std::string(65536, '\0'));
}

}  // namespace tolvane::PhotoBytes
