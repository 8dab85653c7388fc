/*
 * Builds up to two controls from the model's state: a run in progress gets a spinner, its progress
 * and a stop button, and one not running gets a start button with a note. Clicks go straight to
 * the model, and nothing here changes afterwards, so progress moves on only when the owner builds
 * a new widget.
 */
#include "ui/Offers.h"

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

Offers::Offers(Model& model, const Shot& shot, bool picture, bool compact, QWidget* parent)
    : QWidget(parent), compact_(compact) {
  if (compact) {
    layout_ = new QHBoxLayout(this);
    layout_->setSpacing(12);
  } else {
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(8);
  }
  layout_->setContentsMargins(0, 0, 0, 0);

  // "Reading ...: N of M" from a run's progress.
  const auto reading = [](const QString& what, const QString& counted,
                          const std::pair<std::int64_t, std::int64_t>& progress) {
    // Without a total the plain text is used: progress of 5 out of 0 shows no numbers, while 5 out
    // of 40 fills both places.
    return progress.second < 1 ? what : counted.arg(Wording::count(progress.first), Wording::count(progress.second));
  };
  // A run in progress is shown whatever this shot holds, so that it can be stopped from here. With
  // no run and no valid shot, button_ stays null.
  if (const auto& harder = model.harder())
    button_ = running(reading(tr("Reading capture times"), tr("Reading capture times: %1 of %2"), *harder), model,
                      &Model::stopLookingHarder);
  else if (shot.valid())
    button_ = offer(tr("Look Harder"), model, &Model::lookHarder,
                    tr("Reads the capture time inside every raw. Finds renamed files, but can take a long time on a "
                       "NAS."));

  // For a picture with nothing else to go on, such as one sent back by a
  // messenger, only the picture itself is left.
  if (!picture) {
    // The stretch closes the single line and keeps its controls to the left; this early way out
    // needs its own.
    if (compact) layout_->addStretch(1);
    return;
  }
  if (const auto& byPicture = model.byPicture())
    pictureButton_ = running(reading(tr("Reading previews"), tr("Reading previews: %1 of %2"), *byPicture), model,
                             &Model::stopLookingByPicture);
  else
    pictureButton_ = offer(tr("Look by Picture"), model, &Model::lookByPicture,
                           tr("Compares it with the preview inside every raw. Finds pictures that lost their name and "
                              "tags."));
  if (compact) layout_->addStretch(1);
}

QPushButton* Offers::running(const QString& progress, Model& model, void (Model::*stop)()) {
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new Spinner(14, this));
  row->addWidget(Type::label(Type::body, QColor(), this, progress));
  auto* button = new QPushButton(tr("Stop"), this);
  connect(button, &QPushButton::clicked, &model, stop);
  row->addWidget(button);
  // In the compact form both controls share one line, so a stretch inside this row would push them
  // apart.
  if (!compact_) row->addStretch(1);
  layout_->addLayout(row);
  return button;
}

QPushButton* Offers::offer(const QString& action, Model& model, void (Model::*start)(), const QString& note) {
  auto* button = new QPushButton(action, this);
  connect(button, &QPushButton::clicked, &model, start);
  if (compact_) {
    button->setToolTip(note);
    layout_->addWidget(button);
    return button;
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  // Held at the top, the button stays level with the note's first line when the note wraps.
  row->addWidget(button, 0, Qt::AlignTop);
  // Wrapped, for languages that say it at greater length.
  QLabel* said = Type::label(Type::body, Look::dim(), this, note);
  said->setWordWrap(true);
  row->addWidget(said, 1);
  layout_->addLayout(row);
  return button;
}

}  // namespace tolvane
