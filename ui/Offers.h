#pragma once

#include <QWidget>

#include "capture/Shot.h"

class QBoxLayout;
class QPushButton;

namespace tolvane {

class Model;

// The two ways beyond the index's cheap evidence, each offered where it can
// help or shown with its progress and "Stop" while it runs: "Look Harder"
// for a JPEG with a capture time, and "Look by Picture" for an item with a
// `picture` (a name of a list has none). Each offer comes
// with a note on what it does: beside it, or, `compact` (under an unsure
// answer, where room is short), as its tip, the two buttons on one line.
// Built from the model's state of the moment; its owner makes a new one
// when that changes. Main thread only.
class Offers : public QWidget {
  Q_OBJECT

 public:
  Offers(Model& model, const Shot& shot, bool picture, bool compact, QWidget* parent = nullptr);

  // Look Harder, or the Stop of its run; none when it cannot help.
  QPushButton* button() const { return button_; }
  // Look by Picture, or the Stop of its run; none without a picture.
  QPushButton* pictureButton() const { return pictureButton_; }

 private:
  // A run going on: a spinner, its progress and "Stop".
  QPushButton* running(const QString& progress, Model& model, void (Model::*stop)());
  // A run offered: its button and a note on what it does.
  QPushButton* offer(const QString& action, Model& model, void (Model::*start)(), const QString& note);

  bool compact_;
  QBoxLayout* layout_;
  QPushButton* button_ = nullptr;
  QPushButton* pictureButton_ = nullptr;
};

}  // namespace tolvane
