#include "capture/FallbackReader.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <vector>

namespace tolvane::FallbackReader {

namespace {

// libheif reads through our pages, so a file is opened once and never by
// path again.
struct HeifInput {
  ByteReader& reader;
  std::int64_t position = 0;

  static HeifInput& of(void* userdata) { return *static_cast<HeifInput*>(userdata); }

  static std::int64_t tell(void* userdata) { return of(userdata).position; }

  static int read(void* data, std::size_t size, void* userdata) {
    HeifInput& in = of(userdata);
    auto* out = static_cast<char*>(data);
    while (size > 0) {
      const std::size_t chunk = std::min<std::size_t>(size, ByteReader::maxCount);
      const auto bytes = in.reader.bytes(in.position, static_cast<std::int64_t>(chunk));
      if (!bytes) return 1;
      std::memcpy(out, bytes->data(), chunk);
      out += chunk;
      size -= chunk;
      in.position += static_cast<std::int64_t>(chunk);
    }
    return 0;
  }

  static int seek(std::int64_t position, void* userdata) {
    of(userdata).position = position;
    return 0;
  }

  static heif_reader_grow_status reach(std::int64_t size, void* userdata) {
    if (size <= 0 || of(userdata).reader.bytes(size - 1, 1)) return heif_reader_grow_status_size_reached;
    return heif_reader_grow_status_size_beyond_eof;
  }
};

constexpr heif_reader heifReader{1, HeifInput::tell, HeifInput::read, HeifInput::seek, HeifInput::reach};

// Exiv2 logs warnings to stderr by default. Its XMP toolkit must be set up
// once before threads use it, and registers the namespaces of every packet
// it parses in one global table, so it is given a lock for that.
void prepareExiv2() {
  static std::once_flag once;
  static std::mutex xmpNamespaces;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::LogMsg::setHandler(nullptr);
    Exiv2::XmpParser::initialize(
        [](void* mutex, bool lock) {
          if (lock) static_cast<std::mutex*>(mutex)->lock();
          else static_cast<std::mutex*>(mutex)->unlock();
        },
        &xmpNamespaces);
  });
}

std::optional<std::string> text(const Exiv2::ExifData& exif, const char* key) {
  const auto found = exif.findKey(Exiv2::ExifKey(key));
  if (found == exif.end() || found->typeId() != Exiv2::asciiString) return std::nullopt;
  return found->toString();
}

}  // namespace

std::optional<std::string> heifExif(ByteReader& reader) {
  heif_context* context = heif_context_alloc();
  if (!context) return std::nullopt;
  HeifInput input{reader};
  std::optional<std::string> exif;
  heif_image_handle* image = nullptr;
  if (heif_context_read_from_reader(context, &heifReader, &input, nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &image).code == heif_error_Ok) {
    heif_item_id id;
    if (heif_image_handle_get_list_of_metadata_block_IDs(image, "Exif", &id, 1) == 1) {
      // The block starts with the offset of its TIFF header after these four
      // bytes. A block larger than one read of ours is no Exif block.
      const std::size_t size = heif_image_handle_get_metadata_size(image, id);
      if (size >= 4 && size <= static_cast<std::size_t>(ByteReader::maxCount)) {
        std::string block(size, '\0');
        if (heif_image_handle_get_metadata(image, id, block.data()).code == heif_error_Ok) {
          const std::uint32_t skip = static_cast<std::uint32_t>(static_cast<unsigned char>(block[0])) << 24 |
                                     static_cast<unsigned char>(block[1]) << 16 |
                                     static_cast<unsigned char>(block[2]) << 8 | static_cast<unsigned char>(block[3]);
          if (skip <= size - 4) exif = block.substr(4 + skip);
        }
      }
    }
  }
  if (image) heif_image_handle_release(image);
  heif_context_free(context);
  return exif;
}

Properties exiv2(ByteReader& reader) {
  prepareExiv2();
  Properties found;
  try {
    // A file is read through the descriptor already checked to be a regular
    // file, so a path that changed since cannot hand Exiv2 something else.
    auto image = reader.descriptor() >= 0
                     ? Exiv2::ImageFactory::open("/proc/self/fd/" + std::to_string(reader.descriptor()), false)
                     : Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(reader.contents().data()),
                                                 static_cast<long>(reader.contents().size()));
    if (!image.get()) return found;
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    found.dateTimeOriginal = text(exif, "Exif.Photo.DateTimeOriginal");
    found.subsecTimeOriginal = text(exif, "Exif.Photo.SubSecTimeOriginal");
    found.make = text(exif, "Exif.Image.Make");
    found.model = text(exif, "Exif.Image.Model");
    found.software = text(exif, "Exif.Image.Software");
  } catch (...) {
    // An unreadable or unknown file gives no facts.
    return {};
  }
  return found;
}

}  // namespace tolvane::FallbackReader
