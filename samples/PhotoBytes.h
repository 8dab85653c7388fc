#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the bytes of small photographs for the self-check, the tests and
// generated photo trees: TIFF structures in either byte order, JPEGs with
// Exif and XMP segments, Fujifilm RAF and Minolta MRW headers and ISO-media files with
// Canon's CMT boxes. Only the headers are real; the image data is a few
// placeholder bytes.
//
// Plain functions of their arguments; any thread may call them.
namespace tolvane::PhotoBytes {

// The capture facts to write. Empty fields are left out of the file.
struct Facts {
  std::string make;
  std::string model;
  std::string software;
  std::string dateTime;          // main IFD DateTime
  std::string dateTimeOriginal;  // EXIF IFD
  std::string subsec;            // EXIF IFD SubSecTimeOriginal
};

enum class Order { little, big };

// One IFD entry. `value` holds the value's bytes in file order; values of up
// to 4 bytes sit in the entry, longer ones after the IFDs.
struct Entry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::string value;
};

// The capture text "YYYY:MM:DD HH:MM:SS" of a time in seconds since 1970 (UTC).
std::string captureText(std::int64_t seconds);

// An ASCII entry: the text and its NUL, count included.
Entry text(std::uint16_t tag, const std::string& value);
// The entries that `facts` give: main IFD or EXIF IFD.
std::vector<Entry> mainEntries(const Facts& facts);
std::vector<Entry> exifEntries(const Facts& facts);

// A TIFF structure: header, main IFD at offset 8 and, when `exif` is not
// empty, an EXIF IFD that the main IFD points to.
std::string tiff(const std::vector<Entry>& main, const std::vector<Entry>& exif, Order order);
std::string tiff(const Facts& facts, Order order = Order::little);

// A JPEG segment: marker 0xFF `kind`, its length, the payload.
std::string segment(std::uint8_t kind, const std::string& payload);
// An APP1 segment holding Exif (a TIFF structure of `facts`).
std::string exifSegment(const Facts& facts, Order order = Order::big);
// An APP1 segment holding an XMP packet.
std::string xmpSegment(const std::string& packet);
// An XMP packet with these properties (name, value), written as attributes
// of one rdf:Description or as elements inside it. Values go in as given.
std::string xmpPacket(const std::vector<std::pair<std::string, std::string>>& properties, bool elements = false);
// A JPEG: start of image, the segments, a start of scan with a few bytes of
// data, end of image.
std::string jpeg(const std::vector<std::string>& segments);
// A camera JPEG with Exif of `facts`.
std::string cameraJpeg(const Facts& facts);

// A Fujifilm RAF: its 84-byte header whose offset at byte 84 points at the
// embedded JPEG, which follows.
std::string raf(const std::string& embeddedJpeg);

// A Minolta MRW: an MRM block holding a PRD block and a TTW block (a
// big-endian TIFF structure of `facts`), then 4 KiB of sensor data.
std::string mrw(const Facts& facts);

// An ISO-media file of brand `brand` ("crx " for CR3, "heic"): an ftyp box,
// `padding` bytes of a free box, then a CMT1 box (a TIFF with the main IFD)
// and a CMT2 box (a TIFF whose first IFD is an EXIF IFD) inside a uuid box,
// and 64 KiB of image data.
std::string isoMedia(const Facts& facts, const std::string& brand = "crx ", std::size_t padding = 0);

}  // namespace tolvane::PhotoBytes
