#pragma once

#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace tolvane {

class Film;
class FilmView;

// The opening over the whole main window: the film (with the jingle when
// `sound` is on) for 3.6 seconds, then a 0.3-second fade, then `done`. A
// click ends it at once. Where the desktop has animations turned off
// (`still`), or the film cannot play, it calls `done` at once without
// playing anything. `done` is called once; the owner then removes the
// overlay, which stops film and jingle whenever it goes. Main thread only.
class Splash : public QWidget {
  Q_OBJECT

 public:
  Splash(bool sound, bool still, std::function<void()> done, QWidget* parent = nullptr,
         const QString& film = ":/opening.mp4");
  ~Splash() override;

  // The players; none where the media backend cannot work.
  Film* film() const { return film_; }
  // How far the fade has gone, 0 to 1.
  qreal clear() const { return clear_; }

 protected:
  void showEvent(QShowEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void begin();
  void fade();
  void finish();

  bool sound_;
  bool still_;
  std::function<void()> done_;
  bool started_ = false;
  bool finished_ = false;
  qreal clear_ = 0;
  Film* film_ = nullptr;
  FilmView* view_ = nullptr;
  QVariantAnimation* fading_ = nullptr;
};

}  // namespace tolvane
