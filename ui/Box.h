#pragma once

#include <QWidget>

namespace tolvane {

// A box inside the result view: a rounded rectangle filled with the panel
// colour, its content 12 pixels in. Main thread only.
class Box : public QWidget {
  Q_OBJECT

 public:
  explicit Box(QWidget* parent = nullptr);

  static constexpr int margin = 12;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace tolvane
