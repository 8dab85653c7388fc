#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace tolvane {

class Model;
class ItemRows;
class ItemList;
class DropPrompt;
class ResultView;
class DriveBar;

// The whole content of the main window: the item list (only for two or more
// items) and a rule, the result view of the current item or the drop prompt,
// a rule and the drive bar, on the window's background. The whole view takes
// dropped files and folders, outlined while they are dragged over it, and
// shows the model's message in an alert. Main thread only.
class MainView : public QWidget {
  Q_OBJECT

 public:
  // What the view's buttons ask of the application.
  struct Actions {
    std::function<void()> choose;   // the open panel
    std::function<void()> help;     // the help window
    std::function<void()> copyOut;  // the copy-out's folder panel
  };

  MainView(Model& model, Actions actions, QWidget* parent = nullptr);
  ~MainView() override;

  // Mirrors the model's items for the list and for the counts of the menus.
  ItemRows& rows() const { return *rows_; }
  ItemList* itemList() const { return list_; }
  DropPrompt* dropPrompt() const { return prompt_; }
  ResultView* resultView() const { return result_; }
  DriveBar* driveBar() const { return bar_; }
  // The alert showing the model's message, while there is one.
  QMessageBox* alert() const { return alert_; }
  // Files are being dragged over the window.
  bool over() const { return over_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void itemsChanged();
  void itemChanged(const QUuid& id);
  void showContent();
  void showMessage();
  void setOver(bool over);

  Model& model_;
  Actions actions_;
  ItemRows* rows_;
  QWidget* listColumn_;  // the list and the rule after it
  ItemList* list_;
  QWidget* content_;
  DropPrompt* prompt_ = nullptr;
  ResultView* result_ = nullptr;
  DriveBar* bar_;
  QWidget* outline_;
  QPointer<QMessageBox> alert_;
  bool over_ = false;
};

}  // namespace tolvane
