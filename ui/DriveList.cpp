#include "ui/DriveList.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/ConnectButton.h"
#include "ui/Look.h"
#include "ui/Symbols.h"
#include "ui/Type.h"
#include "ui/Wording.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int listWidth = 400, margin = 16, tallest = 420;

}  // namespace

DriveList::DriveList(Model& model, QWidget* parent) : QWidget(parent), model_(model) {
  setFixedWidth(listWidth);
  setObjectName("driveList");

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("driveRows");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMaximumHeight(tallest);
  auto* holder = new QWidget;
  rowsSlot_ = new QVBoxLayout(holder);
  rowsSlot_->setContentsMargins(0, 0, 6, 0);
  scroll->setWidget(holder);
  holder->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);

  again_ = new QPushButton(this);
  connect(again_, &QPushButton::clicked, this, [this] {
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

QString DriveList::noteOf(const Model& model, const Drive& drive, double now) {
  if (const auto scan = model.scans().find(drive.id); scan != model.scans().end())
    return tr("Reading: %Ln folders, %1", "then the folder being read, or \"starting\"",
              static_cast<int>(scan->second.folders))
        .arg(scan->second.at.empty() ? tr("starting") : Wording::shown(scan->second.at));
  if (const auto trouble = model.troubles().find(drive.id); trouble != model.troubles().end())
    return Words::trouble(trouble->second) + ".";
  if (!drive.scanned) return drive.skip ? tr("Left out") : tr("Not looked at yet");
  QString note = tr("%Ln raws, looked %1", "when, as \"yesterday\" or \"3 hours ago\"", static_cast<int>(drive.raws))
                     .arg(Wording::ago(*drive.scanned, now));
  if (drive.unread >= 1) note += ". " + tr("%n folders wouldn't open", "", static_cast<int>(drive.unread));
  return note;
}

QList<QWidget*> DriveList::rows() const {
  if (!rows_) return {};
  return rows_->findChildren<QWidget*>("drive", Qt::FindDirectChildrenOnly);
}

void DriveList::refresh() {
  again_->setText(model_.scanning() ? tr("Stop") : tr("Look Again"));

  if (rows_) {
    rows_->hide();
    rows_->setParent(nullptr);
    rows_->deleteLater();
  }
  rows_ = new QWidget;
  auto* column = new QVBoxLayout(rows_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  for (const Drive& d : model_.drives()) column->addWidget(row(d, rows_));
  column->addStretch(1);
  rowsSlot_->addWidget(rows_);
}

QWidget* DriveList::row(const Drive& drive, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("drive");
  // The context menu forgets a drive that is not plugged in; a connected
  // drive's menu is empty.
  row->setContextMenuPolicy(Qt::ActionsContextMenu);
  if (!drive.connected) {
    auto* forget = new QAction(tr("Forget This Drive"), row);
    connect(forget, &QAction::triggered, row, [this, drive] { model_.forget(drive); });
    row->addAction(forget);
  }
  if (drive.skip) {
    auto* half = new QGraphicsOpacityEffect(row);
    half->setOpacity(0.5);
    row->setGraphicsEffect(half);
  }
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);

  auto* use = new QCheckBox(row);
  use->setChecked(!drive.skip);
  use->setAccessibleName(tr("Search %1", "a drive").arg(Words::drive(drive)));
  connect(use, &QCheckBox::toggled, row, [this, drive](bool on) { model_.use(drive, on); });
  line->addWidget(use, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  auto* symbol = new QLabel(row);
  const QString name = drive.startup ? "desktopcomputer" : drive.network ? "network" : "externaldrive";
  symbol->setPixmap(Symbols::pixmap(name, 16, Look::dim(), devicePixelRatioF()));
  symbol->setAccessibleName(name);
  symbol->setObjectName("symbol");
  title->addWidget(symbol);
  title->addWidget(Type::label(Type::medium, QColor(), row, Words::drive(drive)));
  if (!drive.connected) title->addWidget(Type::label(Type::caption, Look::maybe(), row, tr("not connected")));
  if (model_.notAnswering().count(drive.id))
    title->addWidget(Type::label(Type::caption, Look::maybe(), row, tr("not answering")));
  title->addStretch(1);
  column->addLayout(title);

  const auto trouble = model_.troubles().find(drive.id);
  const bool troubled = trouble != model_.troubles().end();
  QLabel* note = Type::label(Type::caption, troubled ? Look::maybe() : Look::dim(), row,
                             noteOf(model_, drive, QDateTime::currentSecsSinceEpoch()));
  note->setObjectName("note");
  note->setWordWrap(true);
  column->addWidget(note);

  if (drive.canConnect()) column->addWidget(new ConnectButton(model_, {drive}, row), 0, Qt::AlignLeft);
  // Only a desktop with a page where programs are let in gets the button
  // that opens it; elsewhere the note says what to do.
  const DesktopWords& desktop = Words::desktop();
  if (troubled && trouble->second.kind == Trouble::Kind::blocked && desktop.openSettings) {
    auto* settings = new QPushButton(Words::desktop(desktop.openSettings), row);
    Type::small(settings);
    settings->setToolTip(Words::desktop(drive.network ? desktop.settingsTipNetwork : desktop.settingsTipRemovable));
    connect(settings, &QPushButton::clicked, &model_, &Model::openPrivacy);
    column->addWidget(settings, 0, Qt::AlignLeft);
  }
  line->addLayout(column, 1);
  return row;
}

}  // namespace tolvane
