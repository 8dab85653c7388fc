#pragma once

#include <QLabel>

namespace tolvane {

// A one-line label that shortens its text in the middle when it does not
// fit, keeping the whole text for tooltips and tests. Main thread only.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr, const QString& text = {});

  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();

  QString full_;
};

}  // namespace tolvane
