#include "ui/DriveBar.h"

#include <QHBoxLayout>
#include <QLabel>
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

namespace tolvane {

DriveBar::DriveBar(Model& model, std::function<void()> help, QWidget* parent) : QWidget(parent), model_(model) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Look::panel());
  setPalette(p);

  spinner_ = new Spinner(Type::px(14), this);
  status_ = new ElidedLabel(this);
  status_->setObjectName("status");
  Type::colour(status_, Look::dim());
  away_ = Type::label(Type::body, Look::maybe(), this);
  connect_ = new ConnectButton(model_, {}, "Connect", this);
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
  drives_ = new QPushButton("Drives", this);
  connect(drives_, &QPushButton::clicked, this, [this] { setOpen(!open()); });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 9, 14, 9);
  row->setSpacing(10);
  row->addWidget(spinner_);
  row->addWidget(status_, 1);
  row->addWidget(away_);
  row->addWidget(connect_);
  row->addWidget(silent_);
  row->addWidget(trouble_);
  row->addWidget(help_);
  row->addWidget(drives_);

  for (auto signal : {&Model::drivesChanged, &Model::scansChanged, &Model::troublesChanged, &Model::answeringChanged})
    connect(&model_, signal, this, &DriveBar::refresh);
  refresh();
}

QString DriveBar::statusOf(const Model& model) {
  if (!model.scanning()) {
    const auto connected = std::count_if(model.drives().begin(), model.drives().end(),
                                         [](const Drive& d) { return d.connected && !d.skip; });
    return QString("%1 raws known. %2 drives connected.").arg(Wording::count(model.totalRaws())).arg(connected);
  }
  QStringList names;
  for (const Drive& d : model.drives())
    if (model.scans().count(d.id)) names << Wording::shown(d.name);
  std::int64_t folders = 0, raws = 0;
  for (const auto& [id, progress] : model.scans()) {
    folders += progress.folders;
    raws += progress.raws;
  }
  QString line = "Reading " + (names.isEmpty() ? QString("drives") : names.join(", ")) + ": " +
                 Wording::count(folders) + " folders";
  if (raws >= 1) line += ", " + Wording::count(raws) + " new raws";
  return line;
}

void DriveBar::refresh() {
  spinner_->setVisible(model_.scanning());
  status_->setFullText(statusOf(model_));

  const std::vector<Drive> away = model_.away();
  away_->setVisible(!away.empty());
  connect_->setVisible(!away.empty());
  if (away.size() == 1) away_->setText(Wording::shown(away.front().name) + " isn't connected");
  if (away.size() > 1) away_->setText(QString("%1 NAS drives aren't connected").arg(away.size()));
  connect_->setDrives(away, away.size() == 1 ? "Connect" : "Connect All");

  QStringList silent;
  for (const Drive& d : model_.drives())
    if (model_.notAnswering().count(d.id)) silent << Wording::shown(d.name);
  silent_->setVisible(!silent.isEmpty());
  if (silent.size() == 1) silent_->setText(silent.front() + " isn't answering");
  if (silent.size() > 1) silent_->setText(QString("%1 NAS drives aren't answering").arg(silent.size()));

  const size_t troubles = model_.troubles().size();
  trouble_->setVisible(troubles > 0);
  troubles_->setText(QString(troubles == 1 ? "%1 needs a look" : "%1 need a look").arg(troubles));
}

void DriveBar::setOpen(bool open) {
  if (open == this->open()) return;
  if (!open) {
    if (popup_) popup_->close();
    return;
  }
  // A popup closes itself on a click outside it.
  popup_ = new QWidget(this, Qt::Popup);
  popup_->setAttribute(Qt::WA_DeleteOnClose);
  popup_->setObjectName("drivesPopup");
  list_ = new DriveList(model_, popup_);
  auto* fill = new QVBoxLayout(popup_);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(list_);
  connect(popup_, &QObject::destroyed, this, [this] { list_ = nullptr; });
  popup_->adjustSize();
  const QPoint above = drives_->mapToGlobal(QPoint(drives_->width() - popup_->width(), -popup_->height() - 4));
  popup_->move(above);
  popup_->show();
}

}  // namespace tolvane
