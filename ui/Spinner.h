#pragma once

#include <QWidget>

class QTimer;

namespace tolvane {

// A small spinning progress indicator: twelve spokes that turn while the
// widget is shown. Main thread only.
class Spinner : public QWidget {
  Q_OBJECT

 public:
  explicit Spinner(int size = 16, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {size_, size_}; }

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
