#include "ui/Copies.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Model.h"
#include "ui/ConnectButton.h"
#include "ui/ElidedLabel.h"
#include "ui/Frame.h"
#include "ui/Look.h"
#include "ui/SymbolLabel.h"
#include "ui/Type.h"
#include "ui/Wording.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int rowGap = 4;

// A copy's row: 24 design pixels, or as high as its name and its small
// button need with a larger font.
int rowHeight() {
  return std::max({Type::px(24), QFontMetrics(Type::font(Type::medium)).height() + 4,
                   QFontMetrics(Type::font(Type::caption)).height() + 8});
}

// From five copies on the list scrolls, showing four and a half rows; fewer
// take the room of their rows.
int tallest() { return 4 * (rowHeight() + rowGap) + rowHeight() / 2; }

// What the row says of the copy beyond where it lies: that a copy-out made
// it, and the editors' sidecars beside it (named in its tip); none when
// there is nothing to say.
QLabel* notesOf(const Copy& copy, QWidget* row) {
  QStringList notes;
  if (copy.delivered) notes << Copies::tr("Copied out");
  if (!copy.sidecars.empty())
    notes << Copies::tr("%Ln sidecars", "edits and ratings beside the raw", static_cast<int>(copy.sidecars.size()));
  if (notes.isEmpty()) return nullptr;
  auto* label = Type::label(Type::caption, Look::dim(), row, notes.join(QString::fromUtf8(" \u00b7 ")));
  label->setObjectName("notes");
  QStringList names;
  for (const std::string& name : copy.sidecars) names << Wording::shown(name);
  QStringList tip;
  if (copy.delivered) tip << Copies::tr("A copy that Copy Raws to a Folder made; the original comes first.");
  if (!names.isEmpty()) tip << Copies::tr("Sidecars (copied with the raw): %1", "file names").arg(names.join(", "));
  label->setToolTip(tip.join("\n"));
  return label;
}

}  // namespace

QString Copies::captionOf(const Match& match) {
  const QString size = Wording::size(match.size);
  if (match.copies.size() == 1) return tr("One copy, %1", "a file size").arg(size);
  return tr("%Ln copies, %1 each", "a file size", static_cast<int>(match.copies.size())).arg(size);
}

Copies::Copies(Model& model, const Match& match, QWidget* parent) : Box(parent) {
  caption_ = Type::label(Type::caption, Look::dim(), this, captionOf(match));

  auto* rows = new QWidget;
  auto* rowsColumn = new QVBoxLayout(rows);
  rowsColumn->setContentsMargins(0, 0, 0, 0);
  rowsColumn->setSpacing(rowGap);
  for (const Copy& copy : match.copies) rowsColumn->addWidget(row(model, copy, rows));
  rowsColumn->addStretch(1);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("copies");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Fewer than five rows always fit. Left to show itself as needed, the bar
  // would stand beside them until the rows' first layout hid it again.
  const int n = static_cast<int>(match.copies.size());
  scroll_->setVerticalScrollBarPolicy(n < 5 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setWidget(rows);
  rows->setAutoFillBackground(false);
  scroll_->setFixedHeight(n < 5 ? n * rowHeight() + (n - 1) * rowGap : tallest());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(0);
  column->addWidget(caption_);
  column->addSpacing(6);
  column->addWidget(scroll_);
}

QWidget* Copies::row(Model& model, const Copy& copy, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("copy");
  row->setFixedHeight(rowHeight());
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);

  const QString name = copy.path ? (copy.network ? "network" : "externaldrive") : "externaldrive.badge.xmark";
  auto* symbol = new SymbolLabel(name, copy.path ? Look::dim() : Look::maybe(), 16, row);
  symbol->setObjectName("symbol");
  symbol->setAccessibleName(name);
  symbol->setFixedWidth(Type::px(20));
  line->addWidget(symbol);

  auto* drive = Type::label(Type::medium, QColor(), row, Words::drive(copy));
  drive->setObjectName("drive");
  drive->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  line->addWidget(drive);

  auto* relative = new ElidedLabel(row, Wording::shown(copy.relative));
  relative->setObjectName("relative");
  Type::colour(relative, Look::dim());
  relative->setTextInteractionFlags(Qt::TextSelectableByMouse);
  relative->setToolTip(Wording::shown(copy.path ? *copy.path : copy.relative));
  line->addWidget(relative, 1);
  if (QLabel* notes = notesOf(copy, row)) line->addWidget(notes);
  line->addSpacing(8);

  if (copy.path) {
    auto* show = new QPushButton(tr("Show"), row);
    Type::small(show);
    connect(show, &QPushButton::clicked, row, [&model, path = *copy.path] { model.reveal(path); });
    line->addWidget(show);
    return row;
  }
  for (const Drive& d : model.drives())
    if (d.id == copy.driveID && d.canConnect()) {
      line->addWidget(new ConnectButton(model, {d}, row));
      return row;
    }
  const bool silent = model.notAnswering().count(copy.driveID) > 0;
  line->addWidget(Type::label(Type::caption, Look::maybe(), row, silent ? tr("Not answering") : Frame::notConnected()));
  return row;
}

}  // namespace tolvane
