#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "capture/ByteReader.h"
#include "prints/CompactPrint.h"

// Makes the compact prints of photographs from the smallest preview each
// carries (Previews.h: an uncompressed thumbnail, else the smallest JPEG; a
// HEIC's thumbnail, else its image), a JPEG decoded at the
// smallest scale that still fills the print's grid; the black bands a
// camera draws around a thumbnail of another shape are left out of the
// print. Raw image data is never
// decoded. Stateless; any thread, several at once; failures are not
// reported, but for a HEIC met when the picture libraries cannot be loaded:
// that is said to the log and the file counts as not opened.
namespace tolvane::PrintMaker {

// What reading one file gave: `opened` false when the file could not be
// opened or its reading failed part way (it may read whole later); opened
// without a print when it has no preview that can be read, or a flat one.
struct Made {
  bool opened = false;
  std::optional<CompactPrint> print;
};

Made make(const std::string& path);
// The same from a reader already open on the file at `path` (the capture
// time's reader, so that the file is opened once for both).
Made make(ByteReader& reader, const std::string& path);

// The print of JPEG bytes, turned by the TIFF orientation code.
std::optional<CompactPrint> ofJpeg(std::string_view bytes, int orientation = 1);
// The print of `width` x `height` pixels of 8-bit RGB, row by row.
std::optional<CompactPrint> ofRgb(std::string_view bytes, int width, int height, int orientation = 1);
// The lightness that print is made from: what a JPEG decoder gives of the
// same colours (ITU-R BT.601), one byte for each of `pixels` pixels of three.
void lightness(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* grey);

}  // namespace tolvane::PrintMaker
