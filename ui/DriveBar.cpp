/*
 * Shows the state of the model's drives in one row and opens the list of drives above it. Nothing
 * is tracked piece by piece: four of the model's signals lead to refresh, which reads the model
 * afresh and sets the texts and visibility of the row's changing parts. The popup is built anew at
 * each opening and deleted when it closes, so its pointers hold only while it is open.
 */
#include "ui/DriveBar.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/ConnectButton.h"
#include "ui/DriveList.h"
#include "ui/ElidedLabel.h"
#include "ui/HelpButton.h"
#include "ui/Look.h"
#include "ui/Spinner.h"
#include "ui/SymbolLabel.h"
#include "ui/Type.h"
#include "ui/Wording.h"
#include "ui/Words.h"

namespace tolvane {

DriveBar::DriveBar(Model& model, std::function<void()> help, QWidget* parent) : QWidget(parent), model_(model) {
  // Without this a child widget does not paint its palette's Window colour, and the panel colour
  // set below would not show.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Look::panel());
  setPalette(p);

  spinner_ = new Spinner(Type::px(14), this);
  status_ = new ElidedLabel(this);
  status_->setObjectName("status");
  Type::colour(status_, Look::dim());
  away_ = Type::label(Type::body, Look::maybe(), this);
  // Starts without drives; refresh gives it those that are away.
  connect_ = new ConnectButton(model_, {}, this);
  silent_ = Type::label(Type::body, Look::maybe(), this);
  silent_->setObjectName("notAnswering");

  trouble_ = new QWidget(this);
  auto* troubleRow = new QHBoxLayout(trouble_);
  troubleRow->setContentsMargins(0, 0, 0, 0);
  troubleRow->setSpacing(4);
  auto* sign = new SymbolLabel("exclamationmark.triangle", Look::maybe(), 14, trouble_);
  troubles_ = Type::label(Type::body, Look::maybe(), trouble_);
  troubleRow->addWidget(sign);
  troubleRow->addWidget(troubles_);

  help_ = new HelpButton(std::move(help), this);
  drives_ = new QPushButton(tr("Drives"), this);
  connect(drives_, &QPushButton::clicked, this, [this] { setOpen(!open()); });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 9, 14, 9);
  row->setSpacing(10);
  row->addWidget(spinner_);
  // The stretch gives the status line the spare width, which keeps the other parts at the right
  // end.
  row->addWidget(status_, 1);
  row->addWidget(away_);
  row->addWidget(connect_);
  row->addWidget(silent_);
  row->addWidget(trouble_);
  row->addWidget(help_);
  row->addWidget(drives_);

  for (auto signal : {&Model::drivesChanged, &Model::scansChanged, &Model::troublesChanged, &Model::answeringChanged})
    connect(&model_, signal, this, &DriveBar::refresh);
  // Sets the first state, since no signal has come yet; all the widgets it touches must exist by
  // now.
  refresh();
}

// The text of the status line, worked out from the model alone: totals when idle, progress while
// drives are read.
QString DriveBar::statusOf(const Model& model) {
  if (!model.scanning()) {
    // Skipped drives are left out of the count even when they are connected.
    const auto connected = std::count_if(model.drives().begin(), model.drives().end(),
                                         [](const Drive& d) { return d.connected && !d.skip; });
    QString line = tr("%Ln raws known.", "", static_cast<int>(model.totalRaws())) + " " +
                   tr("%n drives connected.", "", static_cast<int>(connected));
    // Looking again over drives that had not changed shows no progress for
    // long: it says that it ran.
    if (const std::optional<double>& when = model.lookedAgain())
      line += " " + tr("Looked through them again at %1.", "a time of day")
                        .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*when)).time(),
                                                QLocale::ShortFormat));
    return line;
  }
  // Names follow the order of the model's drives, not of the scans. A scan whose drive is not in
  // that list adds no name, and with no names at all the line says "Reading drives".
  QStringList names;
  for (const Drive& d : model.drives())
    if (model.scans().count(d.id)) names << Words::drive(d);
  // Progress is summed over all running scans: 120 folders and 5 raws on one drive with 30 folders
  // and no raws on another read as 150 folders and 5 new raws. The raws are left out while there
  // are none.
  std::int64_t folders = 0, raws = 0;
  for (const auto& [id, progress] : model.scans()) {
    folders += progress.folders;
    raws += progress.raws;
  }
  const QString reading =
      names.isEmpty() ? tr("Reading drives") : tr("Reading %1", "drive names").arg(names.join(", "));
  QString line = reading + ": " + tr("%Ln folders", "", static_cast<int>(folders));
  if (raws >= 1) line += ", " + tr("%Ln new raws", "", static_cast<int>(raws));
  return line;
}

