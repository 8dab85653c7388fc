/*
 * Fills the whole widget with a rounded rectangle, without an outline; child widgets paint on top
 * of it.
 */
#include "ui/Box.h"

#include <QPainter>

#include "ui/Look.h"

namespace tolvane {

Box::Box(QWidget* parent) : QWidget(parent) {}

void Box::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Look::panel());
  painter.drawRoundedRect(rect(), 8, 8);
}

}  // namespace tolvane
