/*
 * Lays out the window and connects the model to its views. Changed items go into the rows the list
 * draws, while showContent picks what fills the middle: a result view for the current item, or the
 * drop prompt. Messages go to one alert, whose closing clears them from the model, and drops go to
 * the model's open. The model is kept by reference and has to outlive the view.
 */
#include "ui/MainView.h"

#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include "model/Model.h"
#include "ui/DriveBar.h"
#include "ui/DropPrompt.h"
#include "ui/FileUrls.h"
#include "ui/ItemList.h"
#include "ui/ItemRows.h"
#include "ui/Look.h"
#include "ui/ResultView.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int listWidth = 230;

// A one-pixel rule between regions.
QWidget* rule(Qt::Orientation orientation, QWidget* parent) {
  auto* line = new QWidget(parent);
  // Without this a plain child widget leaves its background unpainted and the colour set below
  // would not show.
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, Look::line());
  line->setPalette(p);
  if (orientation == Qt::Horizontal) {
    line->setFixedHeight(1);
  } else {
    line->setFixedWidth(1);
  }
  return line;
}

// The highlight around the whole window while files are dragged over it. It
// lets every mouse event through.
class DropOutline : public QWidget {
 public:
  explicit DropOutline(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr qreal width = 3, inset = 4, radius = 10;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Look::safe(), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half its width lies outside: 4 + 1.5 = 5.5 puts the
    // line's outer edge 4 pixels from the window's edge.
    const qreal in = inset + width / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(in, in, -in, -in), radius, radius);
  }
};

}  // namespace

MainView::MainView(Model& model, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions)) {
  setAcceptDrops(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Look::back());
  setPalette(p);

  rows_ = new ItemRows(this);
  // The signals connected below tell only of later changes, so items already in the model are
  // taken here.
  rows_->rebuild(model_.items());

  listColumn_ = new QWidget(this);
  list_ = new ItemList(model_, *rows_, actions_.copyOut, listColumn_);
  list_->setFixedWidth(listWidth);
  auto* listRow = new QHBoxLayout(listColumn_);
  listRow->setContentsMargins(0, 0, 0, 0);
  listRow->setSpacing(0);
  listRow->addWidget(list_);
  listRow->addWidget(rule(Qt::Vertical, listColumn_));

  content_ = new QWidget(this);
  auto* contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(listColumn_);
  top->addWidget(content_, 1);

  bar_ = new DriveBar(model_, actions_.help, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(top, 1);
  column->addWidget(rule(Qt::Horizontal, this));
  column->addWidget(bar_);

  // In no layout, so that it can lie over the other views; resizeEvent keeps it at the window's
  // size.
  outline_ = new DropOutline(this);
  outline_->hide();

  connect(&model_, &Model::itemsChanged, this, &MainView::itemsChanged);
  connect(&model_, &Model::itemChanged, this, &MainView::itemChanged);
  connect(&model_, &Model::selectedChanged, this, &MainView::showContent);
  connect(&model_, &Model::messageChanged, this, &MainView::showMessage);
  showContent();
  // The index may have failed to open before the window was made.
  QMetaObject::invokeMethod(this, &MainView::showMessage, Qt::QueuedConnection);
}

MainView::~MainView() = default;

void MainView::itemChanged(const QUuid& id) {
  const int row = rows_->rowOf(id);
  // The row number fits the model's items only while both are in step, so the id is compared
  // before it is used. When they are not, the next take brings the item's state.
  const std::vector<Item>& items = model_.items();
  if (row >= 0 && row < static_cast<int>(items.size()) && items[row].id == id) rows_->update(items[row]);
}

void MainView::itemsChanged() {
  rows_->take(model_.items());
  showContent();
}

void MainView::showContent() {
  listColumn_->setVisible(model_.items().size() >= 2);
  const std::optional<Item> current = model_.current();
  // Keeps a view that already fits: when other items come or go, the current one's result view
  // stays with all it holds. At the first call both pointers are null, so neither test returns and
  // a view is made; afterwards one of them is set and the other null.
  if (current && result_ && result_->item() == current->id) return;
  if (!current && prompt_) return;

  // A new result view for every item, so that nothing held in it carries over.
  delete result_;
  delete prompt_;
  result_ = nullptr;
  prompt_ = nullptr;
  if (current) {
    result_ = new ResultView(model_, current->id, actions_.copyOut, content_);
    content_->layout()->addWidget(result_);
  } else {
    prompt_ = new DropPrompt(actions_.choose, content_);
    // A prompt made in the middle of a drag missed the call to setOver that began it.
    prompt_->setOver(over_);
    content_->layout()->addWidget(prompt_);
  }
}

void MainView::showMessage() {
  const std::optional<Message>& message = model_.message();
  if (!message) {
    if (alert_) alert_->close();
    return;
  }
  // How look harder ended shows in the result view, beside what it found.
  if (Words::harderEnded(*message)) {
    if (alert_) alert_->close();
    return;
  }
  const QString text = Words::message(*message);
  if (alert_) {
    alert_->setText(text);
    return;
  }
  alert_ = new QMessageBox(QMessageBox::NoIcon, "Tolvane", text, QMessageBox::Ok, this);
  // alert_ is a QPointer, so it turns null by itself when the alert is deleted.
  alert_->setAttribute(Qt::WA_DeleteOnClose);
  alert_->setWindowModality(Qt::WindowModal);
  alert_->setEscapeButton(QMessageBox::Ok);
  alert_->setDefaultButton(QMessageBox::Ok);
  // However the alert goes, the message goes with it.
  connect(alert_, &QMessageBox::finished, this, [this] {
    // When the model dropped the message itself, showMessage closed the alert and nothing is left
    // to clear.
    if (model_.message()) model_.setMessage(std::nullopt);
  });
  alert_->open();
}

void MainView::setOver(bool over) {
  over_ = over;
  if (prompt_) prompt_->setOver(over);
  outline_->setVisible(over);
  if (over) outline_->raise();
}

void MainView::dragEnterEvent(QDragEnterEvent* event) {
  // A drag not accepted here sends this view no move or drop events, so dragMoveEvent need not
  // look at the files again.
  if (!FileUrls::paths(event->mimeData()).empty()) {
    event->acceptProposedAction();
    setOver(true);
  }
}

void MainView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void MainView::dragLeaveEvent(QDragLeaveEvent*) { setOver(false); }

void MainView::dropEvent(QDropEvent* event) {
  // No leave event follows a drop, so the highlight is taken off here.
  setOver(false);
  event->acceptProposedAction();
  const std::vector<std::string> paths = FileUrls::paths(event->mimeData());
  // Ctrl or Shift held: the pictures join the list.
  const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  if (!paths.empty()) model_.open(paths, adding);
}

void MainView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  outline_->setGeometry(rect());
}

}  // namespace tolvane
