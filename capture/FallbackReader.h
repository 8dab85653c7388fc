#pragma once

#include <optional>
#include <string>

#include "capture/ByteReader.h"

namespace tolvane {

// The image-properties reader that the header reader falls back on, built on
// two libraries: libheif for ISO-media files (HEIC, HEIF), whose Exif block
// it hands out for the caller to walk, and Exiv2 for every other format.
//
// Any thread may call it, several at once. Nothing is reported and nothing
// is logged: the libraries' log output is silenced and their exceptions are
// caught, so a file they cannot read gives nothing.
namespace FallbackReader {

// The five image properties, each present only when the file holds it as text.
struct Properties {
  std::optional<std::string> dateTimeOriginal;
  std::optional<std::string> subsecTimeOriginal;
  std::optional<std::string> make;
  std::optional<std::string> model;
  std::optional<std::string> software;
};

// The Exif block of an ISO-media file's primary image, from its TIFF header
// on; nothing when libheif finds none.
std::optional<std::string> heifExif(ByteReader& reader);

// What Exiv2 reads from the Exif of any other file.
Properties exiv2(ByteReader& reader);

}  // namespace FallbackReader

}  // namespace tolvane
