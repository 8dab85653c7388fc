/*
 * Draws seeded pictures and turns them into the forms tests need: an edited copy, encoded bytes or
 * bare RGB rows. All the randomness of a scene comes from one generator seeded at its start, so
 * the order of the draws is part of the result. The edited copy goes through the same encoder and
 * is decoded again, which leaves the JPEG's losses in its pixels.
 */
#include "support/pictures/Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <random>

namespace tolvane::test {

namespace {

QColor colour(std::mt19937& random) {
  std::uniform_int_distribution<int> channel(0, 255);
  return QColor(channel(random), channel(random), channel(random));
}

}  // namespace

QImage scene(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  // Shares the generator with colour() and the bare random() calls. One draw added, dropped or
  // moved changes what follows it for the same seed.
  auto between = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  QImage picture(width, height, QImage::Format_RGB32);
  QPainter paint(&picture);
  paint.setRenderHint(QPainter::Antialiasing);

  if (random() % 2) {
    QLinearGradient sky(between(0, width), 0, between(0, width), height);
    sky.setColorAt(0, colour(random));
    sky.setColorAt(1, colour(random));
    paint.fillRect(picture.rect(), sky);
  } else {
    QRadialGradient glow(between(0, width), between(0, height), between(0.3, 1.0) * width);
    glow.setColorAt(0, colour(random));
    glow.setColorAt(1, colour(random));
    paint.fillRect(picture.rect(), glow);
  }

  // 5 to 12 shapes, with alpha from 120 to 255, so that what lies beneath often shows through.
  const int shapes = 5 + static_cast<int>(random() % 8);
  for (int i = 0; i < shapes; ++i) {
    QColor fill = colour(random);
    fill.setAlpha(120 + static_cast<int>(random() % 136));
    paint.setBrush(fill);
    paint.setPen(QPen(colour(random), between(0, 0.01) * width));
    // Corners start up to a tenth outside the picture and boxes span up to half of it, so shapes
    // may be cut by an edge.
    const QRectF box(between(-0.1, 0.9) * width, between(-0.1, 0.9) * height, between(0.05, 0.5) * width,
                     between(0.05, 0.5) * height);
    switch (random() % 3) {
      case 0:
        paint.drawRect(box);
        break;
      case 1:
        paint.drawEllipse(box);
        break;
      default: {
        QPainterPath path(box.topLeft());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left() + box.width() * between(0, 1), box.bottom());
        path.closeSubpath();
        paint.drawPath(path);
      }
    }
  }

  static const char* const words[] = {"Tolvane", "DSCF7522", "harbour", "12 March", "raw", "Fjord"};
  QFont font = paint.font();
  font.setPixelSize(std::max(8, static_cast<int>(between(0.05, 0.15) * height)));
  paint.setFont(font);
  paint.setPen(colour(random));
  paint.drawText(QPointF(between(0, 0.6) * width, between(0.2, 0.95) * height), words[random() % std::size(words)]);
  // Ends the drawing before the pixels are changed directly below.
  paint.end();

  // 0 to 23; at 0 the loop is skipped. One offset serves all three channels of a pixel, so grain
  // changes its brightness rather than its tint, except where a channel is clamped.
  const int grain = static_cast<int>(random() % 24);
  std::uniform_int_distribution<int> noise(-grain, grain);
  for (int y = 0; y < height && grain > 0; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int n = noise(random);
      const QRgb p = line[x];
      line[x] =
          qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255), std::clamp(qBlue(p) + n, 0, 255));
    }
  }
  return picture;
}

QImage edited(const QImage& picture) {
  const int w = picture.width(), h = picture.height();
  // For 1620 x 1080 this takes 48 pixels off the left, 33 off the right, 43 off the top and 11 off
  // the bottom, leaving 1539 x 1026; the scaling then gives 923 x 615.
  const QImage cropped = picture.copy(w * 3 / 100, h * 4 / 100, w - w * 5 / 100, h - h * 5 / 100);
  QImage smaller =
      cropped
          .scaled(cropped.width() * 6 / 10, cropped.height() * 6 / 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < smaller.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(smaller.scanLine(y));
    for (int x = 0; x < smaller.width(); ++x) {
      auto brighter = [](int v) { return std::min(255, v * 5 / 4 + 12); };
      line[x] = qRgb(brighter(qRed(line[x])), brighter(qGreen(line[x])), brighter(qBlue(line[x])));
    }
  }
  return QImage::fromData(QByteArray::fromStdString(encoded(smaller, "JPG", 70)));
}

std::string encoded(const QImage& picture, const char* format, int quality,
                    QImageIOHandler::Transformations orientation) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.setTransformation(orientation);
  // A format Qt has no writer for leaves the bytes empty, which make-exports tests for. Where a
  // format cannot store the orientation, QImageWriter turns the pixels instead.
  writer.write(picture);
  return bytes.toStdString();
}

RgbThumbnail rgbThumbnail(const QImage& picture, int side) {
  const QImage small =
      (picture.width() >= picture.height() ? picture.scaledToWidth(side, Qt::SmoothTransformation)
                                           : picture.scaledToHeight(side, Qt::SmoothTransformation))
          .convertToFormat(QImage::Format_RGB888);
  RgbThumbnail thumbnail{{}, small.width(), small.height()};
  // QImage pads its rows to four bytes, so they are copied one by one without the padding: a row
  // 107 pixels wide has 321 bytes of colour in 324.
  for (int y = 0; y < small.height(); ++y)
    thumbnail.rgb.append(reinterpret_cast<const char*>(small.constScanLine(y)),
                         static_cast<std::size_t>(small.width()) * 3);
  return thumbnail;
}

}  // namespace tolvane::test
