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
  foot->addWidget(Type::label(Type::caption, Look::dim(), this, "Photographs are only read, never changed."));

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
    return "Reading: " + Wording::count(scan->second.folders) + " folders, " +
           (scan->second.at.empty() ? QString("starting") : Wording::shown(scan->second.at));
  if (const auto trouble = model.troubles().find(drive.id); trouble != model.troubles().end())
    return QString::fromStdString(trouble->second) + ".";
  if (!drive.scanned) return drive.skip ? "Left out" : "Not looked at yet";
  QString note = Wording::count(drive.raws) + " raws, looked " + Wording::ago(*drive.scanned, now);
  if (drive.unread >= 1)
    note += QString(". %1 folder%2 wouldn't open").arg(drive.unread).arg(drive.unread == 1 ? "" : "s");
  return note;
}

QList<QWidget*> DriveList::rows() const {
  if (!rows_) return {};
  return rows_->findChildren<QWidget*>("drive", Qt::FindDirectChildrenOnly);
}

void DriveList::refresh() {
  again_->setText(model_.scanning() ? "Stop" : "Look Again");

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
    auto* forget = new QAction("Forget This Drive", row);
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
  use->setAccessibleName("Search " + Wording::shown(drive.name));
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
  title->addWidget(Type::label(Type::medium, QColor(), row, Wording::shown(drive.name)));
  if (!drive.connected) title->addWidget(Type::label(Type::caption, Look::maybe(), row, "not connected"));
  if (model_.notAnswering().count(drive.id))
    title->addWidget(Type::label(Type::caption, Look::maybe(), row, "not answering"));
  title->addStretch(1);
  column->addLayout(title);

  const auto trouble = model_.troubles().find(drive.id);
  const bool troubled = trouble != model_.troubles().end();
  QLabel* note = Type::label(Type::caption, troubled ? Look::maybe() : Look::dim(), row,
                             noteOf(model_, drive, QDateTime::currentSecsSinceEpoch()));
  note->setObjectName("note");
  note->setWordWrap(true);
  column->addWidget(note);

  if (drive.canConnect()) column->addWidget(new ConnectButton(model_, {drive}, "Connect", row), 0, Qt::AlignLeft);
  if (troubled && trouble->second == Scanner::blocked) {
    auto* settings = new QPushButton("Open Settings", row);
    Type::small(settings);
    settings->setToolTip(drive.network ? "Turn on Network Volumes for Tolvane, then Look Again"
                                       : "Turn on Removable Volumes for Tolvane, then Look Again");
    connect(settings, &QPushButton::clicked, &model_, &Model::openPrivacy);
    column->addWidget(settings, 0, Qt::AlignLeft);
  }
  line->addLayout(column, 1);
  return row;
}

}  // namespace tolvane
