#include "ui/Look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

namespace tolvane::Look {

namespace {

QColor grey(double white) { return QColor::fromRgbF(white, white, white); }

}  // namespace

QColor back() { return grey(0.11); }
QColor panel() { return grey(0.16); }
QColor line() { return grey(0.27); }
QColor dim() { return grey(0.66); }
QColor safe() { return QColor::fromRgbF(0.95, 0.33, 0.24); }
QColor good() { return QColor::fromRgbF(0.45, 0.82, 0.55); }
QColor maybe() { return QColor::fromRgbF(0.98, 0.76, 0.35); }
QColor focus() { return QColor::fromRgbF(0.40, 0.62, 0.98); }

namespace {

// Fusion, with a focus ring that can be seen on the dark palette: its own
// is drawn in the highlight colour, a grey barely lighter than the buttons.
// Buttons, check boxes, fields and item views that have the focus get a
// two-pixel ring in focus().
class FocusStyle : public QProxyStyle {
 public:
  FocusStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool ringed = element == PE_PanelButtonCommand || element == PE_FrameFocusRect ||
                        element == PE_FrameLineEdit || element == PE_IndicatorCheckBox;
    if (!ringed || !(option->state & State_HasFocus)) return;
    // A list's rows draw their own selection; the view's frame shows its focus.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractItemView*>(widget)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(focus(), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 3, 3);
    painter->restore();
  }

  // Buttons keep some room at their sides, so that their text never runs
  // to the edge of the bevel.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize out = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_PushButton) out.rwidth() += 2 * sidePadding;
    return out;
  }

 private:
  static constexpr int sidePadding = 8;
};

}  // namespace

QPalette palette() {
  QPalette p;
  const QColor text = grey(0.92);
  const QColor button = grey(0.22);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, back());
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, panel());
    p.setColor(group, QPalette::AlternateBase, back());
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, button);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::BrightText, Qt::white);
    p.setColor(group, QPalette::ToolTipBase, panel());
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::PlaceholderText, dim());
    p.setColor(group, QPalette::Link, safe());
    p.setColor(group, QPalette::Light, grey(0.30));
    p.setColor(group, QPalette::Midlight, grey(0.25));
    p.setColor(group, QPalette::Mid, grey(0.20));
    p.setColor(group, QPalette::Dark, grey(0.08));
    p.setColor(group, QPalette::Shadow, Qt::black);
  }
  p.setColor(QPalette::Active, QPalette::Highlight, grey(0.32));
  p.setColor(QPalette::Inactive, QPalette::Highlight, grey(0.26));
  p.setColor(QPalette::All, QPalette::HighlightedText, Qt::white);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, grey(0.45));
  p.setColor(QPalette::Disabled, QPalette::Window, back());
  p.setColor(QPalette::Disabled, QPalette::Base, panel());
  p.setColor(QPalette::Disabled, QPalette::Button, grey(0.18));
  p.setColor(QPalette::Disabled, QPalette::Highlight, grey(0.22));
  return p;
}

void apply(QApplication& app) {
  app.setStyle(new FocusStyle);
  app.setPalette(palette());
}

}  // namespace tolvane::Look
