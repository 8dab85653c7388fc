#include "capture/PhotoHeader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "base/Unicode.h"
#include "base/Log.h"
#include "capture/FallbackReader.h"
#include "capture/JpegSegments.h"
#include "capture/TiffIfd.h"

namespace tolvane::PhotoHeader {

namespace {

using JpegSegments::number;

// A text value as the system keeps it: up to the first NUL, as UTF-8 with
// invalid sequences replaced, spaces and tabs trimmed from both ends.
std::string text(std::string_view raw) {
  raw = raw.substr(0, raw.find('\0'));
  const std::size_t first = raw.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  raw = raw.substr(first, raw.find_last_not_of(" \t") - first + 1);
  return Unicode::repair(raw);
}

// Where a text value lies: `count` bytes at `at` (relative to the base;
// inside the entry itself for 4 bytes or fewer), or nowhere (an entry of the
// wrong type or count, which empties its field).
struct Text {
  std::int64_t at = -1;
  std::uint32_t count = 0;
};

// One TIFF structure being walked: offsets inside it are relative to `base`.
// Since a later tag overwrites an earlier one, the walk notes where each
// field's last text lies and reads only those texts at the end; a file of
// many repeated tags costs no more than its entries.
struct Tiff {
  ByteReader& reader;
  std::int64_t base;
  bool little;
  std::optional<Text> captured{}, subsec{}, make{}, model{}, software{};
  std::optional<Text> dateTime{};  // the main IFD's DateTime, kept for the fallback
  // What walking the EXIF IFD at an offset set, for pointers that repeat.
  std::map<std::int64_t, std::pair<std::optional<Text>, std::optional<Text>>> exifWalks{};

