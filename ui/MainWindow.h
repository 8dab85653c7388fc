#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;

namespace tolvane {

class App;
class MainView;
class Splash;

// The main window, "Tolvane": the main view and the menus. Its File menu
// opens pictures or a list of names, copies the found raws out, keeps the
// opening's settings and looks through the drives again; its Help menu opens
// the help window. Ctrl+V opens the files or the list of names on the
// clipboard. Main thread only.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(App& app, QWidget* parent = nullptr);

  MainView* view() const { return view_; }
  // The File and Help menus' items, by their text.
  QAction* action(const QString& text) const;
  // The opening over the window while the application plays it.
  Splash* splash() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A copy-out running when the window closes stops as its Stop button would.
  void closeEvent(QCloseEvent* event) override;

 private:
  void showCounts();
  void showOpening();
  void paste();

  App& app_;
  MainView* view_;
  QAction* copy_ = nullptr;
  QPointer<Splash> splash_;
};

}  // namespace tolvane
