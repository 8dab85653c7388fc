#include "ui/Missing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/Look.h"
#include "ui/Spinner.h"
#include "ui/Type.h"
#include "ui/Wording.h"

namespace tolvane {

Missing::Missing(Model& model, const Shot& shot, QWidget* parent) : Box(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(8);

  if (model.scanning()) {
    add("The drives are still being read. This will update by itself.", QColor());
    return;
  }

  int looked = 0;
  QStringList notLooked;
  for (const Drive& d : model.drives()) {
    if (d.connected && !d.skip && d.scanned) {
      ++looked;
    } else {
      notLooked << Wording::shown(d.name);
    }
  }
  add(QString("Looked on %1 connected drives.").arg(looked), QColor());
  if (!notLooked.isEmpty()) add("Not looked at now: " + notLooked.join(", "), Look::dim());

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  if (const auto& harder = model.harder()) {
    row->addWidget(new Spinner(14, this));
    const QString progress = harder->second < 1 ? QString("Reading capture times")
                                                : QString("Reading capture times: %1 of %2")
                                                      .arg(Wording::count(harder->first), Wording::count(harder->second));
    row->addWidget(Type::label(Type::body, QColor(), this, progress));
    button_ = new QPushButton("Stop", this);
    connect(button_, &QPushButton::clicked, &model, &Model::stopLookingHarder);
    row->addWidget(button_);
  } else if (shot.valid()) {
    button_ = new QPushButton("Look Harder", this);
    connect(button_, &QPushButton::clicked, &model, &Model::lookHarder);
    row->addWidget(button_);
    row->addWidget(Type::label(Type::body, Look::dim(), this,
                               "Reads the capture time inside every raw. Finds renamed files, but can take a long "
                               "time on a NAS."));
  } else {
    delete row;
    return;
  }
  row->addStretch(1);
  column->addLayout(row);
}

QLabel* Missing::add(const QString& text, const QColor& colour) {
  QLabel* label = Type::label(Type::body, colour, this, text);
  label->setWordWrap(true);
  layout()->addWidget(label);
  return label;
}

QStringList Missing::texts() const {
  QStringList out;
  for (const QLabel* label : findChildren<QLabel*>()) out << label->text();
  for (const QPushButton* b : findChildren<QPushButton*>()) out << b->text();
  return out;
}

}  // namespace tolvane
