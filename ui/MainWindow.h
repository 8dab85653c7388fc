#pragma once

#include <QMainWindow>

class QAction;

namespace tolvane {

class App;
class MainView;

// The main window, "Tolvane": the main view and the menus. Its File menu
// opens pictures, copies the found raws out, keeps the opening's settings and
// looks through the drives again; its Help menu opens the help window.
// Main thread only.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(App& app, QWidget* parent = nullptr);

  MainView* view() const { return view_; }
  // The File and Help menus' items, by their text.
  QAction* action(const QString& text) const;

 private:
  void showCounts();

  App& app_;
  MainView* view_;
  QAction* copy_ = nullptr;
};

}  // namespace tolvane
