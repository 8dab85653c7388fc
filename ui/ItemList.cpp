/*
 * Shows the dropped pictures as a column: counts and a filter on top, the rows, then the button
 * that copies raws out. The model holds the selected item and the view only mirrors it: picked()
 * passes the user's choice to the model, and showCurrent() brings the model's choice back to the
 * view. Signals of the model and the rows lead to showCounts(), showSummary() and filter(), which
 * read everything afresh rather than track changes. The spinner's timer and the row painter share
 * phase_, and the timer runs only while the rows report something spinning.
 */
#include "ui/ItemList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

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
  // Holds a reference to the list's phase_, not a copy, so a repaint draws the step that spin()
  // set last.
  RowPainter(const int& phase, QObject* parent) : QStyledItemDelegate(parent), phase_(phase) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (option.state & QStyle::State_Selected) {
      painter->setPen(Qt::NoPen);
      // The Active group is used whatever the window's state, so the highlight keeps its colour
      // when the window loses focus.
      painter->setBrush(option.palette.color(QPalette::Active, QPalette::Highlight));
      painter->drawRoundedRect(QRectF(r).adjusted(4, 1, -4, -1), 5, 5);
    }
    const int side = Type::px(status);
    const QRectF box(r.left() + margin, r.center().y() - side / 2.0 + 0.5, side, side);
    if (index.data(ItemRows::LookingRole).toBool()) {
      Spinner::paint(*painter, box, phase_);
    } else {
      // Zero means no sureness, and toInt() also gives zero for missing data. A Sureness whose
      // value is 0 would therefore be drawn as none.
      const int sure = index.data(ItemRows::SurenessRole).toInt();
      Mark::paint(*painter, box, sure ? std::optional(static_cast<Sureness>(sure)) : std::nullopt,
                  index.data(ItemRows::CameraJpegRole).toBool());
    }
    // For a row from 0 to 199 with a 12 pixel status, the box spans 12 to 24, the text starts at
    // 32 and gets 199 - 12 - 32 = 155 pixels, which keeps the margin free on the right.
    const QRect text(static_cast<int>(box.right()) + gap, r.top(), r.right() - margin - (box.right() + gap),
                     r.height());
    const QString name = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, text.width());
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, name);
    painter->restore();
  }

  // Must not depend on the row, as the view is told that its items share one size. A 12 pixel
  // status and a 16 pixel font give a height of 26.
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

  notFoundOnly_ = new QPushButton(this);
  notFoundOnly_->setObjectName("notFoundOnly");
  notFoundOnly_->setCheckable(true);
  Type::small(notFoundOnly_);
  connect(notFoundOnly_, &QPushButton::toggled, this, &ItemList::filter);
  // Under the header, so that neither cuts the other short in the narrow column.
  auto* headerBox = new QWidget(this);
  auto* headerLine = new QVBoxLayout(headerBox);
  headerLine->setContentsMargins(0, 0, 0, 0);
  headerLine->setSpacing(0);
  headerLine->addWidget(header_);
  auto* toggleLine = new QHBoxLayout;
  toggleLine->setContentsMargins(margin, 0, margin, margin / 2);
  toggleLine->addWidget(notFoundOnly_);
  toggleLine->addStretch(1);
  headerLine->addLayout(toggleLine);
  summary_ = Type::label(Type::caption, Look::dim(), this);
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  summary_->setContentsMargins(margin, 0, margin, margin);

  view_ = new QListView(this);
  view_->setModel(&rows_);
  view_->setItemDelegate(new RowPainter(phase_, view_));
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Lets eventFilter() see Delete and Backspace before the view handles them.
  view_->installEventFilter(this);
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
  column->addWidget(headerBox);
  column->addWidget(summary_);
  column->addWidget(view_, 1);
  column->addWidget(buttonBox);

  spinner_ = new QTimer(this);
  spinner_->setInterval(80);
  connect(spinner_, &QTimer::timeout, this, &ItemList::spin);

  connect(copy_, &QPushButton::clicked, this, std::move(copyOut));
  connect(stop_, &QPushButton::clicked, &model_, &Model::stopCopying);
  connect(&rows_, &ItemRows::lookingChanged, this, &ItemList::showCounts);
  // A reset drops the view's selection and its hidden rows, so both are set up again. filter()
  // goes last because it may move the selection off a row it hides.
  connect(&rows_, &QAbstractItemModel::modelReset, this, [this] {
    showCounts();
    showCurrent();
    filter();
  });
  connect(&rows_, &QAbstractItemModel::dataChanged, this, &ItemList::filter);
  const auto reading = [this] { rows_.setFirstReading(model_.firstReading()); };
  connect(&model_, &Model::scansChanged, this, reading);
  connect(&model_, &Model::drivesChanged, this, reading);
  // Run once by hand, since signals sent before the connections above were not heard.
  reading();
  connect(&model_, &Model::countsChanged, this, &ItemList::showCounts);
  connect(&model_, &Model::copyingChanged, this, &ItemList::showCounts);
  // Answers come many at a time, each as its own item's change: the summary
  // is counted once they have.
  const auto summaryDue = [this] {
    // If ten items change before the event loop turns, the first queues the call and the other
    // nine return here.
    if (summaryDue_) return;
    summaryDue_ = true;
    QMetaObject::invokeMethod(this, &ItemList::showSummary, Qt::QueuedConnection);
  };
  connect(&model_, &Model::itemsChanged, this, summaryDue);
  connect(&model_, &Model::itemChanged, this, summaryDue);
  connect(&model_, &Model::selectedChanged, this, &ItemList::showCurrent);
  // Has to follow setModel(), which gives the view a new selection model; an earlier connection
  // would listen to the old one.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ItemList::picked);
  showCounts();
  showCurrent();
  showSummary();
}

