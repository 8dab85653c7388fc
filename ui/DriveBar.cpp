#include "ui/DriveBar.h"

#include <QHBoxLayout>

#include "model/Model.h"
#include "ui/HelpButton.h"
#include "ui/Look.h"

namespace tolvane {

DriveBar::DriveBar(Model& model, std::function<void()> help, QWidget* parent) : QWidget(parent), model_(model) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Look::panel());
  setPalette(p);
  setMinimumHeight(36);

  help_ = new HelpButton(std::move(help), this);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(12, 6, 12, 6);
  row_->addStretch(1);
  row_->addWidget(help_);
}

}  // namespace tolvane
