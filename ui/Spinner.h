#pragma once

#include <QWidget>

class QPainter;
class QRectF;
class QTimer;

namespace tolvane {

// A small spinning progress indicator: twelve spokes that turn while the
// widget is shown. Main thread only.
class Spinner : public QWidget {
  Q_OBJECT

 public:
  explicit Spinner(int size = 16, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {size_, size_}; }

  // Paints the spokes into `box` at `phase` (the brightest spoke, 0 to 11),
  // for views that draw rows themselves. Leaves the painter as it was.
  static void paint(QPainter& painter, const QRectF& box, int phase);

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  int size_;
  int phase_ = 0;
  QTimer* timer_;
};

}  // namespace tolvane
