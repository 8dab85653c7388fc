#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace tolvane {

class Model;
class HelpButton;

// The strip along the bottom of the main window: what the index knows or
// what is being read, drives that need a look, the help button and the
// drive list. For now it holds the help button at its trailing end. Main
// thread only.
class DriveBar : public QWidget {
  Q_OBJECT

 public:
  // `help` opens the help window.
  DriveBar(Model& model, std::function<void()> help, QWidget* parent = nullptr);

  HelpButton* helpButton() const { return help_; }

 private:
  Model& model_;
  QHBoxLayout* row_;
  HelpButton* help_;
};

}  // namespace tolvane
