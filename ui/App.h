#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "ui/Delegate.h"
#include "ui/FolderPanel.h"
#include "ui/HelpView.h"
#include "ui/ListPanel.h"
#include "ui/MainWindow.h"
#include "ui/OpenPanel.h"

class QWidget;

namespace tolvane {

class Model;
class Platform;

// The application: the one model for the life of the process, the main
// window and the help window, the opening's two settings ("splash" and
// "jingle", stored at once, true until changed) and whether the opening is
// on screen, and the road of files opened from outside into the model.
// Main thread only; the QApplication must exist first.
class App : public QObject {
  Q_OBJECT

 public:
  // `indexPath` absent: the index every run of the program uses.
  explicit App(Platform& platform, std::optional<std::string> indexPath = std::nullopt, QObject* parent = nullptr);
  ~App() override;

  // The program's entry: the self-check hook, the hand-over of a second
  // start's files, then the windows until the last one closes.
  static int main(int argc, char** argv);

  // Made on first use, kept until the application goes.
  Model& model();
  Delegate& delegate() { return delegate_; }

  // Makes the main window the first time and shows it; from then on files
  // opened from outside go to the model.
  MainWindow* showMain();
  MainWindow* mainWindow() const { return main_; }
  // Opens the help window, or brings the open one forward.
  HelpWindow* showHelp();
  HelpWindow* helpWindow() const { return help_; }

  // The open panel over `parent`; what is chosen goes to the model in one call.
  // `adding`: the chosen pictures join the list instead of replacing it.
  void choose(QWidget* parent, bool adding = false);
  OpenPanel* openPanel() const { return panel_; }
  // The found raws a copy-out can copy now go into a folder asked for in a
  // panel over `parent`; with none, nothing happens.
  void copyOut(QWidget* parent);
  FolderPanel* folderPanel() const { return folderPanel_; }
  // The panel of "Find from a List…" over `parent`, its field filled with
  // `text` (a paste on the window), or the open one brought forward; the
  // names found in it go to the model.
  void findFromList(QWidget* parent, const QString& text = {});
  ListPanel* listPanel() const { return list_; }

  bool splash() const;
  void setSplash(bool on);
  bool jingle() const;
  void setJingle(bool on);
  bool playing() const { return playing_; }
  void setPlaying(bool on);

 signals:
  void playingChanged();

 private:
  Platform& platform_;
  std::optional<std::string> indexPath_;
  std::unique_ptr<Model> model_;
  Delegate delegate_;
  QPointer<MainWindow> main_;
  QPointer<HelpWindow> help_;
  QPointer<OpenPanel> panel_;
  QPointer<FolderPanel> folderPanel_;
  QPointer<ListPanel> list_;
  bool playing_;
};

}  // namespace tolvane
