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
// time; under it the progress of a look-by-picture run with "Stop", or
// "Look by Picture" for an item with a picture (a name of a list has none).
// While drives are read, only a note that the view will update. Built
// from the model's state of the moment; the result view makes a new one when
// that changes. Main thread only.
class Missing : public Box {
  Q_OBJECT

 public:
  Missing(Model& model, const Shot& shot, bool picture = true, QWidget* parent = nullptr);

  // Every text the panel shows, top to bottom.
  QStringList texts() const;
  QPushButton* button() const { return button_; }
  QPushButton* pictureButton() const { return pictureButton_; }

 private:
  QLabel* add(const QString& text, const QColor& colour);
  // A row of a run going on: a spinner, its progress and "Stop".
  QPushButton* running(const QString& progress, Model& model, void (Model::*stop)());
  // A row that offers a run: its button and a note on what it does.
  QPushButton* offer(const QString& action, Model& model, void (Model::*start)(), const QString& note);

  QPushButton* button_ = nullptr;
  QPushButton* pictureButton_ = nullptr;
};

}  // namespace tolvane
