#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace tolvane {

class SymbolLabel;

// What the content area shows while there is nothing to show: the photo
// symbol, "Drop in a JPEG", a line of explanation and the "Choose…" button,
// inside a dashed outline that turns to the drop highlight while files are
// dragged over the window. Main thread only.
class DropPrompt : public QWidget {
  Q_OBJECT

 public:
  // `choose` opens the open panel.
  explicit DropPrompt(std::function<void()> choose, QWidget* parent = nullptr);

  // Files are being dragged over the window.
  void setOver(bool over);
  bool over() const { return over_; }

  SymbolLabel* symbol() const { return symbol_; }
  QLabel* title() const { return title_; }
  QLabel* subtitle() const { return subtitle_; }
  QPushButton* chooseButton() const { return choose_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void showSymbol();

  bool over_ = false;
  SymbolLabel* symbol_;
  QLabel* title_;
  QLabel* subtitle_;
  QPushButton* choose_;
};

}  // namespace tolvane
