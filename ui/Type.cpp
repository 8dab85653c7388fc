/*
 * Derives fonts and lengths from the application's font at the time of each call, so labels and
 * buttons already made keep their sizes if that font changes later.
 */
#include "ui/Type.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace tolvane::Type {

int px(qreal design) {
  constexpr qreal designFont = 13;
  const int font = QFontInfo(QApplication::font()).pixelSize();
  // With a 16 pixel font, px(22) is 22 * 16 / 13 = 27.08, so 27; with an 11 pixel font it stays
  // 22.
  const qreal scale = std::max<qreal>(1, font / designFont);
  return static_cast<int>(std::lround(design * scale));
}

QFont font(Style style) {
  QFont f = QApplication::font();
  // The point size is -1 for a font set in pixels; 10 stands in.
  const qreal base = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
  switch (style) {
    case body:
      break;
    case caption:
      f.setPointSizeF(base * 0.85);
      break;
    case smallest:
      f.setPointSizeF(base * 0.75);
      break;
    case medium:
      f.setWeight(QFont::Medium);
      break;
    case headline:
      f.setPixelSize(px(24));
      f.setWeight(QFont::DemiBold);
      break;
  }
  return f;
}

QLabel* label(Style style, const QColor& c, QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setFont(font(style));
  if (c.isValid()) colour(l, c);
  return l;
}

void small(QAbstractButton* button) {
  button->setFont(font(caption));
  // The font must be set first, as its height is measured here.
  button->setFixedHeight(std::max(px(22), QFontMetrics(button->font()).height() + 6));
}

void colour(QLabel* label, const QColor& c) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, c);
  label->setPalette(p);
}

}  // namespace tolvane::Type
