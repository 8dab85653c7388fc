#pragma once

#include <QImage>
#include <string>

namespace tolvane::test {

// Raws and exports of the same generated scenes, for look by picture.

// A DNG whose embedded JPEG preview shows scene `seed` at 640 x 427 pixels,
// stored turned as the TIFF orientation code says it is to be shown.
std::string rawOfScene(unsigned seed, int orientation = 1);
// The scene as the photographer exported and shared it: 1080 pixels wide,
// cropped by 5 percent, brightened, a JPEG of quality 60 without tags.
std::string sharedScene(unsigned seed);
// The scene at 1620 x 1080, which both are made from.
QImage sceneOriginal(unsigned seed);

}  // namespace tolvane::test
