/*
 * Lends a HEIF file's decoded pixels to a callback that scales them, and returns the result, which
 * stays null if the callback never runs.
 */
#include "base/Log.h"
#include "capture/ByteReader.h"
#include "capture/FallbackReader.h"
#include "pictures/Decoders.h"

namespace tolvane::Decoders {

QImage heic(const std::string& path, int size) {
  const auto reader = ByteReader::open(path);
  if (!reader) return {};
  QImage shown;
  const FallbackReader::Answer<bool> decoded =
      FallbackReader::heifPicture(*reader, [&](const ImageLibraries::Pixels& pixels) {
        const QImage view(pixels.data, pixels.width, pixels.height, pixels.stride,
                          pixels.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        // `view` borrows libheif's pixels, which go when the call returns:
        // keep a copy.
        const QImage small = fitted(view, size);
        // When the picture already fits, `fitted` returns `view` itself, still on borrowed memory,
        // which the equal addresses reveal; 4000 x 3000 at size 512 gives a new 512 x 384 image
        // instead.
        shown = small.constBits() == view.constBits() ? view.copy() : small;
      });
  // The caller sees only a null image, so the reason is logged here.
  if (!decoded.loaded()) Log::failure("preview of " + path, decoded.missing);
  return shown;
}

}  // namespace tolvane::Decoders
