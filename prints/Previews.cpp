#include "prints/Previews.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/JpegSegments.h"
#include "capture/TiffIfd.h"

namespace tolvane::Previews {

namespace {

// The largest JPEG taken as a preview: bigger ones are full-size pictures,
// which cost too much to read for a print.
constexpr std::int64_t largest = 3'000'000;
// The largest JPEG taken as a preview to show: a full-size picture of the
// largest sensors.
constexpr std::int64_t largestShown = 64'000'000;
// A preview must be this big a side to fill the print's grid.
constexpr int smallestSide = 32;
// IFDs walked in one file, against loops and hostile chains.
constexpr int mostIfds = 16;

using JpegSegments::number;

// The size of a baseline or progressive JPEG at `offset`, from its frame
// header; none for another kind (lossless raw data) or no JPEG at all.
std::optional<std::pair<int, int>> frame(ByteReader& reader, std::int64_t offset, std::int64_t length) {
  const auto soi = reader.bytes(offset, 2);
  if (!soi || *soi != "\xFF\xD8") return std::nullopt;
  std::optional<std::pair<int, int>> size;
  JpegSegments::walk(reader, offset, offset + length, [&](const JpegSegments::Segment& segment) {
    const unsigned char kind = segment.marker;
    if (kind == 0xC0 || kind == 0xC1 || kind == 0xC2) {
      if (const auto sof = reader.bytes(segment.at + 5, 4))
        size = std::pair(static_cast<int>(number(*sof, 2, 2, false)), static_cast<int>(number(*sof, 0, 2, false)));
      return false;
    }
    // Another frame kind: lossless or arithmetic coding, no preview.
    return !(kind >= 0xC3 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC);
  });
  return size;
}

// What is being looked for: the smallest preview that fills a print, or the
// largest one, which must lie whole inside the file (a raw cut short keeps
// the previews before the cut).
struct Search {
  ByteReader& reader;
  bool largest;
  std::optional<Preview> best{};
  // Inside a raw's own TIFF structure, not an Exif block: only there is
  // Panasonic's JPEG followed, so no nesting recurses.
  bool outer = false;
  // An Olympus raw's, whose maker note holds its pictures: only then is the
  // EXIF IFD read.
  bool olympus = false;
  // The JPEGs met while looking for the smallest, in the order met, their
  // frames not yet read (`framed` once they are): only the shortest are
  // read, by `settle`, so the longer previews' pages are never loaded.
  struct Candidate {
    Preview preview;
    bool framed = false;
  };
  std::vector<Candidate> met{};

