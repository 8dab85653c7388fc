#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <string>

#include "support/Dng.h"

namespace tolvane::test {

// A generated photograph-like picture, the same for the same seed: a
// gradient sky, overlapping shapes in varied colours, a word, and grain.
// Pictures of different seeds differ in layout, colour and texture.
QImage scene(int width, int height, unsigned seed);

// What editing an exported picture does to it: cropped by 5 percent of
// each side's length (more off the left and top than the right and bottom),
// scaled to 60 percent, brightened, and recompressed as a JPEG of quality 70.
QImage edited(const QImage& picture);

// The bytes of `picture` written in `format` ("JPG", "PNG"...) at a quality
// (-1 for the writer's default), with an orientation tag where the format
// has one.
std::string encoded(const QImage& picture, const char* format, int quality = -1,
                    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone);

// The uncompressed thumbnail a camera keeps beside its preview (NEF, DNG):
// `picture` smoothly scaled to `side` pixels on its longer side.
RgbThumbnail rgbThumbnail(const QImage& picture, int side = 160);

}  // namespace tolvane::test
