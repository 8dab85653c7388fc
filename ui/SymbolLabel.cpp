/*
 * Paints one named symbol as a centred square inside the label's margins, with its preferred side
 * fixed at construction.
 */
#include "ui/SymbolLabel.h"

#include <QPainter>
#include <algorithm>

#include "ui/Symbols.h"
#include "ui/Type.h"

namespace tolvane {

SymbolLabel::SymbolLabel(const QString& name, const QColor& colour, qreal size, QWidget* parent)
    : QLabel(parent), side_(Type::px(size)) {
  setSymbol(name, colour);
}

void SymbolLabel::setSymbol(const QString& name, const QColor& colour) {
  // The side never depends on the symbol, so a change needs a repaint but no new layout.
  if (name == name_ && colour == colour_) return;
  name_ = name;
  colour_ = colour;
  update();
}

QSize SymbolLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {side_ + m.left() + m.right(), side_ + m.top() + m.bottom()};
}

void SymbolLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect box = contentsRect();
  // The symbol shrinks to fit: a side of 16 in a 20 by 12 box becomes 12, set 4 pixels in from the
  // left.
  const int side = std::min({side_, box.width(), box.height()});
  // Whole pixels from the corner, so that the drawing lands on the screen's pixels.
  const QRect square(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side);
  Symbols::paint(painter, square, name_, colour_);
}

}  // namespace tolvane
