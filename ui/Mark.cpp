/*
 * Turns how sure a match is into a symbol, a colour and a spoken label. One table function
 * supplies symbol and label, the colour is chosen beside it, and the static painter joins them for
 * callers that bring their own painter. The widget stores a sureness and goes through the same
 * functions, so both ways look alike.
 */
#include "ui/Mark.h"

#include <QPainter>

#include "ui/Look.h"
#include "ui/Symbols.h"

namespace tolvane {

namespace {

// The symbol and the spoken label for each state, kept together so that they
// cannot drift apart.
struct Face {
  const char* symbol;
  const char* label;
};

Face faceOf(std::optional<Sureness> sure, bool cameraJpeg) {
  constexpr Face none{"xmark.circle", QT_TRANSLATE_NOOP("tolvane::Mark", "Not found")};
  // The camera's JPEG counts only while there is no match; with a sureness set the flag changes
  // nothing.
  if (!sure && cameraJpeg) return {"camera.circle", QT_TRANSLATE_NOOP("tolvane::Mark", "Only the camera's JPEG")};
  if (!sure) return none;
  switch (*sure) {
    case Sureness::sure:
      return {"checkmark.circle.fill", QT_TRANSLATE_NOOP("tolvane::Mark", "Found")};
    case Sureness::likely:
      return {"checkmark.circle", QT_TRANSLATE_NOOP("tolvane::Mark", "Probably found")};
    case Sureness::name:
      return {"questionmark.circle", QT_TRANSLATE_NOOP("tolvane::Mark", "Check by eye")};
  }
  return none;
}

}  // namespace

QString Mark::symbol(std::optional<Sureness> sure, bool cameraJpeg) { return faceOf(sure, cameraJpeg).symbol; }

QColor Mark::colour(std::optional<Sureness> sure, bool cameraJpeg) {
  if (!sure) return cameraJpeg ? Look::maybe() : Look::dim();
  return *sure == Sureness::sure ? Look::good() : Look::maybe();
}

// The table holds untranslated text marked for the context "tolvane::Mark". tr() looks it up under
// that context at each call, so the two must stay the same.
QString Mark::label(std::optional<Sureness> sure, bool cameraJpeg) { return tr(faceOf(sure, cameraJpeg).label); }

void Mark::paint(QPainter& painter, const QRectF& box, std::optional<Sureness> sure, bool cameraJpeg) {
  Symbols::paint(painter, box, symbol(sure, cameraJpeg), colour(sure, cameraJpeg));
}

Mark::Mark(std::optional<Sureness> sure, int size, QWidget* parent) : QWidget(parent), size_(size) {
  setFixedSize(size, size);
  setSure(sure);
}

void Mark::setSure(std::optional<Sureness> sure) {
  sure_ = sure;
  setAccessibleName(label(sure));
  setToolTip(label(sure));
  update();
}

void Mark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, rect(), sure_);
}

}  // namespace tolvane
