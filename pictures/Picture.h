#pragma once

#include <QImage>
#include <string>

namespace tolvane::Picture {

// A small bitmap of the picture at `path`, turned upright by its
// orientation, whose longer side is at most `size` pixels: for a camera raw
// its largest embedded preview (a half-size decode only when it has none),
// for a HEIC its image, for JPEG, PNG, TIFF and WebP the picture decoded
// straight to about that size, for a Photoshop document its composite or
// thumbnail. Never reads a file whose data is held only in the cloud.
// A null image when there is no such picture or it cannot be read, and when
// it lies on a share that stops answering (base/ShareCalls.h); never fails
// otherwise. Keeps no state: safe on any thread.
QImage load(const std::string& path, int size);

}  // namespace tolvane::Picture
