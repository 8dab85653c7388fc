#pragma once

#include <QWidget>
#include <vector>

#include "store/Drive.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tolvane {

class Model;
class DriveRow;

// The drive list in the drive bar's popup, 400 pixels wide: one row per
// drive the index knows, with a checkbox to leave it out of searches, its
// symbol, name and a one-line note on its state, buttons to connect it or to
// open the desktop's privacy settings, and a context menu to forget an
// unplugged drive; below, "Stop" while drives are read or "Look Again".
// Whenever the drives, the reads or the troubles change, each row is brought
// up to date in place (ui/DriveRow.h). Main thread only.
class DriveList : public QWidget {
  Q_OBJECT

 public:
  explicit DriveList(Model& model, QWidget* parent = nullptr);

  // The note under a drive's name, `now` in seconds since 1970.
  static QString noteOf(const Model& model, const Drive& drive, double now);

  // The drive rows, in the model's order.
  QList<QWidget*> rows() const;
  QPushButton* againButton() const { return again_; }

 private:
  void refresh();

  Model& model_;
  QScrollArea* scroll_;
  QWidget* rowsHolder_;
  QVBoxLayout* rowsColumn_;
  std::vector<DriveRow*> rows_;  // in the model's order
  QPushButton* again_;
};

}  // namespace tolvane