  bool better(const Preview& found) const {
    if (!best) return true;
    if (!largest) return found.rgb != best->rgb ? found.rgb : found.length < best->length;
    const std::int64_t area = std::int64_t{found.width} * found.height,
                       bestArea = std::int64_t{best->width} * best->height;
    return area != bestArea ? area > bestArea : found.length > best->length;
  }
};

// The candidate with its size, when it is a JPEG big enough for a print.
std::optional<Preview> framed(ByteReader& reader, std::int64_t offset, std::int64_t length, int orientation) {
  const auto size = frame(reader, offset, length);
  if (!size || size->first < smallestSide || size->second < smallestSide) return std::nullopt;
  return Preview{offset, length, orientation, size->first, size->second};
}

// Keeps the candidate when it is a JPEG big enough for a print and better
// than what was kept; when looking for the smallest, notes it for `settle`.
void consider(Search& search, std::int64_t offset, std::int64_t length, int orientation) {
  if (offset < 0 || length <= 0 || length > (search.largest ? largestShown : largest)) return;
  if (!search.largest) {
    search.met.push_back({Preview{offset, length, orientation}});
    return;
  }
  if (offset + length > search.reader.length()) return;
  const std::optional<Preview> found = framed(search.reader, offset, length, orientation);
  if (found && search.better(*found)) search.best = found;
}

// Keeps the shortest JPEG met that is big enough for a print, the first met
// of equally long ones, when it is better than what was kept: what keeping
// each in turn would keep, reading the frames of no more than it must.
void settle(Search& search) {
  std::stable_sort(search.met.begin(), search.met.end(), [](const Search::Candidate& a, const Search::Candidate& b) {
    return a.preview.length < b.preview.length;
  });
  for (const Search::Candidate& candidate : search.met) {
    if (search.best && !search.better(candidate.preview)) break;
    const Preview& p = candidate.preview;
    const std::optional<Preview> found =
        candidate.framed ? std::optional(p) : framed(search.reader, p.offset, p.length, p.orientation);
    if (found) {
      search.best = found;
      break;
    }
  }
  search.met.clear();
}

// Keeps an uncompressed RGB thumbnail of `width` x `height` when it fills a
// print with a few pixels a cell, lies whole inside the file (a raw cut
// short keeps its JPEG previews before the cut) and is better than what was
// kept.
void considerRgb(Search& search, std::int64_t offset, std::int64_t length, int width, int height, int orientation) {
  if (search.largest || width < rgbSide || height < rgbSide || offset < 0 || length > largest) return;
  if (length < std::int64_t{width} * height * 3 || offset + std::int64_t{width} * height * 3 > search.reader.length())
    return;
  const Preview found{offset, std::int64_t{width} * height * 3, orientation, width, height, true};
  if (search.better(found)) search.best = found;
}

// Whether BitsPerSample says 8 bits for each of three samples: one value in
// the field, or three at its offset.
bool eightBits(ByteReader& reader, std::int64_t base, const TiffIfd::Entry& entry, bool little) {
  if (entry.count == 1) return entry.value == 8;
  if (entry.count != 3 || entry.type != 3) return false;
  const auto values = reader.bytes(base + entry.field, 6);
  return values && number(*values, 0, 2, little) == 8 && number(*values, 2, 2, little) == 8 &&
         number(*values, 4, 2, little) == 8;
}

void jpeg(Search& search, std::int64_t offset, std::int64_t length);

// The pictures of Olympus' maker note at `at`, `length` bytes: its
// thumbnail (tag 0x0100, a JPEG written into the note) and its camera
// settings' preview (tags 0x0101 and 0x0102 of the sub-IFD at 0x2020).
// Offsets count from the note's start ("OLYMPUS", the byte order, IFD at
// the 12th byte), or from the TIFF structure's in the older form ("OLYMP",
// IFD at the 8th byte).
void olympusNote(Search& search, std::int64_t base, std::int64_t at, std::int64_t length, bool tiffLittle,
                 int orientation) {
  ByteReader& reader = search.reader;
  const auto id = reader.bytes(at, 12);
  if (!id || length < 16 || !id->starts_with("OLYMP")) return;
  const bool current = id->starts_with(std::string_view("OLYMPUS\0", 8));
  const std::int64_t from = current ? at : base;
  const bool little = current ? id->substr(8, 2) == "II" : tiffLittle;
  const std::int64_t first = current ? 12 : at + 8 - base;
  std::int64_t settings = 0;
  if (const auto entries = TiffIfd::entries(reader, from, first, little, 0)) {
    for (std::size_t i = 0; i < entries->size() / 12; ++i) {
      const TiffIfd::Entry entry = TiffIfd::entry(*entries, i, little);
      if (entry.tag == 0x0100 && entry.type == 7) consider(search, from + entry.field, entry.count, orientation);
      else if (entry.tag == 0x2020) settings = entry.field;
    }
  }
  if (settings == 0) return;
  const auto entries = TiffIfd::entries(reader, from, settings, little, 0);
  if (!entries) return;
  std::int64_t preview = 0, previewLength = 0;
  for (std::size_t i = 0; i < entries->size() / 12; ++i) {
    const TiffIfd::Entry entry = TiffIfd::entry(*entries, i, little);
    if (entry.tag == 0x0101) preview = entry.value;
    else if (entry.tag == 0x0102) previewLength = entry.value;
  }
  if (preview > 0) consider(search, from + preview, previewLength, orientation);
}

// The maker note of the EXIF IFD at `offset`, when it is Olympus'.
void makerNote(Search& search, std::int64_t base, std::int64_t offset, bool little, int orientation) {
  const auto entries = TiffIfd::entries(search.reader, base, offset, little, 0);
  if (!entries) return;
  for (std::size_t i = 0; i < entries->size() / 12; ++i) {
    const TiffIfd::Entry entry = TiffIfd::entry(*entries, i, little);
    if (entry.tag == 0x927C && entry.type == 7 && entry.count > 4)
      olympusNote(search, base, base + entry.field, entry.count, little, orientation);
  }
}

// One TIFF structure at `base`: its IFD chain and their sub-IFDs, each
// IFD's JPEG (the thumbnail pointer, or a single JPEG strip) a candidate.
// Gives the first IFD's orientation.
int tiff(Search& search, std::int64_t base) {
  ByteReader& reader = search.reader;
  const auto head = TiffIfd::header(reader, base);
  if (!head) return 1;
  const bool little = head->little;
  // Each IFD to walk, and whether it is of the chain (whose next IFD is
  // walked too) or a sub-IFD.
  std::vector<std::pair<std::int64_t, bool>> queue{{head->first, true}};
  int orientation = 1;
  bool first = true;
  for (int walked = 0; !queue.empty() && walked < mostIfds; ++walked) {
    const auto [offset, chained] = queue.front();
    queue.erase(queue.begin());
    const auto entries = TiffIfd::entries(reader, base, offset, little, 4);
    if (!entries) continue;
    const std::size_t n = (entries->size() - 4) / 12;
    std::int64_t thumb = 0, thumbLength = 0, strip = 0, stripLength = 0, exif = 0, panasonic = 0, panasonicLength = 0;
    int compression = 0, strips = 0, photometric = -1, width = 0, height = 0, samples = 1, planar = 1;
    bool bytesOfEight = false;
    for (std::size_t i = 0; i < n; ++i) {
      const TiffIfd::Entry entry = TiffIfd::entry(*entries, i, little);
      const std::uint32_t values = entry.count, value = entry.value;
      switch (entry.tag) {
        case 256:
          width = static_cast<int>(value);
          break;
        case 257:
          height = static_cast<int>(value);
          break;
        case 258:
          bytesOfEight = eightBits(reader, base, entry, little);
          break;
        case 259:
          compression = static_cast<int>(value);
          break;
        case 277:
          samples = static_cast<int>(value);
          break;
        case 284:
          planar = static_cast<int>(value);
          break;
        case 262:
          photometric = static_cast<int>(value);
          break;
        case 273:
          strips = static_cast<int>(values);
          strip = value;
          break;
        case 279:
          stripLength = value;
          break;
        case 274:
          if (first) orientation = static_cast<int>(value);
          break;
        case 513:
          thumb = value;
          break;
        case 514:
          thumbLength = value;
          break;
        case 34665:
          if (first) exif = value;
          break;
        case 0x2E:  // Panasonic's JPEG, written into the field's value
          if (first && entry.type == 7) {
            panasonic = value;
            panasonicLength = values;
          }
          break;
        case 330:  // sub-IFDs: one offset in the field, or a list of them
          if (values == 1) queue.emplace_back(value, false);
          else if (values > 1 && values <= 8)
            if (const auto list = reader.bytes(base + value, values * 4))
              for (std::uint32_t k = 0; k < values; ++k) queue.emplace_back(number(*list, k * 4, 4, little), false);
          break;
        default:
          break;
      }
    }
    if (chained) queue.emplace_back(number(*entries, n * 12, 4, little), true);  // the next IFD of the chain
    if (first && search.outer) {
      if (exif > 0 && search.olympus) makerNote(search, base, exif, little, orientation);
      if (panasonic > 0) jpeg(search, base + panasonic, panasonicLength);
    }
    first = false;
    consider(search, base + thumb, thumbLength, orientation);
    // Raw data is a colour filter array (32803) or linear raw (34892),
    // often compressed as lossless JPEG, which the frame check turns away.
    if ((compression == 6 || compression == 7) && strips == 1 && photometric != 32803 && photometric != 34892)
      consider(search, base + strip, stripLength, orientation);
    if (compression == 1 && photometric == 2 && samples == 3 && bytesOfEight && planar == 1 && strips == 1)
      considerRgb(search, base + strip, stripLength, width, height, orientation);
  }
  return orientation;
}

// A JPEG at `offset`: the thumbnail of its Exif block, else itself (the
// largest: itself), shown as its Exif orientation says.
void jpeg(Search& search, std::int64_t offset, std::int64_t length) {
  ByteReader& reader = search.reader;
  int orientation = 1;
  bool thumbnail = false;
  JpegSegments::walk(reader, offset, INT64_MAX, [&](const JpegSegments::Segment& segment) {
    if (segment.marker != 0xE1 || segment.length <= 16) return true;
    const auto id = reader.bytes(segment.at + 4, 6);
    if (!id || *id != std::string_view("Exif\0\0", 6)) return true;
    Search thumb{reader, false};
    orientation = tiff(thumb, segment.at + 10);
    if (search.largest) return false;
    settle(thumb);
    // The thumbnail must lie inside the segment.
    if (thumb.best && thumb.best->offset + thumb.best->length <= segment.at + 2 + segment.length) {
      search.met.push_back({*thumb.best, true});
      thumbnail = true;
      return false;
    }
    return true;
  });
  if (!thumbnail) consider(search, offset, length, orientation);
}

// The preview looked for, in each kind of file that carries one.
std::optional<Preview> find(ByteReader& reader, bool largest) {
  const auto head = reader.bytes(0, 16);
  if (!head) return std::nullopt;
  Search search{reader, largest};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*head)[i]); };
  if (byte(0) == 0xFF && byte(1) == 0xD8) {
    jpeg(search, 0, reader.length());
  } else if (head->starts_with("FUJIFILMCCD-RAW")) {
    if (const auto where = reader.bytes(84, 8)) {
      const std::int64_t offset = number(*where, 0, 4, false);
      // A header without the JPEG's length: it runs to the end of the file.
      const std::int64_t size = number(*where, 4, 4, false);
      jpeg(search, offset, size > 0 ? size : reader.length() - offset);
    }
  } else if (byte(0) == byte(1) && (byte(0) == 'I' || byte(0) == 'M')) {
    search.outer = true;
    // Olympus writes "RO" or "RS" (big-endian "OR") where TIFF has 42.
    const std::string_view magic = std::string_view(*head).substr(2, 2);
    search.olympus = magic == "RO" || magic == "RS" || magic == "OR";
    tiff(search, 0);
  } else if (head->substr(4, 8) == "ftypcrx ") {
    // Canon's THMB box (160 x 120) and, when it lies within the window, its
    // PRVW box (1620 x 1080): after the box's type, version, sizes and the
    // JPEG's length, which ends at the 16th byte for THMB (two more
    // numbers follow) and at the 20th for PRVW, then the JPEG at the 20th.
    if (const auto window = reader.window()) {
      for (const auto& [box, lengthAt] : {std::pair("THMB", 12), std::pair("PRVW", 16)}) {
        const std::size_t at = window->find(box);
        if (at != std::string::npos && at + 20 <= window->size())
          consider(search, static_cast<std::int64_t>(at) + 20, number(*window, at + lengthAt, 4, false), 1);
      }
    }
  }
  if (!largest) settle(search);
  return search.best;
}

}  // namespace

std::optional<Preview> smallest(ByteReader& reader) { return find(reader, false); }

std::optional<Preview> largest(ByteReader& reader) { return find(reader, true); }

}  // namespace tolvane::Previews
