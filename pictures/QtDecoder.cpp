#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "pictures/Decoders.h"

namespace tolvane::Decoders {

QSize within(QSize full, int size) {
  const int longer = std::max(full.width(), full.height());
  if (longer <= size) return full;
  const double scale = static_cast<double>(size) / longer;
  return {std::max(1, static_cast<int>(std::lround(full.width() * scale))),
          std::max(1, static_cast<int>(std::lround(full.height() * scale)))};
}

QImage fitted(const QImage& image, int size) {
  const QSize fit = within(image.size(), size);
  if (image.isNull() || fit == image.size()) return image;
  return image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage qt(QIODevice& device, int size, bool upright) {
  QImageReader reader(&device);
  reader.setAutoTransform(upright);
  // The scaled size is in the file's stored orientation, like size(); the
  // turn comes after it, and keeps the longer side.
  const QSize full = reader.size();
  if (full.isValid() && within(full, size) != full) reader.setScaledSize(within(full, size));
  // Readers that cannot scale while decoding, or give no size beforehand,
  // are scaled afterwards.
  return fitted(reader.read(), size);
}

}  // namespace tolvane::Decoders
