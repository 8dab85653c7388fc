/*
 * Fills a panel once, in its constructor, with what the model can say about an item that was not
 * found. Notes come first, then the offers to search further; a scan in progress cuts this short
 * after its note.
 */
#include "ui/Missing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/Look.h"
#include "ui/Offers.h"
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
    // Returning here leaves offers_ null, so button() and pictureButton() give null too.
    add(tr("The drives are still being read. This will update by itself."), QColor());
    return;
  }

  int looked = 0;
  QStringList notLooked;
  for (const Drive& d : model.drives()) {
    // A drive must pass all three tests to count as looked on: one connected but not yet scanned
    // is named among the others.
    if (d.connected && !d.skip && d.scanned) {
      ++looked;
    } else {
      notLooked << Words::drive(d);
    }
  }
  add(tr("Looked on %n connected drives.", "", looked), QColor());
  if (!notLooked.isEmpty()) add(tr("Not looked at now: %1", "drive names").arg(notLooked.join(", ")), Look::dim());

  offers_ = new Offers(model, shot, picture, false, this);
  column->addWidget(offers_);
}

QLabel* Missing::add(const QString& text, const QColor& colour) {
  QLabel* label = Type::label(Type::body, colour, this, text);
  label->setWordWrap(true);
  layout()->addWidget(label);
  return label;
}

// Labels come first, then buttons, each searched through nested widgets, so the texts inside the
// offers are included.
QStringList Missing::texts() const {
  QStringList out;
  for (const QLabel* label : findChildren<QLabel*>()) out << label->text();
  for (const QPushButton* b : findChildren<QPushButton*>()) out << b->text();
  return out;
}

}  // namespace tolvane
