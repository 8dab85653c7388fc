#pragma once

#include <QWidget>

class QLabel;

namespace tolvane {

class Spinner;

// What stands in for the raw when there is none to show: a spinner and
// "Still looking" while the search or the drives' reading goes on, else a
// large question mark; inside a dashed outline that ends level with the
// picture beside it. Main thread only.
class Empty : public QWidget {
  Q_OBJECT

 public:
  explicit Empty(QWidget* parent = nullptr);

  void setLooking(bool looking);
  bool looking() const { return looking_; }
  QLabel* text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool looking_ = false;
  Spinner* spinner_;
  QLabel* text_;
  QLabel* mark_;
};

}  // namespace tolvane
