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
#include "ui/Words.h"

namespace tolvane {

Missing::Missing(Model& model, const Shot& shot, bool picture, QWidget* parent) : Box(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(8);

  // Nothing found is only worth as much as the index it was looked up in.
  if (const std::optional<Behind> outdated = model.outdated()) add(Words::behind(*outdated), Look::maybe());
  if (model.scanning()) {
    add(tr("The drives are still being read. This will update by itself."), QColor());
    return;
  }

  int looked = 0;
  QStringList notLooked;
  for (const Drive& d : model.drives()) {
    if (d.connected && !d.skip && d.scanned) {
      ++looked;
    } else {
      notLooked << Words::drive(d);
    }
  }
  add(tr("Looked on %n connected drives.", "", looked), QColor());
  if (!notLooked.isEmpty()) add(tr("Not looked at now: %1", "drive names").arg(notLooked.join(", ")), Look::dim());

  // "Reading ...: N of M" from a run's progress.
  const auto reading = [](const QString& what, const QString& counted,
                          const std::pair<std::int64_t, std::int64_t>& progress) {
    return progress.second < 1 ? what : counted.arg(Wording::count(progress.first), Wording::count(progress.second));
  };
  if (const auto& harder = model.harder())
    button_ = running(reading(tr("Reading capture times"), tr("Reading capture times: %1 of %2"), *harder), model,
                      &Model::stopLookingHarder);
  else if (shot.valid())
    button_ = offer(tr("Look Harder"), model, &Model::lookHarder,
                    tr("Reads the capture time inside every raw. Finds renamed files, but can take a long time on a "
                       "NAS."));

  // For a picture with nothing else to go on, such as one sent back by a
  // messenger, only the picture itself is left.
  if (!picture) return;
  if (const auto& byPicture = model.byPicture())
    pictureButton_ = running(reading(tr("Reading previews"), tr("Reading previews: %1 of %2"), *byPicture), model,
                             &Model::stopLookingByPicture);
  else
    pictureButton_ = offer(tr("Look by Picture"), model, &Model::lookByPicture,
                           tr("Compares it with the preview inside every raw. Finds pictures that lost their name and "
                              "tags."));
}

QPushButton* Missing::running(const QString& progress, Model& model, void (Model::*stop)()) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new Spinner(14, this));
  row->addWidget(Type::label(Type::body, QColor(), this, progress));
  auto* button = new QPushButton(tr("Stop"), this);
  connect(button, &QPushButton::clicked, &model, stop);
  row->addWidget(button);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  return button;
}

QPushButton* Missing::offer(const QString& action, Model& model, void (Model::*start)(), const QString& note) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  auto* button = new QPushButton(action, this);
  connect(button, &QPushButton::clicked, &model, start);
  row->addWidget(button, 0, Qt::AlignTop);
  // Wrapped, for languages that say it at greater length.
  QLabel* said = Type::label(Type::body, Look::dim(), this, note);
  said->setWordWrap(true);
  row->addWidget(said, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  return button;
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
