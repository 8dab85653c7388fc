#include "ui/Mark.h"

#include <QPainter>

#include "ui/Look.h"
#include "ui/Symbols.h"

namespace tolvane {

QString Mark::symbol(std::optional<Sureness> sure) {
  if (!sure) return "xmark.circle";
  switch (*sure) {
    case Sureness::sure:
      return "checkmark.circle.fill";
    case Sureness::likely:
      return "checkmark.circle";
    case Sureness::name:
      return "questionmark.circle";
  }
  return "xmark.circle";
}

QColor Mark::colour(std::optional<Sureness> sure) {
  if (!sure) return Look::dim();
  return *sure == Sureness::sure ? Look::good() : Look::maybe();
}

QString Mark::label(std::optional<Sureness> sure) {
  if (!sure) return "Not found";
  switch (*sure) {
    case Sureness::sure:
      return "Found";
    case Sureness::likely:
      return "Probably found";
    case Sureness::name:
      return "Check by eye";
  }
  return "Not found";
}

void Mark::paint(QPainter& painter, const QRectF& box, std::optional<Sureness> sure) {
  Symbols::paint(painter, box, symbol(sure), colour(sure));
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
