#pragma once

#include <QUuid>
#include <QWidget>

class QLabel;

namespace tolvane {

class Model;

// The content area for one item: the dropped JPEG beside its raw, the
// headline, the reasons and every copy. For now it names the picture and
// leaves the rest of the area to the window's background. Built afresh for
// each item, so state held inside starts over. Main thread only.
class ResultView : public QWidget {
  Q_OBJECT

 public:
  ResultView(Model& model, const QUuid& item, QWidget* parent = nullptr);

  const QUuid& item() const { return item_; }

 private:
  Model& model_;
  QUuid item_;
  QLabel* name_;
};

}  // namespace tolvane
