/*
 * Keeps a column of drive rows, above a footer with one button, in step with the model. The
 * constructor and four model signals lead to `refresh`, which matches the model's drives to the
 * present rows by id, makes or drops rows where needed and then hands every row its drive through
 * `showDrive`. The rows call back to `noteOf` for their text. After a refresh `rows_` holds one
 * row per drive, in the model's order.
 */
#include "ui/DriveList.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Model.h"
#include "ui/DriveRow.h"
#include "ui/Look.h"
#include "ui/Type.h"
#include "ui/Wording.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int listWidth = 400, margin = 16, tallest = 420;

// The scroll area of the rows: as high as they are, up to the most the list
// takes before it scrolls, asked each time the popup lays itself out.
class RowsArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    QSize size = QScrollArea::sizeHint();
    // Only the height of the base hint is replaced. Rows 150 high make the area ask for 150; rows
    // 900 high make it ask for `Type::px(420)`, and the rest is scrolled to.
    if (widget()) size.setHeight(std::min(Type::px(tallest), widget()->sizeHint().height()));
    return size;
  }
};

}  // namespace

DriveList::DriveList(Model& model, QWidget* parent) : QWidget(parent), model_(model) {
  setFixedWidth(listWidth);
  setObjectName("driveList");

  auto* scroll = scroll_ = new RowsArea(this);
  scroll->setObjectName("driveRows");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rowsHolder_ = new QWidget;
  auto* slot = new QVBoxLayout(rowsHolder_);
  slot->setContentsMargins(0, 0, 6, 0);
  rowsColumn_ = new QVBoxLayout;
  rowsColumn_->setContentsMargins(0, 0, 0, 0);
  rowsColumn_->setSpacing(10);
  slot->addLayout(rowsColumn_);
  // The resizable scroll area stretches the holder to its viewport, so this takes up spare height
  // that would otherwise spread the rows apart.
  slot->addStretch(1);
  scroll->setWidget(rowsHolder_);
  // `setWidget` turns the holder's background filling on, so this has to come after it.
  rowsHolder_->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);

  again_ = new QPushButton(this);
  connect(again_, &QPushButton::clicked, this, [this] {
    // What a click does depends on the model's state at that moment, not on the text the button
    // last got.
    if (model_.scanning()) {
      model_.stopScanning();
    } else {
      model_.refresh(true);
    }
  });
  auto* foot = new QHBoxLayout;
  foot->addWidget(again_);
  foot->addStretch(1);
  foot->addWidget(Type::label(Type::caption, Look::dim(), this, tr("Photographs are only read, never changed.")));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(10);
  column->addWidget(scroll);
  column->addWidget(divider);
  column->addLayout(foot);

  for (auto signal : {&Model::drivesChanged, &Model::scansChanged, &Model::troublesChanged, &Model::answeringChanged})
    connect(&model_, signal, this, &DriveList::refresh);
  refresh();
}

// The first state that applies wins: a read under way hides a trouble, and a trouble hides the
// result of the last read.
QString DriveList::noteOf(const Model& model, const Drive& drive, double now) {
  if (const auto scan = model.scans().find(drive.id); scan != model.scans().end())
    return tr("Reading: %Ln folders, %1", "then the folder being read, or \"starting\"",
              static_cast<int>(scan->second.folders))
        .arg(scan->second.at.empty() ? tr("starting") : Wording::shown(scan->second.at));
  if (const auto trouble = model.troubles().find(drive.id); trouble != model.troubles().end())
    return Words::trouble(trouble->second) + ".";
  if (!drive.scanned) return drive.skip ? tr("Left out") : tr("Not looked at yet");
  // `scanned` may be read here because the line above returns when it is empty. With 12 raws and 2
  // unread folders the note becomes "12 raws, looked yesterday. 2 folders wouldn't open".
  QString note = tr("%Ln raws, looked %1", "when, as \"yesterday\" or \"3 hours ago\"", static_cast<int>(drive.raws))
                     .arg(Wording::ago(*drive.scanned, now));
  if (drive.unread >= 1) note += ". " + tr("%n folders wouldn't open", "", static_cast<int>(drive.unread));
  return note;
}

QList<QWidget*> DriveList::rows() const {
  QList<QWidget*> out;
  for (DriveRow* row : rows_) out << row;
  return out;
}

void DriveList::refresh() {
  again_->setText(model_.scanning() ? tr("Stop") : tr("Look Again"));

  // The rows of drives still known are kept and changed in place; only a
  // drive that comes or goes, or a new order, changes the column.
  const std::vector<Drive>& drives = model_.drives();
  std::vector<DriveRow*> rows;
  for (const Drive& d : drives) {
    auto kept = std::find_if(rows_.begin(), rows_.end(), [&](DriveRow* row) { return row && row->id() == d.id; });
    if (kept != rows_.end()) {
      // A claimed row's old slot is emptied, so what stays in `rows_` belongs to drives that are
      // gone. Rows A, B, C with drives C, A, D give C, A and a new D, and leave only B behind.
      rows.push_back(*kept);
      *kept = nullptr;
    } else {
      rows.push_back(new DriveRow(model_, d, rowsHolder_));
    }
  }
  for (DriveRow* gone : rows_) {
    if (!gone) continue;
    // `deleteLater` waits for the event loop, so the row is hidden and taken out of the layout
    // now, or it would still be seen and measured until then.
    gone->hide();
    rowsColumn_->removeWidget(gone);
    gone->deleteLater();
  }
  if (rows != rows_) {
    for (std::size_t k = 0; k < rows.size(); ++k) rowsColumn_->insertWidget(static_cast<int>(k), rows[k]);
  }
  rows_ = std::move(rows);
  for (std::size_t k = 0; k < drives.size(); ++k) rows_[k]->showDrive(drives[k]);
  // The rows' layout keeps what it last measured until the next event
  // loop turn, and the popup measures itself before that.
  rowsHolder_->layout()->invalidate();
  // The area's hint comes from the holder, so the holder's layout is invalidated first; this then
  // makes the layout around the area ask for the hint again.
  scroll_->updateGeometry();
}

}  // namespace tolvane
