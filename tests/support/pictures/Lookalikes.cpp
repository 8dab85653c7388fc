/*
 * Makes two files that show the same subject, a DNG and a shared JPEG, by starting both from
 * sceneOriginal with the same seed.
 */
#include "support/pictures/Lookalikes.h"

#include <QTransform>
#include <algorithm>

#include "support/Dng.h"
#include "support/pictures/Pictures.h"

namespace tolvane::test {

QImage sceneOriginal(unsigned seed) { return scene(1620, 1080, seed); }

std::string rawOfScene(unsigned seed, int orientation) {
  QImage preview = sceneOriginal(seed).scaledToWidth(640, Qt::SmoothTransformation);
  // Stored so that turning it by `orientation` shows it upright.
  if (orientation == 6) preview = preview.transformed(QTransform().rotate(-90));
  if (orientation == 8) preview = preview.transformed(QTransform().rotate(90));
  if (orientation == 3) preview = preview.transformed(QTransform().rotate(180));
  // The size is read after the turn: for codes 6 and 8 the 640 x 427 preview is stored as 427 x
  // 640.
  return dngWithPreview(encoded(preview, "JPG", 85), preview.width(), preview.height(), 64, 48, orientation);
}

std::string sharedScene(unsigned seed) {
  QImage picture = sceneOriginal(seed).scaledToWidth(1080, Qt::SmoothTransformation);
  // From 1080 x 720, dx is 54 and dy 36; half of each comes off either side, leaving 1026 x 684.
  const int dx = picture.width() / 20, dy = picture.height() / 20;
  picture =
      picture.copy(dx / 2, dy / 2, picture.width() - dx, picture.height() - dy).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      // 100 becomes 141. From 192 up the sum passes 255 and is capped, since qRgb keeps only the
      // low 8 bits.
      const auto lift = [](int v) { return std::min(255, v * 5 / 4 + 16); };
      line[x] = qRgb(lift(qRed(line[x])), lift(qGreen(line[x])), lift(qBlue(line[x])));
    }
  }
  return encoded(picture, "JPG", 60);
}

}  // namespace tolvane::test
