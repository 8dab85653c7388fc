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
// <total> found" (for the names of a list, with how many were found in its
// shoot, elsewhere and not at all), one row per item with a spinner while it
// is looked for and its mark once answered (several can be picked, and
// Delete takes them out), "Not found only" to show only what still needs
// attention, and the button that copies the found raws out, which shows the
// copy-out's progress beside a Stop button while it runs. Picking a row
// selects that item in the model. Main thread only.
class ItemList : public QWidget {
  Q_OBJECT

 public:
  // `rows` mirrors the model's items and outlives the list; `copyOut` asks
  // for the folder and starts the copy-out.
  ItemList(Model& model, ItemRows& rows, std::function<void()> copyOut, QWidget* parent = nullptr);

  QLabel* header() const { return header_; }
  // Shown while the items are names of a list.
  QLabel* summary() const { return summary_; }
  QListView* view() const { return view_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* stopButton() const { return stop_; }
  // "Not found only (N)": while on, the list shows only the answered items
  // that are not found.
  QPushButton* notFoundOnly() const { return notFoundOnly_; }
  // Delete (or Backspace) in the list: takes the selected items out of it.
  void removeSelected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void filter();
  void showCounts();
  void showSummary();
  void showCurrent();
  void picked();
  void spin();

  Model& model_;
  ItemRows& rows_;
  QLabel* header_;
  QPushButton* notFoundOnly_;
  QLabel* summary_;
  bool summaryDue_ = false;
  QListView* view_;
  QPushButton* copy_;
  QPushButton* stop_;
  QTimer* spinner_;
  int phase_ = 0;  // the spinners' turn, in twelfths
};

}  // namespace tolvane
