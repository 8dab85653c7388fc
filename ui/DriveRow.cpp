/*
 * Builds a row's widgets once and afterwards only sets their state. `showDrive` carries the
 * model's state into the widgets, called at the end of the constructor and again by the list; the
 * checkbox, the menu action and the buttons carry the user's wishes the other way. `drive_` serves
 * both directions: it is the drive passed to the model, and the last state shown, against which
 * `showDrive` tells whether `skip` or `connected` changed.
 */
#include "ui/DriveRow.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/ConnectButton.h"
#include "ui/DriveList.h"
#include "ui/Look.h"
#include "ui/SymbolLabel.h"
#include "ui/Type.h"
#include "ui/Words.h"

namespace tolvane {

DriveRow::DriveRow(Model& model, const Drive& drive, QWidget* parent) : QWidget(parent), model_(model), drive_(drive) {
  setObjectName("drive");
  // The context menu forgets a drive that is not plugged in; a connected
  // drive's menu is empty.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  forget_ = new QAction(DriveList::tr("Forget This Drive"), this);
  // `drive_` is read when the action is triggered, so the model gets the drive as last shown, not
  // as it was when the row was built.
  connect(forget_, &QAction::triggered, this, [this] { model_.forget(drive_); });

  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);

  use_ = new QCheckBox(this);
  // `toggled` is also emitted when code changes the box, which is why `showDrive` blocks signals
  // around its own change.
  connect(use_, &QCheckBox::toggled, this, [this](bool on) { model_.use(drive_, on); });
  line->addWidget(use_, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  symbol_ = new SymbolLabel({}, Look::dim(), 16, this);
  symbol_->setObjectName("symbol");
  title->addWidget(symbol_);
  name_ = Type::label(Type::medium, QColor(), this);
  title->addWidget(name_);
  away_ = Type::label(Type::caption, Look::maybe(), this, DriveList::tr("not connected"));
  title->addWidget(away_);
  silent_ = Type::label(Type::caption, Look::maybe(), this, DriveList::tr("not answering"));
  title->addWidget(silent_);
  title->addStretch(1);
  column->addLayout(title);

  note_ = Type::label(Type::caption, Look::dim(), this);
  note_->setObjectName("note");
  note_->setWordWrap(true);
  column->addWidget(note_);

  connect_ = new ConnectButton(model_, {drive_}, this);
  column->addWidget(connect_, 0, Qt::AlignLeft);
  // Only a desktop with a page where programs are let in gets the button
  // that opens it; elsewhere the note says what to do.
  const DesktopWords& desktop = Words::desktop();
  // Without `openSettings` the button has no text, and `showDrive` keeps it hidden.
  settings_ = new QPushButton(desktop.openSettings ? Words::desktop(desktop.openSettings) : QString(), this);
  Type::small(settings_);
  connect(settings_, &QPushButton::clicked, &model_, &Model::openPrivacy);
  column->addWidget(settings_, 0, Qt::AlignLeft);
  line->addLayout(column, 1);

  // Every part below is set by `showDrive`, from a state no drive is in.
  drive_.skip = !drive.skip;
  // With both flags inverted, the first `showDrive` sees a change in each. Otherwise a drive with
  // `skip` false would keep the unchecked state a new checkbox starts in, and an unplugged one
  // would have no menu action.
  drive_.connected = !drive.connected;
  showDrive(drive);
}

void DriveRow::showDrive(const Drive& drive) {
  const Drive was = drive_;
  drive_ = drive;
  if (drive.skip != was.skip) {
    // Without the blocker, `setChecked` would emit `toggled` and send the model's own change back
    // to it through `use`.
    const QSignalBlocker quiet(use_);
    use_->setChecked(!drive.skip);
    if (drive.skip) {
      // The widget owns its effect: setting another one, or null as below, deletes the one before.
      auto* half = new QGraphicsOpacityEffect(this);
      half->setOpacity(0.5);
      setGraphicsEffect(half);
    } else {
      setGraphicsEffect(nullptr);
    }
  }
  if (drive.connected != was.connected) {
    if (drive.connected) {
      // On the first call the action was never added, and removing it then does nothing.
      removeAction(forget_);
    } else {
      addAction(forget_);
    }
  }
  const QString name = Words::drive(drive);
  use_->setAccessibleName(DriveList::tr("Search %1", "a drive").arg(name));
  // `startup` is tested before `network`, so a drive with both set gets the computer symbol.
  const QString symbol = drive.startup ? "desktopcomputer" : drive.network ? "network" : "externaldrive";
  symbol_->setSymbol(symbol, Look::dim());
  symbol_->setAccessibleName(symbol);
  name_->setText(name);
  away_->setVisible(!drive.connected);
  silent_->setVisible(model_.notAnswering().count(drive.id) > 0);

  const auto trouble = model_.troubles().find(drive.id);
  const bool troubled = trouble != model_.troubles().end();
  Type::colour(note_, troubled ? Look::maybe() : Look::dim());
  // The text and the colour are chosen apart: `noteOf` puts a read before a trouble, so a drive
  // with both shows its progress in the trouble colour.
  note_->setText(DriveList::noteOf(model_, drive, QDateTime::currentSecsSinceEpoch()));

  connect_->setDrives({drive});
  connect_->setVisible(drive.canConnect());
  const DesktopWords& desktop = Words::desktop();
  // `troubled` has to be tested first, as the iterator points at no entry when it is false.
  const bool blocked = troubled && trouble->second.kind == Trouble::Kind::blocked && desktop.openSettings;
  settings_->setVisible(blocked);
  if (blocked)
    settings_->setToolTip(Words::desktop(drive.network ? desktop.settingsTipNetwork : desktop.settingsTipRemovable));
}

}  // namespace tolvane
