#pragma once

#include <optional>
#include <string>

#include "capture/ByteReader.h"
#include "capture/Shot.h"

namespace tolvane {

// Reads the capture facts of a picture from its header: JPEG with Exif and
// XMP segments, Fujifilm RAF, TIFF-based raws, and ISO-media files (CR3,
// HEIC) with Canon's CMT boxes. Only the few bytes needed are read. When the
// file's own headers give no valid capture time, the image-properties reader
// (FallbackReader) is asked.
//
// Stateless; any thread may call it, several at once. A file that cannot be
// opened, is not a regular file or is shorter than 16 bytes gives nothing;
// any other fault in the file leaves fields empty. The `captured` of a
// returned Shot is valid or empty. A file that needed the picture libraries
// when they could not be loaded also gives nothing (it is not known to have
// no capture time), said to the log and, when asked, in `missing`; so does
// a file whose reading failed part way (ByteReader::failed), with the
// read's error.
namespace PhotoHeader {

std::optional<Shot> read(const std::string& path, std::string* missing = nullptr);
// The same reading of a reader's bytes, whether a file's or held in memory.
std::optional<Shot> read(ByteReader& reader, std::string* missing = nullptr);

}  // namespace PhotoHeader

}  // namespace tolvane
