/*
 * Shows a row of clickable candidate tiles and words the line under each. Strip::show compares the
 * ids of its tiles with the matches given, then either rebuilds the tiles or only refreshes their
 * preview paths; details and outline are set anew in both cases. A click emits the tile's id and
 * leaves the outline alone, which moves when show is next called with another id.
 */
#include "ui/Strip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Path.h"
#include "ui/ElidedLabel.h"
#include "ui/Look.h"
#include "ui/Thumb.h"
#include "ui/Type.h"
#include "ui/Wording.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

constexpr int tileWidth = 96, tileHeight = 64, inset = 4, nameGap = 3;  // design pixels

}  // namespace

Tile::Tile(const Match& match, QWidget* parent) : QAbstractButton(parent), id_(match.id()) {
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(Wording::shown(match.name));
  thumb_ = new Thumb(240, "", this);
  thumb_->setFixedSize(Type::px(tileWidth), Type::px(tileHeight));
  thumb_->setPath(match.path());
  name_ = new ElidedLabel(this, Wording::shown(match.name));
  name_->setFont(Type::font(Type::smallest));
  name_->setFixedWidth(Type::px(tileWidth));
  name_->setAlignment(Qt::AlignHCenter);
  detail_ = new ElidedLabel(this, QString());
  detail_->setObjectName("detail");
  detail_->setFont(Type::font(Type::smallest));
  detail_->setFixedWidth(Type::px(tileWidth));
  detail_->setAlignment(Qt::AlignHCenter);
  Type::colour(detail_, Look::dim());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(inset, inset, inset, inset);
  column->setSpacing(nameGap);
  column->addWidget(thumb_);
  column->addWidget(name_);
  column->addWidget(detail_);
}

void Tile::setDetail(const QString& detail) {
  detail_->setFullText(detail);
  detail_->setToolTip(detail);
}

void Tile::setShown(bool shown) {
  shown_ = shown;
  update();
}

void Tile::paintEvent(QPaintEvent*) {
  // Preview and labels are child widgets that paint themselves, so the outline is all there is to
  // draw here.
  if (!shown_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  // The 2-pixel pen is centred on the path, so pulling the rectangle in by 1 keeps the whole line
  // inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

Strip::Strip(QWidget* parent) : QScrollArea(parent) {
  // As high as a tile, its name and its detail need, and room below for the
  // scroll bar, so that it never covers the labels or the outline.
  const int text = QFontMetrics(Type::font(Type::smallest)).height();
  // With a tile height of 64 pixels and text lines of 15, the sum is 64 + 6 + 8 + 30 = 108, before
  // the scroll bar is added.
  setFixedHeight(std::max(Type::px(92), Type::px(tileHeight) + 2 * nameGap + 2 * inset + 2 * text) +
                 style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidgetResizable(true);
  viewport()->setAutoFillBackground(false);
  row_ = new QWidget;
  auto* line = new QHBoxLayout(row_);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  // The stretches at both ends centre the tiles, which are later inserted between them.
  line->addStretch(1);
  line->addStretch(1);
  setWidget(row_);
  row_->setAutoFillBackground(false);
}

void Strip::show(const std::vector<Match>& matches, std::int64_t shown) {
  const size_t n = std::min<size_t>(matches.size(), most);
  // Order counts: the same ids in another order rebuild the row. The size check comes first, so
  // the loop can't index past the tiles.
  bool same = tiles_.size() == n;
  for (size_t i = 0; same && i < n; ++i) same = tiles_[i]->id() == matches[i].id();
  if (!same) {
    // Deleting a child widget also takes it out of the layout, leaving just the two stretches.
    for (Tile* tile : tiles_) delete tile;
    tiles_.clear();
    auto* line = static_cast<QHBoxLayout*>(row_->layout());
    for (size_t i = 0; i < n; ++i) {
      auto* tile = new Tile(matches[i], row_);
      connect(tile, &Tile::clicked, this, [this, id = tile->id()] { emit picked(id); });
      // Index 0 is the left stretch, so tile 0 goes in at 1 and the right stretch stays last.
      line->insertWidget(static_cast<int>(i) + 1, tile);
      tiles_.push_back(tile);
    }
  } else {
    for (size_t i = 0; i < n; ++i) tiles_[i]->thumb()->setPath(matches[i].path());
  }
  // All matches are compared, not just those with tiles, so a day that differs only in the
  // thirteenth still brings the days out.
  const std::vector<QString> said = details(matches);
  for (size_t i = 0; i < n; ++i) tiles_[i]->setDetail(said[i]);
  // An id that no tile has leaves the whole row without an outline.
  for (Tile* tile : tiles_) tile->setShown(tile->id() == shown);
}

std::vector<QString> Strip::details(const std::vector<Match>& matches) {
  std::vector<QString> folders, days;
  for (const Match& m : matches) {
    // A match without copies gets an empty folder text; a first copy whose folder is empty is
    // named by its drive instead.
    const std::string folder = m.copies.empty() ? std::string() : m.copies.front().folder();
    folders.push_back(folder.empty() ? (m.copies.empty() ? QString() : Words::drive(m.copies.front()))
                                     : Wording::shown(Path::last(folder)));
    days.push_back(Wording::day(m.captured));
  }
  const auto differ = [](const std::vector<QString>& all) {
    // With an empty list the predicate never runs, so front() isn't called on it.
    return std::any_of(all.begin(), all.end(), [&](const QString& one) { return one != all.front(); });
  };
  // Folders A and A with different days give the days alone; A and B on one day give the folders;
  // A and A on one day still give the folder, so that the line isn't blank.
  const bool byFolder = differ(folders) || !differ(days), byDay = differ(days);
  std::vector<QString> out;
  for (size_t i = 0; i < matches.size(); ++i) {
    QStringList parts;
    if (byFolder && !folders[i].isEmpty()) parts << folders[i];
    if (byDay && !days[i].isEmpty()) parts << days[i];
    out.push_back(parts.join(QString::fromUtf8(" \u00b7 ")));
  }
  return out;
}

}  // namespace tolvane
