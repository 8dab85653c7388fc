#pragma once

#include <QImage>
#include <QSize>
#include <string>

class QIODevice;

namespace tolvane::Decoders {

// The decoders behind Picture::load, one per kind of file. Each returns a
// picture turned upright whose longer side is at most `size` (more than 0),
// or a null image when the file cannot be decoded; none fails otherwise.
// They keep no state and are safe on any thread.

// `full` scaled down, keeping its proportions, so that its longer side is at
// most `size`; unchanged when it already fits. Never 0 on either side.
QSize within(QSize full, int size);

// `image` scaled down smoothly to `within(image.size(), size)`.
QImage fitted(const QImage& image, int size);

// Anything Qt's image readers know (JPEG, PNG, TIFF, WebP...), read from
// `device` and scaled while decoding where the format allows it (JPEG's DCT
// scaling). Turned upright by the file's own orientation when `upright`.
QImage qt(QIODevice& device, int size, bool upright);

// A camera raw: its embedded preview, or a half-size decode of the sensor
// data when it has none, both through LibRaw; when LibRaw refuses the file
// or cannot read it to its end, the largest JPEG preview found in it
// without LibRaw (Previews).
QImage raw(const std::string& path, int size);

// A HEIF/HEIC image: its primary image, turned as the file says.
QImage heic(const std::string& path, int size);

// A Photoshop document read from `device`: its merged composite, or its
// embedded thumbnail when that is big enough or the composite is in a form
// not read here.
QImage psd(QIODevice& device, int size);

}  // namespace tolvane::Decoders
