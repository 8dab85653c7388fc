#pragma once

#include "capture/Shot.h"
#include "ui/Box.h"
#include "ui/Offers.h"

class QLabel;
class QPushButton;

namespace tolvane {

class Model;

// What was searched when nothing was found, and what can still be done:
// the drives looked on and those not looked at, then the Offers: Look
// Harder and Look by Picture (for an item with a picture: a name of a list
// has none), or their runs' progress. While drives are read, only a note
// that the view will update. Built
// from the model's state of the moment; the result view makes a new one when
// that changes. Main thread only.
class Missing : public Box {
  Q_OBJECT

 public:
  Missing(Model& model, const Shot& shot, bool picture = true, QWidget* parent = nullptr);

  // Every text the panel shows, top to bottom.
  QStringList texts() const;
  QPushButton* button() const { return offers_ ? offers_->button() : nullptr; }
  QPushButton* pictureButton() const { return offers_ ? offers_->pictureButton() : nullptr; }

 private:
  QLabel* add(const QString& text, const QColor& colour);

  Offers* offers_ = nullptr;  // none while the drives are read
};

}  // namespace tolvane
