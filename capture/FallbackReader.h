#pragma once

#include <functional>
#include <optional>
#include <string>

#include "capture/ByteReader.h"
#include "capture/ImageLibraries.h"

namespace tolvane {

// The image-properties reader that the header reader falls back on, and the
// HEIC decoding of compact prints and of previews, on two libraries: libheif
// for ISO-media files (HEIC, HEIF), Exiv2 for every other format. They live
// in a module (capture/ImageLibraries.h) loaded from lib/tolvane at the
// first call that needs it, so a run that reads no such file never loads
// them.
//
// Any thread may call it, several at once. A file the libraries cannot read
// gives nothing, silently; a module that cannot be loaded is a failure of
// each call, with the reason.
namespace FallbackReader {

// What a call gave: its value (which may itself be nothing, a file the
// library could not read), or, when the module could not be loaded,
// `missing`, why not.
template <typename T>
struct Answer {
  std::optional<T> value;
  std::string missing;

  bool loaded() const { return missing.empty(); }
};

using Properties = ImageLibraries::Properties;
using Lightness = ImageLibraries::Lightness;

// The Exif block of an ISO-media file's primary image, from its TIFF header
// on.
Answer<std::string> heifExif(ByteReader& reader);
// What Exiv2 reads from the Exif of any other file (always a value once
// loaded, with only the properties found).
Answer<Properties> exiv2(ByteReader& reader);
// The lightness of a HEIC's thumbnail, else of its primary image.
Answer<Lightness> heifLightness(ByteReader& reader);
// The primary image of an ISO-media file as it is shown, lent to `take`
// before the call returns; the value is whether it could be decoded.
Answer<bool> heifPicture(ByteReader& reader, const std::function<void(const ImageLibraries::Pixels&)>& take);

}  // namespace FallbackReader

}  // namespace tolvane