void ItemList::showSummary() {
  // Cleared before the early return below, so that the next change can queue a count again.
  summaryDue_ = false;
  const bool listed =
      std::any_of(model_.items().begin(), model_.items().end(), [](const Item& item) { return item.listed; });
  if (!listed) return summary_->hide();
  // The names of the list by where they were found, leaving out none found so.
  const Model::ListCounts counts = model_.listCounts();
  // Counts of 5, 0 and 2 read "5 found in the shoot, 2 not found"; with all three at zero the line
  // is hidden.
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
  // Of 10 rows, 1 to 9 not found make the toggle appear; with 0 the filter would leave nothing,
  // and with 10 it would change nothing. While checked it stays visible, so that the filter can be
  // turned off.
  notFoundOnly_->setText(tr("Not found only (%1)", "pictures not found").arg(rows_.notFound()));
  // Shown while there is something to leave out or to show again.
  notFoundOnly_->setVisible(notFoundOnly_->isChecked() ||
                            (rows_.notFound() > 0 && rows_.notFound() < rows_.rowCount()));
  const auto& copying = model_.copying();
  const std::int64_t raws = model_.copyableCount();
  copy_->setText(copying    ? Words::copying(*copying)
                 : raws > 0 ? tr("Copy %n to a Folder…", "", static_cast<int>(raws))
                            : tr("Copy to a Folder…"));
  // During a copy this button is the progress text, so it cannot start a second one; the Stop
  // button appears beside it.
  copy_->setEnabled(raws > 0 && !copying);
  stop_->setVisible(copying.has_value());
  // Starting a running timer begins its interval anew, so frequent count changes could keep it
  // from firing.
  if (rows_.spinning() && !spinner_->isActive()) spinner_->start();
  if (!rows_.spinning()) spinner_->stop();
}

void ItemList::showCurrent() {
  const std::optional<Item> current = model_.current();
  // With no current item the row is -1, which gives an invalid index and so no scrolling below.
  const int row = current ? rows_.rowOf(current->id) : -1;
  const QModelIndex at = rows_.index(row);
  // Keeps a selection of several rows: picked() calls this after each change, and going on would
  // cut the selection down to the current row.
  if (view_->selectionModel()->isSelected(at) && view_->currentIndex() == at) return;
  // Stops this change from coming back through picked(). The view misses the signals too, so it is
  // repainted by hand.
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
    const QModelIndex current = view_->currentIndex();
    // The current row may be unselected: with rows 2 and 5 chosen, a Ctrl+click on 5 leaves 5
    // current but only 2 selected, so row 2 goes to the model.
    model_.setSelected(rows_.idAt(chosen.contains(current) ? current.row() : chosen.front().row()));
  }
  showCurrent();  // choosing nothing highlights the first item again
}

void ItemList::removeSelected() {
  // Ids are gathered first because removing items can shift the rows and make the indexes stale.
  // Hiding a row does not deselect it, so hidden ones are left out and the user removes only what
  // is on view.
  std::set<QUuid> ids;
  for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
    if (!view_->isRowHidden(index.row())) ids.insert(rows_.idAt(index.row()));
  model_.remove(ids);
}

// Hides rows in the view alone, so row numbers and counts in the rows' model stay as they are.
void ItemList::filter() {
  const bool only = notFoundOnly_->isChecked();
  // If only rows 1 and 3 are not found, the filter makes this 1, and a current row 0 gives way to
  // row 1. When every row is hidden it stays empty and the current item is kept.
  std::optional<int> firstShown;
  for (int row = 0; row < rows_.rowCount(); ++row) {
    const bool hidden = only && !rows_.index(row).data(ItemRows::NotFoundRole).toBool();
    view_->setRowHidden(row, hidden);
    if (!hidden && !firstShown) firstShown = row;
  }
  // The picture shown is one of the list's: a hidden one gives way to the first shown.
  const std::optional<Item> current = model_.current();
  const int row = current ? rows_.rowOf(current->id) : -1;
  if (row >= 0 && view_->isRowHidden(row) && firstShown) model_.setSelected(rows_.idAt(*firstShown));
}

bool ItemList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Backspace is checked by itself, as matches() covers only the platform's bindings for Delete.
    // Returning true keeps the key from the view.
    if (key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace) {
      removeSelected();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ItemList::spin() {
  // Runs through 0 to 11 and comes round after 12 ticks of 80 ms, 960 ms in all. The repaint is
  // needed because the painter only reads the phase when it draws.
  phase_ = (phase_ + 1) % 12;
  view_->viewport()->update();
}

}  // namespace tolvane
