/*
 * Plays an opening film once, fades it out and calls back. The first show event starts the film,
 * whose callback arms a timer for the fade, and the fade arms another for the end. Still mode, a
 * missing player, a failed start and a click all go straight to that same end, where a flag lets
 * the callback run a single time.
 */
#include "ui/Splash.h"

#include <QAccessibleWidget>
#include <QTimer>
#include <QVariantAnimation>

#include "platform/linux/MediaPlayback.h"
#include "ui/Film.h"
#include "ui/FilmView.h"

namespace tolvane {

namespace {

// The end is timed 20 ms past the fade's length, which leaves room for the animation's last step.
constexpr int playMs = 3600, fadeMs = 300, afterFadeMs = 320;

// To assistive technologies the overlay is one button, "Tolvane", whose
// film is hidden.
class SplashAccessible : public QAccessibleWidget {
 public:
  explicit SplashAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button, "Tolvane") {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* splashAccessible(const QString& className, QObject* object) {
  if (className == "tolvane::Splash" && object->isWidgetType())
    return new SplashAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

Splash::Splash(bool sound, bool still, std::function<void()> done, QWidget* parent, const QString& film)
    : QWidget(parent), sound_(sound), still_(still), done_(std::move(done)) {
  // The static makes the factory go in once per process, however many overlays are made.
  static const bool factory = (QAccessible::installFactory(splashAccessible), true);
  (void)factory;
  setAccessibleName("Tolvane");
  setCursor(Qt::PointingHandCursor);
  // Where the media backend cannot work, no player is made: making one
  // would crash inside the backend. The overlay then goes at once.
  if (MediaPlayback::works()) {
    film_ = new Film(film, this);
    view_ = new FilmView(film_->player(), this);
    // Clicks on the film fall through to the overlay, whose press handler ends the opening.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

Splash::~Splash() {
  if (film_) film_->stop();
}

void Splash::resizeEvent(QResizeEvent*) {
  if (view_) view_->setGeometry(rect());
}

void Splash::showEvent(QShowEvent*) {
  // A widget hidden and shown again gets another show event, which must not restart the film.
  if (started_) return;
  started_ = true;
  begin();
}

void Splash::begin() {
  if (still_ || !film_) {
    finish();
    return;
  }
  film_->start(sound_, [this](bool playing) {
    if (!playing) {
      finish();
      return;
    }
    QTimer::singleShot(playMs, this, &Splash::fade);
  });
}

void Splash::fade() {
  fading_ = new QVariantAnimation(this);
  fading_->setStartValue(0.0);
  fading_->setEndValue(1.0);
  fading_->setDuration(fadeMs);
  fading_->setEasingCurve(QEasingCurve::OutCubic);
  connect(fading_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    clear_ = value.toReal();
    // The view exists here, since the fade is reached only through a started film. At a value of
    // 0.25 its opacity is 0.75.
    view_->setOpacity(1 - clear_);
  });
  fading_->start();
  QTimer::singleShot(afterFadeMs, this, &Splash::finish);
}

void Splash::mousePressEvent(QMouseEvent*) {
  if (film_) film_->stop();
  finish();
}

void Splash::finish() {
  // A click doesn't cancel timers already armed, so a later call can still arrive and must do
  // nothing.
  if (finished_) return;
  finished_ = true;
  if (done_) done_();
}

}  // namespace tolvane
