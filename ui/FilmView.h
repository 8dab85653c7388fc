#pragma once

#include <QImage>
#include <QWidget>

class QMediaPlayer;
class QVideoSink;

namespace tolvane {

// Draws a film player's pictures filling the whole view, cropped to fill it,
// on black, at an opacity that lets the window behind show through. Main
// thread only.
class FilmView : public QWidget {
  Q_OBJECT

 public:
  explicit FilmView(QMediaPlayer& player, QWidget* parent = nullptr);

  void setOpacity(qreal opacity);
  qreal opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QVideoSink* sink_;
  QImage frame_;
  qreal opacity_ = 1;
};

}  // namespace tolvane
