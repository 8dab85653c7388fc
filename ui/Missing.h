#pragma once

#include "capture/Shot.h"
#include "ui/Box.h"

class QLabel;
class QPushButton;

namespace tolvane {

class Model;

// What was searched when nothing was found, and what can still be done:
// the drives looked on and those not looked at, then either the progress of
// a look-harder run with "Stop", or "Look Harder" for a JPEG with a capture
// time. While drives are read, only a note that the view will update. Built
// from the model's state of the moment; the result view makes a new one when
// that changes. Main thread only.
class Missing : public Box {
  Q_OBJECT

 public:
  Missing(Model& model, const Shot& shot, QWidget* parent = nullptr);

  // Every text the panel shows, top to bottom.
  QStringList texts() const;
  QPushButton* button() const { return button_; }

 private:
  QLabel* add(const QString& text, const QColor& colour);

  QPushButton* button_ = nullptr;
};

}  // namespace tolvane
