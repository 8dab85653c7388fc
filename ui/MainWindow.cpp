#include "ui/MainWindow.h"

#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include "model/Model.h"
#include "platform/linux/Animations.h"
#include "ui/App.h"
#include "ui/Film.h"
#include "ui/MainView.h"
#include "ui/Splash.h"

namespace tolvane {

MainWindow::MainWindow(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName("main");
  setWindowTitle("Tolvane");
  setMinimumSize(760, 540);
  resize(980, 680);

  view_ = new MainView(
      app_.model(), {[this] { app_.choose(this); }, [this] { app_.showHelp(); }, [this] { app_.copyOut(this); }}, this);
  setCentralWidget(view_);

  QMenu* file = menuBar()->addMenu("&File");
  QAction* open = file->addAction("Open…", this, [this] { app_.choose(this); });
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  copy_ = file->addAction("Copy Raws to a Folder…", this, [this] { app_.copyOut(this); });
  copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  file->addSeparator();
  QAction* splash = file->addAction("Show the Opening");
  splash->setCheckable(true);
  splash->setChecked(app_.splash());
  connect(splash, &QAction::toggled, this, [this](bool on) { app_.setSplash(on); });
  QAction* jingle = file->addAction("Opening Sound");
  jingle->setCheckable(true);
  jingle->setChecked(app_.jingle());
  connect(jingle, &QAction::toggled, this, [this](bool on) { app_.setJingle(on); });
  file->addAction("Play the Opening", this, [this] { app_.setPlaying(true); });
  file->addSeparator();
  QAction* again = file->addAction("Look Through the Drives Again", this, [this] { app_.model().refresh(true); });
  again->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  // Where the desktop has no application menu, quitting sits at the end of File.
  file->addSeparator();
  QAction* quit = file->addAction("Quit Tolvane", this, [] { QApplication::closeAllWindows(); });
  quit->setShortcut(QKeySequence::Quit);

  QMenu* help = menuBar()->addMenu("&Help");
  QAction* helpItem = help->addAction("Tolvane Help", this, [this] { app_.showHelp(); });
  // The question mark is a shifted key on most keyboards, and some desktops
  // report the Shift with it.
  helpItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Question), QKeySequence(Qt::Key_F1)});

  connect(&app_.model(), &Model::countsChanged, this, &MainWindow::showCounts);
  connect(&app_.model(), &Model::copyingChanged, this, &MainWindow::showCounts);
  showCounts();

  connect(&app_, &App::playingChanged, this, &MainWindow::showOpening);
  showOpening();
}

Splash* MainWindow::splash() const { return splash_; }

void MainWindow::showOpening() {
  if (!app_.playing()) {
    // However the opening ends, it goes, and its players stop with it.
    if (splash_) {
      if (Film* film = splash_->film()) film->stop();
      splash_->hide();
      // With the overlay its players go, and the memory the media stack
      // held while it played goes back to the system once they have.
      connect(splash_, &QObject::destroyed, [] { malloc_trim(0); });
      splash_->deleteLater();
    }
    splash_ = nullptr;
    return;
  }
  if (splash_) return;
  splash_ = new Splash(
      app_.jingle(), Animations::off(), [this] { app_.setPlaying(false); }, this);
  splash_->setGeometry(rect());
  splash_->raise();
  // Last: an opening that cannot play (animations off, no media backend)
  // ends within show() and takes the overlay away at once.
  splash_->show();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (splash_) splash_->setGeometry(rect());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  app_.model().stopCopying();
  QMainWindow::closeEvent(event);
}

QAction* MainWindow::action(const QString& text) const {
  for (QAction* menu : menuBar()->actions())
    if (menu->menu())
      for (QAction* item : menu->menu()->actions())
        if (item->text() == text) return item;
  return nullptr;
}

void MainWindow::showCounts() { copy_->setEnabled(app_.model().copyableCount() > 0 && !app_.model().copying()); }

}  // namespace tolvane
