#include "ui/Symbols.h"

#include <QFile>
#include <QIconEngine>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>

namespace tolvane::Symbols {

namespace {

QString resource(const QString& name) { return ":/symbols/" + name + ".svg"; }

// Draws the symbol in black, then keeps its coverage and fills it with the
// colour: the files are drawn in black so that any colour can be laid on.
QImage tinted(const QString& name, QSize pixels, const QColor& colour) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(resource(name));
  if (!renderer.isValid()) return {};
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), colour);
  return image;
}

class SymbolEngine : public QIconEngine {
 public:
  SymbolEngine(QString name, QColor colour) : name_(std::move(name)), colour_(colour) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QColor colour = colour_;
    if (mode == QIcon::Disabled) colour.setAlphaF(0.4);
    Symbols::paint(*painter, rect, name_, colour);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(&painter, out.rect(), mode, state);
    return out;
  }
  QIconEngine* clone() const override { return new SymbolEngine(name_, colour_); }

 private:
  QString name_;
  QColor colour_;
};

}  // namespace

bool has(const QString& name) { return QFile::exists(resource(name)); }

// Drawn pixmaps are kept in the shared pixmap cache: list rows paint their
// marks on every repaint, and parsing the SVG each time is the cost of a row.
QPixmap pixmap(const QString& name, int size, const QColor& colour, qreal ratio) {
  const int pixels = std::max(1, static_cast<int>(std::lround(size * ratio)));
  const QString key = QString("symbol:%1:%2:%3:%4").arg(name).arg(pixels).arg(colour.rgba()).arg(ratio);
  QPixmap out;
  if (QPixmapCache::find(key, &out)) return out;
  QImage image = tinted(name, QSize(pixels, pixels), colour);
  if (image.isNull()) return {};
  out = QPixmap::fromImage(std::move(image));
  out.setDevicePixelRatio(ratio);
  QPixmapCache::insert(key, out);
  return out;
}

QIcon icon(const QString& name, const QColor& colour) {
  if (!has(name)) return {};
  return QIcon(new SymbolEngine(name, colour));
}

void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& colour) {
  const qreal side = std::min(box.width(), box.height());
  const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  // The ratio of what is painted on in the end (the window's backing store,
  // or the pixmap a widget is rendered into), which may differ from the
  // widget's own.
  const QPaintDevice* target = painter.paintEngine() && painter.paintEngine()->paintDevice()
                                   ? painter.paintEngine()->paintDevice()
                                   : painter.device();
  const qreal ratio = target ? target->devicePixelRatioF() : 1.0;
  const QPixmap drawn = pixmap(name, static_cast<int>(std::ceil(side)), colour, ratio);
  if (!drawn.isNull()) painter.drawPixmap(square.topLeft(), drawn);
}

}  // namespace tolvane::Symbols
