/*
 * Turns a ring of twelve spokes by stepping a phase on a timer and repainting; the timer runs only
 * between show and hide events, and the drawing is a static function that takes its phase from the
 * caller.
 */
#include "ui/Spinner.h"

#include <QPainter>
#include <QTimer>

#include "ui/Look.h"

namespace tolvane {

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent), size_(size), timer_(new QTimer(this)) {
  setFixedSize(size, size);
  setAccessibleName(tr("Progress"));
  // Twelve steps of 80 ms make one full turn in 0.96 s.
  timer_->setInterval(80);
  connect(timer_, &QTimer::timeout, this, [this] {
    phase_ = (phase_ + 1) % 12;
    update();
  });
}

void Spinner::showEvent(QShowEvent*) { timer_->start(); }
void Spinner::hideEvent(QHideEvent*) { timer_->stop(); }

void Spinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, rect(), phase_);
}

void Spinner::paint(QPainter& painter, const QRectF& box, int phase) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.center());
  const qreal radius = std::min(box.width(), box.height()) / 2.0;
  for (int spoke = 0; spoke < 12; ++spoke) {
    QColor colour = Look::dim();
    // At phase 3, spoke 2 gets 11/11 and is opaque, while spoke 3 gets 0 and falls to an alpha of
    // 0.25.
    colour.setAlphaF(0.25 + 0.75 * ((spoke + 12 - phase % 12) % 12) / 11.0);
    painter.setPen(QPen(colour, std::max(1.5, radius / 5.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
    painter.rotate(30);
  }
  painter.restore();
}

}  // namespace tolvane
