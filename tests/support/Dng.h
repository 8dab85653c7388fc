#pragma once

#include <string>

namespace tolvane::test {

// The bytes of a DNG that LibRaw opens: its first image is a JPEG preview
// (`jpeg`, of previewWidth x previewHeight pixels) and its one sub-image an
// uncompressed 16-bit Bayer raw of rawWidth x rawHeight pixels holding a
// smooth 12-bit ramp, so that a full decode has real work to do. The
// orientation is the TIFF code (1 upright, 6 turned right...).
//
// With `thumbnail`, a second sub-image holds it uncompressed, as NEFs and
// DNGs carry a small one beside their JPEG preview.
struct RgbThumbnail {
  std::string rgb;  // width x height pixels of three bytes, row by row
  int width = 0, height = 0;
};
std::string dngWithPreview(const std::string& jpeg, int previewWidth, int previewHeight, int rawWidth, int rawHeight,
                           int orientation = 1, const RgbThumbnail* thumbnail = nullptr);

// The header of a NEF as Nikon's cameras write it, without sensor data: its
// first IFD holds the camera and is the uncompressed `thumbnail`, its JPEG
// pointer gives the preview `jpeg` behind it, and its Exif IFD the moment
// `captured`.
std::string nef(const std::string& make, const std::string& model, const std::string& captured,
                const RgbThumbnail& thumbnail, const std::string& jpeg);

}  // namespace tolvane::test