  std::string read(const Text& value) {
    if (value.at < 0) return {};
    const auto bytes = reader.bytes(base + value.at, value.count);
    return bytes ? text(*bytes) : std::string();
  }
  void settle(const std::optional<Text>& value, std::string& field) {
    if (value) field = read(*value);
  }
};

namespace tag {
constexpr std::uint32_t make = 271;
constexpr std::uint32_t model = 272;
constexpr std::uint32_t software = 305;
constexpr std::uint32_t dateTime = 306;
constexpr std::uint32_t exifPointer = 34665;
constexpr std::uint32_t dateTimeOriginal = 36867;
constexpr std::uint32_t subSecTimeOriginal = 37521;
}  // namespace tag

void ifd(Tiff& t, std::int64_t offset, bool exif);

// Walks the EXIF IFD at `offset`. An EXIF IFD walk only sets the capture time
// and its fraction, the same way each time, so a pointer met again repeats
// what the first walk set.
void exifIfd(Tiff& t, std::int64_t offset) {
  auto [walked, first] = t.exifWalks.try_emplace(offset);
  if (first) {
    std::optional<Text> captured = std::move(t.captured), subsec = std::move(t.subsec);
    t.captured.reset();
    t.subsec.reset();
    ifd(t, offset, true);
    walked->second = {t.captured, t.subsec};
    if (!t.captured) t.captured = std::move(captured);
    if (!t.subsec) t.subsec = std::move(subsec);
    return;
  }
  if (walked->second.first) t.captured = walked->second.first;
  if (walked->second.second) t.subsec = walked->second.second;
}

// Walks one IFD; a main IFD (`exif` false) walks its EXIF IFD at once. The
// link to a next IFD is not followed, so the walk is at most two deep.
void ifd(Tiff& t, std::int64_t offset, bool exif) {
  const auto entries = TiffIfd::entries(t.reader, t.base, offset, t.little, 0);
  if (!entries) return;
  for (std::size_t at = 0; at < entries->size(); at += 12) {
    const TiffIfd::Entry entry = TiffIfd::entry(*entries, at / 12, t.little);
    const std::uint32_t id = entry.tag, type = entry.type, n = entry.count, value = entry.field;
    // ASCII of 1 to 511 bytes, inside the entry when it fits in 4 bytes.
    auto ascii = [&]() -> Text {
      if (type != 2 || n < 1 || n > 511) return {};
      if (n <= 4) return {offset + 2 + static_cast<std::int64_t>(at) + 8, n};
      return {value, n};
    };
    if (exif) {
      if (id == tag::dateTimeOriginal) t.captured = ascii();
      else if (id == tag::subSecTimeOriginal) t.subsec = ascii();
      continue;
    }
    switch (id) {
      case tag::make:
        t.make = ascii();
        break;
      case tag::model:
        t.model = ascii();
        break;
      case tag::software:
        t.software = ascii();
        break;
      case tag::dateTime:
        t.dateTime = ascii();
        break;
      case tag::dateTimeOriginal:
        t.captured = ascii();
        break;
      case tag::exifPointer:
        exifIfd(t, value);
        break;
      default:
        break;
    }
  }
}

// Walks the TIFF structure at `base` into `shot`, starting with an EXIF IFD
// when `exifFirst`; gives the main IFD's DateTime, empty when there is none.
// Nothing happens when its 8-byte header cannot be read.
std::string walk(ByteReader& reader, std::int64_t base, Shot& shot, bool exifFirst) {
  const auto head = TiffIfd::header(reader, base);
  if (!head) return {};
  Tiff t{reader, base, head->little};
  ifd(t, head->first, exifFirst);
  t.settle(t.captured, shot.captured);
  t.settle(t.subsec, shot.subsec);
  t.settle(t.make, shot.make);
  t.settle(t.model, shot.model);
  t.settle(t.software, shot.software);
  return t.dateTime ? t.read(*t.dateTime) : std::string();
}

// A TIFF structure with the DateTime fallback: a main IFD's DateTime is the
// capture time when nothing better was found, unless the file names the
// software that wrote it (editors set DateTime when they save).
void tiff(ByteReader& reader, std::int64_t base, Shot& shot, bool exifFirst) {
  const std::string dateTime = walk(reader, base, shot, exifFirst);
  if (!exifFirst && shot.captured.empty() && shot.software.empty()) shot.captured = dateTime;
}

// The value of XMP property `key`, by plain text search: its attribute form
// key="value", else its element form <key>value<; empty when neither.
std::string_view property(std::string_view packet, std::string_view key) {
  const std::string attribute = std::string(key) + "=\"";
  std::size_t open = packet.find(attribute);
  if (open != std::string_view::npos) {
    const std::size_t start = open + attribute.size();
    const std::size_t close = packet.find('"', start);
    if (close != std::string_view::npos) return packet.substr(start, close - start);
  }
  const std::string element = "<" + std::string(key) + ">";
  open = packet.find(element);
  if (open != std::string_view::npos) {
    const std::size_t start = open + element.size();
    const std::size_t close = packet.find('<', start);
    if (close != std::string_view::npos) return packet.substr(start, close - start);
  }
  return {};
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    out.append(text.substr(start, at - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

// The first `characters` characters of UTF-8 text.
std::string_view prefix(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == characters) break;
  }
  return text.substr(0, end);
}

// The raw name an editor preserved, the model when none was found, and an
// ISO 8601 capture time when the Shot has no valid one yet.
void xmp(std::string_view bytes, Shot& shot) {
  const std::string packet = Unicode::repair(bytes);
  for (std::string_view key : {"crs:RawFileName", "xmpMM:PreservedFileName"}) {
    if (!shot.rawName.empty()) break;
    shot.rawName = replaceAll(property(packet, key), "&amp;", "&");
  }
  if (shot.model.empty()) shot.model = property(packet, "tiff:Model");
  if (shot.valid()) return;
  for (std::string_view key : {"exif:DateTimeOriginal", "photoshop:DateCreated"}) {
    const std::string_view value = property(packet, key);
    if (value.size() < 19) continue;
    std::string time(prefix(value, 19));
    for (char& c : time) {
      if (c == '-') c = ':';
      else if (c == 'T') c = ' ';
    }
    shot.captured = time;
    if (shot.valid()) return;
  }
}

constexpr std::string_view exifSignature("Exif\0\0", 6);
constexpr std::string_view xmpSignature("http://ns.adobe.com/xap/1.0/");

// Reads the Exif and XMP segments of the JPEG at `start`, in file order.
void jpeg(ByteReader& reader, std::int64_t start, Shot& shot) {
  JpegSegments::walk(reader, start, INT64_MAX, [&](const JpegSegments::Segment& segment) {
    if (segment.marker == 0xE1 && segment.length > 30) {
      if (const auto id = reader.bytes(segment.at + 4, 29)) {
        if (id->starts_with(exifSignature)) {
          tiff(reader, segment.at + 10, shot, false);
        } else if (id->starts_with(xmpSignature)) {
          if (const auto packet = reader.bytes(segment.at + 33, segment.length - 31)) xmp(*packet, shot);
        }
      }
    }
    return true;
  });
}

// Canon's CMT1 (a main IFD) and CMT2 (an EXIF IFD) boxes, looked for in the
// reader's window.
void isoMedia(ByteReader& reader, Shot& shot) {
  const auto window = reader.window();
  if (!window) return;
  const std::string_view searched = std::string_view(*window).substr(0, window->size() - 1);
  for (std::string_view box : {"CMT1", "CMT2"}) {
    const std::size_t at = searched.find(box);
    if (at != std::string_view::npos) tiff(reader, static_cast<std::int64_t>(at) + 4, shot, box == "CMT2");
  }
}

bool isIsoMedia(std::string_view head) { return head.substr(4, 4) == "ftyp"; }

// Each field the image-properties reader gives replaces what the field held.
// The reason when its libraries could not be loaded.
std::optional<std::string> imageIO(ByteReader& reader, std::string_view head, Shot& shot) {
  if (isIsoMedia(head)) {
    const auto exif = FallbackReader::heifExif(reader);
    if (!exif.loaded()) return exif.missing;
    if (!exif.value) return std::nullopt;
    ByteReader block(*exif.value);
    Shot found;
    walk(block, 0, found, false);
    for (auto field : {&Shot::captured, &Shot::subsec, &Shot::make, &Shot::model, &Shot::software})
      if (!(found.*field).empty()) shot.*field = found.*field;
    return std::nullopt;
  }
  const auto properties = FallbackReader::exiv2(reader);
  if (!properties.loaded()) return properties.missing;
  auto take = [](const std::optional<std::string>& value, std::string& field) {
    if (value) field = *value;
  };
  take(properties.value->dateTimeOriginal, shot.captured);
  take(properties.value->subsecTimeOriginal, shot.subsec);
  take(properties.value->make, shot.make);
  take(properties.value->model, shot.model);
  take(properties.value->software, shot.software);
  return std::nullopt;
}

}  // namespace

std::optional<Shot> read(const std::string& path, std::string* missing) {
  const auto reader = ByteReader::open(path, ByteReader::Use::ranges);
  if (!reader) return std::nullopt;
  return read(*reader, missing);
}

std::optional<Shot> read(ByteReader& reader, std::string* missing) {
  // A file whose reading failed part way is not known to lack what was not
  // read: it gives nothing, as a file that would not open does, and is read
  // again later.
  const auto failed = [&] {
    if (missing) *missing = reader.failure();
    return std::nullopt;
  };
  const auto head = reader.bytes(0, 16);
  if (!head) return reader.failed() ? failed() : std::nullopt;
  Shot shot;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*head)[i]); };
  if (byte(0) == 0xFF && byte(1) == 0xD8) {
    jpeg(reader, 0, shot);
  } else if (head->starts_with("FUJIFILMCCD-RAW")) {
    if (const auto offset = reader.bytes(84, 4)) jpeg(reader, number(*offset, 0, 4, false), shot);
  } else if (byte(0) == byte(1) && (byte(0) == 'I' || byte(0) == 'M')) {
    tiff(reader, 0, shot, false);
  } else if (isIsoMedia(*head)) {
    isoMedia(reader, shot);
  }
  if (reader.failed()) return failed();
  if (!shot.valid()) {
    if (const auto why = imageIO(reader, *head, shot)) {
      Log::failure("header of " + (reader.path().empty() ? std::string("bytes in memory") : reader.path()), *why);
      if (missing) *missing = *why;
      return std::nullopt;
    }
  }
  if (reader.failed()) return failed();
  if (!shot.valid()) shot.captured.clear();
  return shot;
}

}  // namespace tolvane::PhotoHeader
