/*
 * Stacks a thumbnail over a title and a file name, with the thumbnail taking the spare height.
 * show() fills all three from one call, so the picture and its captions change together.
 */
#include "ui/Frame.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/ElidedLabel.h"
#include "ui/Look.h"
#include "ui/Thumb.h"
#include "ui/Type.h"

namespace tolvane {

Frame::Frame(QWidget* parent) : QWidget(parent) {
  thumb_ = new Thumb(1400, notConnected(), this);
  thumb_->setBacked(true);
  thumb_->setDraggable(true);
  thumb_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  title_ = Type::label(Type::caption, Look::dim(), this);
  name_ = new ElidedLabel(this);
  name_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(thumb_, 1);
  column->addWidget(title_);
  column->addWidget(name_);
}

QString Frame::notConnected() { return tr("Not connected"); }

// Hides QWidget::show() by name, so show() without arguments does not compile on a Frame.
void Frame::show(const QString& title, const QString& name, const std::optional<std::string>& path,
                 const QString& missing) {
  title_->setText(title);
  name_->setFullText(name);
  // Set first, so the words for an absent picture are in place when the path arrives.
  thumb_->setMissing(missing);
  thumb_->setPath(path);
}

}  // namespace tolvane
