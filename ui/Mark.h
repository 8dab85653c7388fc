#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

#include "match/Match.h"

// The status symbol for how sure a match is; none means there is no match,
// and `cameraJpeg` that there is none but the camera's JPEG was found.
namespace tolvane {

class Mark : public QWidget {
  Q_OBJECT

 public:
  // The symbol, its colour and the label a screen reader speaks.
  static QString symbol(std::optional<Sureness> sure, bool cameraJpeg = false);
  static QColor colour(std::optional<Sureness> sure, bool cameraJpeg = false);
  static QString label(std::optional<Sureness> sure, bool cameraJpeg = false);

  // Paints the mark into `box`, for views that draw rows themselves.
  static void paint(QPainter& painter, const QRectF& box, std::optional<Sureness> sure, bool cameraJpeg = false);

  // A widget `size` pixels square showing the mark.
  explicit Mark(std::optional<Sureness> sure, int size = 12, QWidget* parent = nullptr);

  std::optional<Sureness> sure() const { return sure_; }
  void setSure(std::optional<Sureness> sure);

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::optional<Sureness> sure_;
  int size_;
};

}  // namespace tolvane
