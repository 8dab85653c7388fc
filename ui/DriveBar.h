#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tolvane {

class Model;
class HelpButton;
class ConnectButton;
class DriveList;
class ElidedLabel;
class Spinner;

// The strip along the bottom of the main window: a spinner and what is being
// read, or how many raws the index knows on how many drives; network shares
// that are away with a button to connect them; shares that do not answer;
// how many drives had trouble; the help button and "Drives", which opens the
// drive list in a popup. Redraws whenever the drives, the reads, the
// troubles, the connects or the shares' answering change. Main thread only.
class DriveBar : public QWidget {
  Q_OBJECT

 public:
  // `help` opens the help window.
  DriveBar(Model& model, std::function<void()> help, QWidget* parent = nullptr);

  HelpButton* helpButton() const { return help_; }
  Spinner* spinner() const { return spinner_; }
  ElidedLabel* status() const { return status_; }
  QLabel* awayText() const { return away_; }
  ConnectButton* connectButton() const { return connect_; }
  // "NAME isn't answering", or how many shares aren't.
  QLabel* silentText() const { return silent_; }
  QLabel* troubles() const { return troubles_; }
  QPushButton* drivesButton() const { return drives_; }
  // The drive list while it is open.
  DriveList* list() const { return list_; }
  bool open() const { return list_ != nullptr; }
  void setOpen(bool open);

  // The status line for the model's state now.
  static QString statusOf(const Model& model);

 private:
  void refresh();

  Model& model_;
  Spinner* spinner_;
  ElidedLabel* status_;
  QLabel* away_;
  ConnectButton* connect_;
  QLabel* silent_;
  QWidget* trouble_;
  QLabel* troubles_;
  HelpButton* help_;
  QPushButton* drives_;
  QPointer<QWidget> popup_;
  DriveList* list_ = nullptr;
};

}  // namespace tolvane
