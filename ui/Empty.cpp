/*
 * Stacks a spinner, a text and a mark in one column, of which `setLooking` shows either the first
 * two or the mark, and paints a dashed outline around them.
 */
#include "ui/Empty.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/Look.h"
#include "ui/Spinner.h"
#include "ui/SymbolLabel.h"
#include "ui/Type.h"

namespace tolvane {

namespace {

// Room kept below the outline: the captions under the JPEG's picture.
constexpr int belowOutline = 44;

}  // namespace

Empty::Empty(QWidget* parent) : QWidget(parent) {
  spinner_ = new Spinner(Type::px(20), this);
  text_ = Type::label(Type::body, Look::dim(), this, tr("Still looking"));
  mark_ = new SymbolLabel("questionmark", Look::dim(), 44, this);

  auto* column = new QVBoxLayout(this);
  // The same room is left out of the outline, so the column is centred within it.
  column->setContentsMargins(0, 0, 0, belowOutline);
  column->setSpacing(10);
  column->addStretch(1);
  column->addWidget(spinner_, 0, Qt::AlignHCenter);
  column->addWidget(text_, 0, Qt::AlignHCenter);
  column->addWidget(mark_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  // Without this first call all three parts would show together.
  setLooking(false);
}

void Empty::setLooking(bool looking) {
  looking_ = looking;
  spinner_->setVisible(looking);
  text_->setVisible(looking);
  mark_->setVisible(!looking);
}

void Empty::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(Look::line(), 1);
  pen.setDashPattern({6, 5});
  painter.setPen(pen);
  // The half pixel centres the 1-pixel line on pixels; in a view 344 high the bottom edge runs at
  // 299.5.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - belowOutline), 6, 6);
}

}  // namespace tolvane
