#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

namespace tolvane {

// A symbol of the interface (ui/Symbols.h) in one colour, standing among
// text. It is drawn afresh at every paint for the pixel ratio of the screen
// it is on, so it stays sharp on a screen of any scale and when its window
// moves to another; its size is in design pixels, scaled with the system
// font (Type::px). Main thread only.
class SymbolLabel : public QLabel {
  Q_OBJECT

 public:
  SymbolLabel(const QString& name, const QColor& colour, qreal size, QWidget* parent = nullptr);

  void setSymbol(const QString& name, const QColor& colour);
  const QString& symbol() const { return name_; }
  const QColor& colour() const { return colour_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString name_;
  QColor colour_;
  int side_;
};

}  // namespace tolvane
