/*
 * Receives the player's frames through a video sink, keeps the latest as an image and repaints
 * with it.
 */
#include "ui/FilmView.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace tolvane {

FilmView::FilmView(QMediaPlayer& player, QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this)) {
  player.setVideoSink(sink_);
  connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    frame_ = frame.toImage();
    update();
  });
}

void FilmView::setOpacity(qreal opacity) {
  opacity_ = opacity;
  update();
}

void FilmView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.fillRect(rect(), Qt::black);
  // Until the first frame arrives only the black is drawn.
  if (frame_.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // A 1920 by 1080 frame in a 1000 by 1000 view becomes about 1778 by 1000, and its left edge lies
  // at -389.
  const QSizeF filled = QSizeF(frame_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
  const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                      filled.height());
  painter.drawImage(target, frame_);
}

}  // namespace tolvane
