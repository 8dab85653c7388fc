#include "ui/MainWindow.h"

#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>

#include "model/Model.h"
#include "platform/linux/Animations.h"
#include "ui/App.h"
#include "ui/FileUrls.h"
#include "ui/Film.h"
#include "ui/Keys.h"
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

  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* open = file->addAction(tr("Open…"), this, [this] { app_.choose(this); });
  open->setShortcut(Keys::open());
  QAction* add = file->addAction(tr("Add JPEGs…"), this, [this] { app_.choose(this, true); });
  add->setObjectName("addJpegs");
  add->setShortcut(Keys::add());
  file->addAction(tr("Find from a List…"), this, [this] { app_.findFromList(this); });
  copy_ = file->addAction(tr("Copy Raws to a Folder…"), this, [this] { app_.copyOut(this); });
  copy_->setShortcut(Keys::copy());
  file->addSeparator();
  QAction* splash = file->addAction(tr("Show the Opening"));
  splash->setCheckable(true);
  splash->setChecked(app_.splash());
  connect(splash, &QAction::toggled, this, [this](bool on) { app_.setSplash(on); });
  QAction* jingle = file->addAction(tr("Opening Sound"));
  jingle->setCheckable(true);
  jingle->setChecked(app_.jingle());
  connect(jingle, &QAction::toggled, this, [this](bool on) { app_.setJingle(on); });
  file->addAction(tr("Play the Opening"), this, [this] { app_.setPlaying(true); });
  file->addSeparator();
  QAction* again = file->addAction(tr("Look Through the Drives Again"), this, [this] { app_.model().refresh(true); });
  again->setShortcut(Keys::lookAgain());
  // Where the desktop has no application menu, quitting sits at the end of File.
  file->addSeparator();
  QAction* quit = file->addAction(tr("Quit Tolvane"), this, [] { QApplication::closeAllWindows(); });
  quit->setShortcut(QKeySequence::Quit);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* helpItem = help->addAction(tr("Tolvane Help"), this, [this] { app_.showHelp(); });
  helpItem->setShortcuts(Keys::help());

  // Ctrl+V on the window: files copied in the file manager are opened as a
  // drop; text is taken for a list of names.
  auto* paste = new QShortcut(Keys::paste(), this);
  paste->setContext(Qt::WindowShortcut);
  connect(paste, &QShortcut::activated, this, &MainWindow::paste);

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

void MainWindow::paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return;
  if (const std::vector<std::string> paths = FileUrls::paths(data); !paths.empty()) return app_.model().open(paths);
  if (data->hasText() && !data->text().trimmed().isEmpty()) app_.findFromList(this, data->text());
}

void MainWindow::showCounts() { copy_->setEnabled(app_.model().copyableCount() > 0 && !app_.model().copying()); }

}  // namespace tolvane
