#pragma once

#include <QWidget>
#include <string>

#include "store/Drive.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace tolvane {

class Model;
class ConnectButton;
class SymbolLabel;

// One drive's row in the drive list: the checkbox that leaves it out of
// searches, its symbol, name and state, the note on it, the buttons to
// connect it or to open the privacy settings, and the context menu that
// forgets it while it is unplugged. `showDrive` brings the row to the drive as the
// model has it now, changing in place only what changed, so the list
// follows a read's progress without building its rows again. Main thread
// only.
class DriveRow : public QWidget {
  Q_OBJECT

 public:
  DriveRow(Model& model, const Drive& drive, QWidget* parent = nullptr);

  const std::string& id() const { return drive_.id; }
  void showDrive(const Drive& drive);

 private:
  Model& model_;
  Drive drive_;
  QCheckBox* use_;
  SymbolLabel* symbol_;
  QLabel* name_;
  QLabel* away_;
  QLabel* silent_;
  QLabel* note_;
  ConnectButton* connect_;
  QPushButton* settings_;
  QAction* forget_;
};

}  // namespace tolvane
