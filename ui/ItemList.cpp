#include "ui/ItemList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Model.h"
#include "ui/ItemRows.h"
#include "ui/Look.h"
#include "ui/Mark.h"
#include "ui/Spinner.h"
#include "ui/Type.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int margin = 12;  // around the header and the button, and before the status column
constexpr int status = 12;  // the status column's width, in design pixels
constexpr int gap = 8;      // between the status and the name

// Draws one row: the spinner or the mark, then the name shortened in the middle.
class RowPainter : public QStyledItemDelegate {
 public:
  RowPainter(const int& phase, QObject* parent) : QStyledItemDelegate(parent), phase_(phase) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (option.state & QStyle::State_Selected) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(option.palette.color(QPalette::Active, QPalette::Highlight));
      painter->drawRoundedRect(QRectF(r).adjusted(4, 1, -4, -1), 5, 5);
    }
    const int side = Type::px(status);
    const QRectF box(r.left() + margin, r.center().y() - side / 2.0 + 0.5, side, side);
    if (index.data(ItemRows::LookingRole).toBool()) {
      Spinner::paint(*painter, box, phase_);
    } else {
      const int sure = index.data(ItemRows::SurenessRole).toInt();
      Mark::paint(*painter, box, sure ? std::optional(static_cast<Sureness>(sure)) : std::nullopt);
    }
    const QRect text(static_cast<int>(box.right()) + gap, r.top(), r.right() - margin - (box.right() + gap),
                     r.height());
    const QString name = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, text.width());
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, name);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {200, std::max(Type::px(status), option.fontMetrics.height()) + 10};
  }

 private:
  const int& phase_;
};

}  // namespace

ItemList::ItemList(Model& model, ItemRows& rows, std::function<void()> copyOut, QWidget* parent)
    : QWidget(parent), model_(model), rows_(rows) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Look::panel());
  setPalette(p);

  header_ = new QLabel(this);
  QFont headline = header_->font();
  headline.setBold(true);
  headline.setPixelSize(Type::px(13));
  header_->setFont(headline);
  header_->setContentsMargins(margin, margin, margin, margin);

  summary_ = Type::label(Type::caption, Look::dim(), this);
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  summary_->setContentsMargins(margin, 0, margin, margin);

  view_ = new QListView(this);
  view_->setModel(&rows_);
  view_->setItemDelegate(new RowPainter(phase_, view_));
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setUniformItemSizes(true);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->viewport()->setAutoFillBackground(false);
  view_->setAttribute(Qt::WA_TranslucentBackground);
  view_->setStyleSheet("QListView { background: transparent; }");
  view_->setAccessibleName(tr("Pictures"));

  copy_ = new QPushButton(this);
  stop_ = new QPushButton(tr("Stop"), this);
  stop_->setObjectName("stopCopying");
  auto* buttonBox = new QWidget(this);
  auto* buttonLayout = new QHBoxLayout(buttonBox);
  buttonLayout->setContentsMargins(margin, margin, margin, margin);
  buttonLayout->addWidget(copy_, 1);
  buttonLayout->addWidget(stop_);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(header_);
  column->addWidget(summary_);
  column->addWidget(view_, 1);
  column->addWidget(buttonBox);

  spinner_ = new QTimer(this);
  spinner_->setInterval(80);
  connect(spinner_, &QTimer::timeout, this, &ItemList::spin);

  connect(copy_, &QPushButton::clicked, this, std::move(copyOut));
  connect(stop_, &QPushButton::clicked, &model_, &Model::stopCopying);
  connect(&rows_, &ItemRows::lookingChanged, this, &ItemList::showCounts);
  connect(&rows_, &QAbstractItemModel::modelReset, this, [this] {
    showCounts();
    showCurrent();
  });
  connect(&model_, &Model::countsChanged, this, &ItemList::showCounts);
  connect(&model_, &Model::copyingChanged, this, &ItemList::showCounts);
  // Answers come many at a time, each as its own item's change: the summary
  // is counted once they have.
  const auto summaryDue = [this] {
    if (summaryDue_) return;
    summaryDue_ = true;
    QMetaObject::invokeMethod(this, &ItemList::showSummary, Qt::QueuedConnection);
  };
  connect(&model_, &Model::itemsChanged, this, summaryDue);
  connect(&model_, &Model::itemChanged, this, summaryDue);
  connect(&model_, &Model::selectedChanged, this, &ItemList::showCurrent);
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ItemList::picked);
  showCounts();
  showCurrent();
  showSummary();
}

void ItemList::showSummary() {
  summaryDue_ = false;
  const bool listed =
      std::any_of(model_.items().begin(), model_.items().end(), [](const Item& item) { return item.listed; });
  if (!listed) return summary_->hide();
  // The names of the list by where they were found, leaving out none found so.
  const Model::ListCounts counts = model_.listCounts();
  QStringList parts;
  if (counts.inShoot > 0) parts << tr("%Ln found in the shoot", "names of a list", static_cast<int>(counts.inShoot));
  if (counts.elsewhere > 0) parts << tr("%Ln only elsewhere", "names of a list", static_cast<int>(counts.elsewhere));
  if (counts.notFound > 0) parts << tr("%Ln not found", "names of a list", static_cast<int>(counts.notFound));
  summary_->setText(parts.join(", "));
  summary_->setVisible(!parts.isEmpty());
}

void ItemList::showCounts() {
  header_->setText(tr("%1 of %2 found", "pictures found, pictures dropped")
                       .arg(QString::number(model_.foundCount()), QString::number(rows_.rowCount())));
  const auto& copying = model_.copying();
  const std::int64_t raws = model_.copyableCount();
  copy_->setText(copying    ? Words::copying(*copying)
                 : raws > 0 ? tr("Copy %n to a Folder…", "", static_cast<int>(raws))
                            : tr("Copy to a Folder…"));
  copy_->setEnabled(raws > 0 && !copying);
  stop_->setVisible(copying.has_value());
  if (rows_.looking() > 0 && !spinner_->isActive()) spinner_->start();
  if (rows_.looking() == 0) spinner_->stop();
}

void ItemList::showCurrent() {
  const std::optional<Item> current = model_.current();
  const int row = current ? rows_.rowOf(current->id) : -1;
  const QModelIndex at = rows_.index(row);
  if (view_->selectionModel()->isSelected(at) && view_->currentIndex() == at) return;
  const QSignalBlocker quiet(view_->selectionModel());
  view_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  view_->viewport()->update();
  if (at.isValid()) view_->scrollTo(at);
}

void ItemList::picked() {
  const QModelIndexList chosen = view_->selectionModel()->selectedIndexes();
  if (chosen.isEmpty()) {
    model_.setSelected(std::nullopt);
  } else {
    model_.setSelected(rows_.idAt(chosen.front().row()));
  }
  showCurrent();  // choosing nothing highlights the first item again
}

void ItemList::spin() {
  phase_ = (phase_ + 1) % 12;
  view_->viewport()->update();
}

}  // namespace tolvane
