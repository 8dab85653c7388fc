#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace tolvane {

class Model;
class ItemRows;

// The column of dropped pictures beside the result view: "<found> of
// <total> found", one row per item with a spinner while it is looked for and
// its mark once answered, and the button that copies the found raws out,
// which shows the copy-out's progress beside a Stop button while it runs.
// Picking a row selects that item in the model. Main thread only.
class ItemList : public QWidget {
  Q_OBJECT

 public:
  // `rows` mirrors the model's items and outlives the list; `copyOut` asks
  // for the folder and starts the copy-out.
  ItemList(Model& model, ItemRows& rows, std::function<void()> copyOut, QWidget* parent = nullptr);

  QLabel* header() const { return header_; }
  QListView* view() const { return view_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* stopButton() const { return stop_; }

 private:
  void showCounts();
  void showCurrent();
  void picked();
  void spin();

  Model& model_;
  ItemRows& rows_;
  QLabel* header_;
  QListView* view_;
  QPushButton* copy_;
  QPushButton* stop_;
  QTimer* spinner_;
  int phase_ = 0;  // the spinners' turn, in twelfths
};

}  // namespace tolvane