void DriveBar::refresh() {
  spinner_->setVisible(model_.scanning());
  status_->setFullText(statusOf(model_));

  const std::vector<Drive> away = model_.away();
  away_->setVisible(!away.empty());
  connect_->setVisible(!away.empty());
  if (away.size() == 1) away_->setText(tr("%1 isn't connected", "a drive").arg(Words::drive(away.front())));
  if (away.size() > 1) away_->setText(tr("%n NAS drives aren't connected", "", static_cast<int>(away.size())));
  // Set even when the list is empty, so that the hidden button does not hold on to drives that
  // have come back.
  connect_->setDrives(away);

  QStringList silent;
  for (const Drive& d : model_.drives())
    if (model_.notAnswering().count(d.id)) silent << Words::drive(d);
  // With no silent share the old text stays in the label, which is hidden; the two cases below
  // replace it before it shows again.
  silent_->setVisible(!silent.isEmpty());
  if (silent.size() == 1) silent_->setText(tr("%1 isn't answering", "a share").arg(silent.front()));
  if (silent.size() > 1) silent_->setText(tr("%n NAS drives aren't answering", "", static_cast<int>(silent.size())));

  const size_t troubles = model_.troubles().size();
  trouble_->setVisible(troubles > 0);
  troubles_->setText(tr("%n need a look", "drives whose read failed", static_cast<int>(troubles)));
}

void DriveBar::setOpen(bool open) {
  // The parameter hides the method of the same name, hence this->. Asking for the state it already
  // has does nothing, so a second popup is not made.
  if (open == this->open()) return;
  if (!open) {
    if (popup_) popup_->close();
    return;
  }
  // A popup closes itself on a click outside it.
  // A frame of its own, so that the list stands out from the window behind it.
  popup_ = new QFrame(this, Qt::Popup);
  // Closing deletes the popup and the list inside it, whether setOpen or a click outside closed
  // it.
  popup_->setAttribute(Qt::WA_DeleteOnClose);
  popup_->setObjectName("drivesPopup");
  // The selector names this one frame; a plain QFrame rule would also put a border on frames and
  // labels inside the list.
  popup_->setStyleSheet(QString("QFrame#drivesPopup { border: 1px solid %1; }").arg(Look::line().lighter(140).name()));
  list_ = new DriveList(model_, popup_);
  auto* fill = new QVBoxLayout(popup_);
  // One pixel on each side leaves the border uncovered.
  fill->setContentsMargins(1, 1, 1, 1);
  fill->addWidget(list_);
  // The list goes with its parent, the popup, so the pointer is cleared here.
  connect(popup_, &QObject::destroyed, this, [this] { list_ = nullptr; });
  // The size must be settled first, as the position below is worked out from it.
  popup_->adjustSize();
  // Lines up the right edges and leaves 4 pixels above the button: for a button 80 wide and a
  // popup of 300 by 200, the corner lies at (-220, -204) from the button's own.
  const QPoint above = drives_->mapToGlobal(QPoint(drives_->width() - popup_->width(), -popup_->height() - 4));
  popup_->move(above);
  popup_->show();
}

}  // namespace tolvane
