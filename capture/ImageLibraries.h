#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the module of picture libraries (libheif for ISO-media files, Exiv2
// for the rest) offers, and how it reads. The libraries and the HEVC and AV1
// decoders libheif brings take longer to load than a whole quick find, and
// most runs never need them, so they live in a module of their own that
// FallbackReader loads when a file first needs one. The module links nothing
// of ours: it reads through the callback of `Input`.
namespace tolvane::ImageLibraries {

// The file a library reads: a caller's reader behind `read`, and for Exiv2,
// which reads by itself, the reader's descriptor or, for bytes held in
// memory, those bytes.
struct Input {
  void* reader = nullptr;
  // Fills `out` with the `size` bytes from `offset`; false when the file
  // ends first or cannot be read.
  bool (*read)(void* reader, std::int64_t offset, std::size_t size, char* out) = nullptr;
  int descriptor = -1;
  const std::string* contents = nullptr;
};

// Exiv2's five image properties, each present only when the file holds it
// as text.
struct Properties {
  std::optional<std::string> dateTimeOriginal;
  std::optional<std::string> subsecTimeOriginal;
  std::optional<std::string> make;
  std::optional<std::string> model;
  std::optional<std::string> software;
};

// A decoded picture's lightness, 8 bits a pixel, rows `width` bytes apart.
struct Lightness {
  std::vector<std::uint8_t> grey;
  int width = 0, height = 0;
};

// A decoded picture, lent for the length of a call: 8-bit RGB, or RGBA
// when `alpha`, rows `stride` bytes apart.
struct Pixels {
  const std::uint8_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
  bool alpha = false;
};

// Where a call hands a decoded picture: `take` is called once with it,
// before the call returns.
struct Taker {
  void* context = nullptr;
  void (*take)(void* context, const Pixels& pixels) = nullptr;
};

// The module's calls. Any thread, several at once; nothing is logged and no
// exception leaves them: a file the libraries cannot read gives nothing.
struct Calls {
  // The Exif block of an ISO-media file's primary image, from its TIFF
  // header on.
  std::optional<std::string> (*heifExif)(const Input& input);
  // What Exiv2 reads from the Exif of any other file.
  Properties (*exiv2)(const Input& input);
  // The lightness of a HEIC's thumbnail, else of its primary image, as
  // coded (the thumbnail's own orientation is the picture's).
  std::optional<Lightness> (*heifLightness)(const Input& input);
  // The primary image of an ISO-media file as it is shown (its rotation,
  // mirroring and cropping applied), lent to `taker`; false when it could
  // not be decoded.
  bool (*heifPicture)(const Input& input, const Taker& taker);
};

// The module's one visible function, which gives its calls. Its name
// changes with `Calls`, so a module of another version is never taken.
inline constexpr const char* entry = "tolvane_image_libraries_2";
inline constexpr const char* file = "tolvane-image-libraries.so";

}  // namespace tolvane::ImageLibraries
