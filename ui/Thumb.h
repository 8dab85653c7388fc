#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMimeData;

namespace tolvane {

class Spinner;

// One picture: the preview of the file at `path`, scaled to fit without
// cropping. While it loads a spinner turns; a file without a preview reads
// "No preview"; without a path the view shows a symbol (the drive's) and the
// `missing` text. Optionally dragged out of the window as its file.
//
// Previews are made off the main thread, one task per path: setting another
// path drops the task under way, whose late result is never shown. Main
// thread only.
class Thumb : public QWidget {
  Q_OBJECT

 public:
  // Makes a preview whose longer side is at most `size` pixels, or a null
  // image. Runs on a background thread.
  using Loader = std::function<QImage(const std::string& path, int size)>;
  // Tests stand in for the picture loader; an empty loader restores it.
  static void setLoader(Loader loader);

  Thumb(int size, QString missing, QWidget* parent = nullptr);
  ~Thumb() override;

  // Starts loading the preview of `path` unless it is the one shown already.
  void setPath(const std::optional<std::string>& path);
  void setMissing(const QString& missing);
  // The symbol shown above `missing` without a path; the drive's unless set.
  void setSymbol(const QString& symbol);
  const QString& symbol() const { return symbol_; }
  // Fills the picture's area with the dark frame colour, rounded.
  void setBacked(bool backed);
  // A drag from the picture carries its file.
  void setDraggable(bool draggable) { draggable_ = draggable; }

  const std::optional<std::string>& path() const { return path_; }
  const QString& missing() const { return missing_; }
  const QImage& image() const { return image_; }
  // Loading has ended, with or without a picture.
  bool done() const { return done_; }
  // What a drag from the picture carries: its file's URL; none without a
  // path. The caller owns it.
  QMimeData* dragData() const;

 signals:
  void loaded();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void load();

  int size_;
  QString missing_;
  QString symbol_ = "externaldrive.badge.xmark";
  std::optional<std::string> path_;
  QImage image_;
  bool done_ = false;
  bool started_ = false;  // a path was given, none included
  bool backed_ = false;
  bool draggable_ = false;
  QPoint pressed_;
  // Which load is wanted now; a task whose number differs is stale.
  std::shared_ptr<std::atomic<std::uint64_t>> wanted_;
  Spinner* spinner_;
};

}  // namespace tolvane
