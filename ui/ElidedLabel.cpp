/*
 * Keeps the whole text in `full_` and shows as much of it as fits, cut anew when the text or the
 * size changes.
 */
#include "ui/ElidedLabel.h"

#include <QResizeEvent>

namespace tolvane {

ElidedLabel::ElidedLabel(QWidget* parent, const QString& text) : QLabel(parent) {
  // The layout may give any width whatever the hint says, so a long text doesn't widen the window.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
  full_ = text;
  fit();
  updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance("…") * 3, fontMetrics().height()};
}

QSize ElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(full_) + 2, fontMetrics().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

void ElidedLabel::fit() { setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(0, width()))); }

}  // namespace tolvane
