/*
 * Loads one preview at a time on a worker pool and paints it, or a text or symbol in its place.
 * Giving a new path starts a load, whose task queues its image back to the main thread; there the
 * widget's members change and the signal goes out. Loads are numbered through a shared counter,
 * and a result whose number is no longer current is dropped. A press and a long enough move start
 * a drag of the file.
 */
#include "ui/Thumb.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <atomic>

#include "model/Pools.h"
#include "pictures/Picture.h"
#include "ui/FileUrls.h"
#include "ui/Look.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

namespace tolvane {

namespace {

Thumb::Loader& loader() {
  static Thumb::Loader current;
  return current;
}

}  // namespace

void Thumb::setLoader(Loader l) { loader() = std::move(l); }

Thumb::Thumb(int size, QString missing, QWidget* parent)
    : QWidget(parent),
      size_(size),
      missing_(std::move(missing)),
      wanted_(std::make_shared<std::atomic<std::uint64_t>>(0)),
      spinner_(new Spinner(16, this)) {
  spinner_->hide();
  setMinimumSize(32, 32);
}

// Raising the number makes tasks still waiting quit before they decode. They share ownership of
// the counter, so it outlives the widget.
Thumb::~Thumb() { ++*wanted_; }

// path_ starts out empty, so without started_ a first call with no path would pass for a repeat. A
// repeated path isn't read again, even if its file has changed.
void Thumb::setPath(const std::optional<std::string>& path) {
  if (started_ && path == path_) return;
  started_ = true;
  path_ = path;
  load();
}

void Thumb::setMissing(const QString& missing) {
  missing_ = missing;
  update();
}

void Thumb::setBacked(bool backed) {
  backed_ = backed;
  update();
}

void Thumb::load() {
  const std::uint64_t ticket = ++*wanted_;
  image_ = QImage();
  done_ = false;
  spinner_->setVisible(path_.has_value());
  update();
  if (!path_) return;

  // Copied on the main thread, so a later setLoader changes only later loads.
  Loader load = loader() ? loader() : Loader(&Picture::load);
  Pools::userInitiated().async(
      [load = std::move(load), path = *path_, size = size_, ticket, wanted = wanted_, self = QPointer<Thumb>(this)] {
        // With path A as load 1 and B as load 2, A's task finds 2 here and quits without decoding.
        if (wanted->load() != ticket) return;
        QImage image = load(path, size);
        // The widget may be gone by now, so qApp is the context, and self is tested only on the
        // main thread.
        QMetaObject::invokeMethod(
            qApp,
            [image = std::move(image), ticket, wanted, self] {
              // The view went, or shows another file now.
              if (!self || wanted->load() != ticket) return;
              self->image_ = image;
              self->done_ = true;
              self->spinner_->hide();
              self->update();
              emit self->loaded();
            },
            Qt::QueuedConnection);
      });
}

void Thumb::setSymbol(const QString& symbol) {
  if (symbol == symbol_) return;
  symbol_ = symbol;
  update();
}

void Thumb::resizeEvent(QResizeEvent*) {
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void Thumb::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = rect();
  if (backed_) {
    QPainterPath round;
    round.addRoundedRect(box, 6, 6);
    // The clip stays on for what follows, so the picture's corners are rounded too.
    painter.setClipPath(round);
    painter.fillRect(box, QColor::fromRgbF(0.07, 0.07, 0.07));
  }
  if (!image_.isNull()) {
    // A 400 by 300 picture in a 200 by 200 box becomes 200 by 150, its top at 25. Smaller pictures
    // are enlarged.
    QSizeF fitted = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                        fitted.height());
    painter.drawImage(target, image_);
    return;
  }
  painter.setPen(Look::dim());
  if (path_) {
    if (done_) painter.drawText(box, Qt::AlignCenter, tr("No preview"));
    return;
  }
  // The symbol and what is missing, centred as one column.
  const int margin = 8, symbol = 22, gap = 8;
  const QRectF room = box.adjusted(margin, margin, -margin, -margin);
  // Measured with the flags it is drawn with, so the lines break alike.
  const QRectF text = missing_.isEmpty() ? QRectF()
                                         : painter.fontMetrics().boundingRect(
                                               room.toRect(), Qt::AlignHCenter | Qt::TextWordWrap, missing_);
  const qreal height = symbol + (missing_.isEmpty() ? 0 : gap + text.height());
  const qreal top = box.center().y() - height / 2;
  Symbols::paint(painter, QRectF(box.center().x() - symbol / 2.0, top, symbol, symbol), symbol_, Look::dim());
  if (!missing_.isEmpty())
    painter.drawText(QRectF(room.left(), top + symbol + gap, room.width(), text.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, missing_);
}

QMimeData* Thumb::dragData() const {
  if (!path_) return nullptr;
  auto* data = new QMimeData;
  data->setUrls({FileUrls::url(*path_)});
  return data;
}

void Thumb::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->position().toPoint();
  QWidget::mousePressEvent(event);
}

void Thumb::mouseMoveEvent(QMouseEvent* event) {
  if (!draggable_ || !path_ || !(event->buttons() & Qt::LeftButton) ||
      (event->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance()) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  auto* drag = new QDrag(this);
  drag->setMimeData(dragData());
  if (!image_.isNull()) drag->setPixmap(QPixmap::fromImage(image_.scaled(96, 96, Qt::KeepAspectRatio)));
  drag->exec(Qt::CopyAction);
}

}  // namespace tolvane
