// The module of picture libraries (capture/ImageLibraries.h): libheif and
// Exiv2 behind plain calls, loaded by the program only when a file first
// needs one of them.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <memory>
#include <mutex>

#include "capture/ImageLibraries.h"

namespace tolvane::ImageLibraries {

namespace {

// libheif reads through the caller's pages, so a file is opened once and
// never by path again.
struct HeifInput {
  const Input& input;
  std::int64_t position = 0;

  static HeifInput& of(void* userdata) { return *static_cast<HeifInput*>(userdata); }

  static std::int64_t tell(void* userdata) { return of(userdata).position; }

  static int read(void* data, std::size_t size, void* userdata) {
    HeifInput& in = of(userdata);
    if (!in.input.read(in.input.reader, in.position, size, static_cast<char*>(data))) return 1;
    in.position += static_cast<std::int64_t>(size);
    return 0;
  }

  static int seek(std::int64_t position, void* userdata) {
    of(userdata).position = position;
    return 0;
  }

  static heif_reader_grow_status reach(std::int64_t size, void* userdata) {
    const Input& input = of(userdata).input;
    char last;
    if (size <= 0 || input.read(input.reader, size - 1, 1, &last)) return heif_reader_grow_status_size_reached;
    return heif_reader_grow_status_size_beyond_eof;
  }
};

constexpr heif_reader heifReader{1, HeifInput::tell, HeifInput::read, HeifInput::seek, HeifInput::reach};

// libheif wants one initialisation before any thread decodes; it lasts as
// long as the process.
bool heifReady() {
  static const heif_error initialised = heif_init(nullptr);
  return initialised.code == heif_error_Ok;
}

using Context = std::unique_ptr<heif_context, decltype([](heif_context* c) { heif_context_free(c); })>;
using Handle = std::unique_ptr<heif_image_handle, decltype([](heif_image_handle* h) { heif_image_handle_release(h); })>;
using Image = std::unique_ptr<heif_image, decltype([](heif_image* i) { heif_image_release(i); })>;

// The primary image of the file behind `in`, with its context.
struct Opened {
  Context context;
  Handle primary;
};

std::optional<Opened> open(HeifInput& in) {
  if (!heifReady()) return std::nullopt;
  Opened opened{Context(heif_context_alloc()), nullptr};
  if (!opened.context ||
      heif_context_read_from_reader(opened.context.get(), &heifReader, &in, nullptr).code != heif_error_Ok)
    return std::nullopt;
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(opened.context.get(), &primary).code != heif_error_Ok) return std::nullopt;
  opened.primary.reset(primary);
  return opened;
}

std::optional<std::string> heifExif(const Input& input) {
  HeifInput in{input};
  const std::optional<Opened> opened = open(in);
  if (!opened) return std::nullopt;
  heif_image_handle* image = opened->primary.get();
  heif_item_id id;
  if (heif_image_handle_get_list_of_metadata_block_IDs(image, "Exif", &id, 1) != 1) return std::nullopt;
  // The block starts with the offset of its TIFF header after these four
  // bytes. A block larger than any header's is no Exif block.
  const std::size_t size = heif_image_handle_get_metadata_size(image, id);
  if (size < 4 || size > 4'000'000) return std::nullopt;
  std::string block(size, '\0');
  if (heif_image_handle_get_metadata(image, id, block.data()).code != heif_error_Ok) return std::nullopt;
  const std::uint32_t skip = static_cast<std::uint32_t>(static_cast<unsigned char>(block[0])) << 24 |
                             static_cast<unsigned char>(block[1]) << 16 | static_cast<unsigned char>(block[2]) << 8 |
                             static_cast<unsigned char>(block[3]);
  if (skip > size - 4) return std::nullopt;
  return block.substr(4 + skip);
}

std::optional<Lightness> heifLightness(const Input& input) {
  HeifInput in{input};
  std::optional<Opened> opened = open(in);
  if (!opened) return std::nullopt;
  Handle handle = std::move(opened->primary);
  heif_item_id thumbnail;
  if (heif_image_handle_get_list_of_thumbnail_IDs(handle.get(), &thumbnail, 1) == 1) {
    heif_image_handle* small = nullptr;
    if (heif_image_handle_get_thumbnail(handle.get(), thumbnail, &small).code == heif_error_Ok && small)
      handle.reset(small);
  }
  // Decoded as it is coded, whose luma plane is the lightness: libheif
  // makes no grey image of a coloured one. A picture coded in RGB is
  // decoded again into luma and chroma.
  const auto decode = [&](heif_colorspace space, heif_chroma chroma) {
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle.get(), &decoded, space, chroma, nullptr).code != heif_error_Ok) decoded = nullptr;
    return Image(decoded);
  };
  Image image = decode(heif_colorspace_undefined, heif_chroma_undefined);
  if (image && !heif_image_has_channel(image.get(), heif_channel_Y))
    image = decode(heif_colorspace_YCbCr, heif_chroma_420);
  if (!image) return std::nullopt;
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_Y, &stride);
  Lightness out;
  out.width = heif_image_get_width(image.get(), heif_channel_Y);
  out.height = heif_image_get_height(image.get(), heif_channel_Y);
  const int bits = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Y);
  if (!plane || out.width <= 0 || out.height <= 0 || bits < 1 || bits > 16) return std::nullopt;
  out.grey.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* row = plane + static_cast<std::size_t>(y) * stride;
    std::uint8_t* to = out.grey.data() + static_cast<std::size_t>(y) * out.width;
    if (bits <= 8) {
      std::copy(row, row + out.width, to);
      continue;
    }
    // Deeper samples (10-bit HEIF) take two bytes each, in the machine's order.
    const auto* wide = reinterpret_cast<const std::uint16_t*>(row);
    for (int x = 0; x < out.width; ++x) to[x] = static_cast<std::uint8_t>(wide[x] >> (bits - 8));
  }
  return out;
}

bool heifPicture(const Input& input, const Taker& taker) {
  HeifInput in{input};
  const std::optional<Opened> opened = open(in);
  if (!opened) return false;
  heif_image_handle* handle = opened->primary.get();
  const bool alpha = heif_image_handle_has_alpha_channel(handle);
  // Decoding applies the file's rotation, mirroring and cropping.
  heif_image* decoded = nullptr;
  if (heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
          .code != heif_error_Ok)
    return false;
  const Image image(decoded);
  Pixels pixels;
  pixels.data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &pixels.stride);
  pixels.width = heif_image_get_width(image.get(), heif_channel_interleaved);
  pixels.height = heif_image_get_height(image.get(), heif_channel_interleaved);
  pixels.alpha = alpha;
  if (!pixels.data || pixels.width <= 0 || pixels.height <= 0) return false;
  taker.take(taker.context, pixels);
  return true;
}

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

Properties exiv2(const Input& input) {
  prepareExiv2();
  Properties found;
  try {
    // A file is read through the descriptor already checked to be a regular
    // file, so a path that changed since cannot hand Exiv2 something else.
    auto image = input.descriptor >= 0
                     ? Exiv2::ImageFactory::open("/proc/self/fd/" + std::to_string(input.descriptor), false)
                     : Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(input.contents->data()),
                                                 static_cast<long>(input.contents->size()));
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

constexpr Calls calls{heifExif, exiv2, heifLightness, heifPicture};

}  // namespace

}  // namespace tolvane::ImageLibraries

extern "C" __attribute__((visibility("default"))) const tolvane::ImageLibraries::Calls* tolvane_image_libraries_2() {
  return &tolvane::ImageLibraries::calls;
}
