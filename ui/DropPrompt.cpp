/*
 * Shows a centred symbol, two lines of text and a button, and paints a dashed outline around them.
 * `over_` is the state behind the highlight: `setOver` stores it, recolours the symbol through
 * `showSymbol` and asks for a repaint, in which `paintEvent` picks the outline's colour from it.
 */
#include "ui/DropPrompt.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Look.h"
#include "ui/SymbolLabel.h"
#include "ui/Type.h"

namespace tolvane {

namespace {

constexpr int inset = 28;  // the column and its outline, from each edge
constexpr qreal radius = 14;
constexpr qreal stroke = 2;
constexpr int symbolSize = 60;  // a 52-point light symbol's box, in design pixels

}  // namespace

DropPrompt::DropPrompt(std::function<void()> choose, QWidget* parent) : QWidget(parent) {
  symbol_ = new SymbolLabel("photo.on.rectangle.angled", Look::dim(), symbolSize, this);
  symbol_->setAccessibleName(tr("Drop in a JPEG"));

  title_ = new QLabel(tr("Drop in a JPEG"), this);
  QFont big = title_->font();
  big.setPixelSize(Type::px(28));
  big.setWeight(QFont::DemiBold);
  title_->setFont(big);
  title_->setAlignment(Qt::AlignCenter);

  subtitle_ = new QLabel(tr("Find the original on every drive you've got."), this);
  QPalette quiet = subtitle_->palette();
  quiet.setColor(QPalette::WindowText, Look::dim());
  subtitle_->setPalette(quiet);
  subtitle_->setAlignment(Qt::AlignCenter);

  choose_ = new QPushButton(tr("Choose…"), this);
  // Outside a dialog a push button does not react to Return by default; this lets Return press it
  // while it has the focus.
  choose_->setAutoDefault(true);
  // `choose` is called without a test, so it must not be empty.
  connect(choose_, &QPushButton::clicked, this, [choose = std::move(choose)] { choose(); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(inset, inset, inset, inset);
  column->setSpacing(14);
  column->addStretch(1);
  column->addWidget(symbol_, 0, Qt::AlignHCenter);
  column->addWidget(title_, 0, Qt::AlignHCenter);
  column->addWidget(subtitle_, 0, Qt::AlignHCenter);
  column->addSpacing(6);
  column->addWidget(choose_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  showSymbol();
}

void DropPrompt::setOver(bool over) {
  // A call that changes nothing ends here, without a new symbol or a repaint.
  if (over == over_) return;
  over_ = over;
  showSymbol();
  update();
}

void DropPrompt::showSymbol() { symbol_->setSymbol("photo.on.rectangle.angled", over_ ? Look::safe() : Look::dim()); }

void DropPrompt::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(over_ ? Look::safe() : Look::line(), stroke);
  // Dash lengths are in pen widths: 8-point dashes with 7-point gaps.
  pen.setDashPattern({8 / stroke, 7 / stroke});
  // The default square cap would add half the pen's width to both ends of a dash, making the
  // 8-point dashes 10 long and the gaps 5.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so half its width is added to the inset: the path runs at 29 and
  // the line covers 28 to 30.
  const QRectF edge =
      QRectF(rect()).adjusted(inset + stroke / 2, inset + stroke / 2, -inset - stroke / 2, -inset - stroke / 2);
  painter.drawRoundedRect(edge, radius, radius);
}

}  // namespace tolvane
