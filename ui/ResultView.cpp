#include "ui/ResultView.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/Look.h"

namespace tolvane {

ResultView::ResultView(Model& model, const QUuid& item, QWidget* parent) : QWidget(parent), model_(model), item_(item) {
  name_ = new QLabel(this);
  QPalette quiet = name_->palette();
  quiet.setColor(QPalette::WindowText, Look::dim());
  name_->setPalette(quiet);
  name_->setAlignment(Qt::AlignCenter);
  name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  for (const Item& each : model_.items())
    if (each.id == item_) name_->setText(QFile::decodeName(QByteArray::fromStdString(each.name())));

  auto* column = new QVBoxLayout(this);
  column->addWidget(name_, 1);
}

}  // namespace tolvane
