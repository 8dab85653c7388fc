/*
 * Turns the model's items into small rows to draw and keeps two running counts beside them, of
 * rows still looking and of answered rows not found. Items come in as a whole through take, or
 * singly through update. Both lead to change, which compares, corrects the counts and sends the
 * signals, except when take finds other items and hands over to rebuild. The map from ids to row
 * numbers is filled in rebuild alone, and stays right because change leaves every row in its
 * place.
 */
#include "ui/ItemRows.h"

#include "ui/Mark.h"
#include "ui/Wording.h"

namespace tolvane {

ItemRows::ItemRows(QObject* parent) : QAbstractListModel(parent) {}

ItemRows::Row ItemRows::rowFor(const Item& item) {
  Row row = stateOf(item);
  row.id = item.id;
  // Shown only: the bytes of the path stay with the model.
  row.name = Wording::shown(item.name());
  return row;
}

ItemRows::Row ItemRows::stateOf(const Item& item) {
  Row row;
  row.looking = item.state == Item::State::looking;
  // The best match read in place: Answer::best() copies it.
  if (!item.answer.matches.empty()) row.sure = item.answer.matches.front().sureness;
  row.chosen = item.chosenMatch() != nullptr;
  // A raw chosen by hand outranks whatever the matches say, also when there are none, and with
  // sure set the camera's JPEG below no longer counts.
  if (row.chosen) row.sure = Sureness::sure;
  row.found = item.found();
  row.cameraJpeg = !row.sure && item.answer.cameraJpeg.has_value();
  return row;
}

int ItemRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ItemRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return row.name;
    case Qt::AccessibleTextRole:
      return row.name + ", " +
             (shownLooking(row) ? tr("Looking")
              : row.chosen      ? tr("Chosen by hand")
                                : Mark::label(row.sure, row.cameraJpeg));
    case IdRole:
      return row.id;
    case LookingRole:
      return shownLooking(row);
    case SurenessRole:
      return row.sure ? static_cast<int>(*row.sure) : 0;
    case CameraJpegRole:
      return row.cameraJpeg;
    case NotFoundRole:
      return !row.looking && !row.found;
    default:
      return {};
  }
}

void ItemRows::take(const std::vector<Item>& items) {
  // Order counts too: the same ids in another order are built anew, since byId_ holds positions.
  bool same = items.size() == rows_.size();
  for (std::size_t k = 0; same && k < items.size(); ++k) same = items[k].id == rows_[k].id;
  if (!same) return rebuild(items);
  for (std::size_t k = 0; k < items.size(); ++k) change(static_cast<int>(k), stateOf(items[k]));
}

void ItemRows::rebuild(const std::vector<Item>& items) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(items.size());
  byId_.clear();
  int looking = 0;
  notFound_ = 0;
  for (const Item& item : items) {
    byId_.insert(item.id, static_cast<int>(rows_.size()));
    rows_.push_back(rowFor(item));
    looking += rows_.back().looking;
    notFound_ += !rows_.back().looking && !rows_.back().found;
  }
  endResetModel();
  setLooking(looking);
}

void ItemRows::update(const Item& item) {
  const int row = rowOf(item.id);
  if (row >= 0) change(row, stateOf(item));
}

bool ItemRows::change(int row, const Row& now) {
  Row& was = rows_[row];
  if (was.looking == now.looking && was.sure == now.sure && was.found == now.found &&
      was.cameraJpeg == now.cameraJpeg && was.chosen == now.chosen)
    return false;
  const int looking = looking_ - was.looking + now.looking;
  const int notFound = notFound_ + (!now.looking && !now.found) - (!was.looking && !was.found);
  // With three rows looking, one answered but not found makes looking 2 and notFound 1, and
  // setLooking sends the signal. If a new answer then finds it, looking stays 2 and notFound falls
  // to 0, so the signal has to come from here. Either way it goes out once.
  const bool recounted = notFound != notFound_ && looking == looking_;
  notFound_ = notFound;
  was.looking = now.looking;
  was.sure = now.sure;
  was.found = now.found;
  was.cameraJpeg = now.cameraJpeg;
  was.chosen = now.chosen;
  const QModelIndex at = index(row);
  emit dataChanged(at, at, {Qt::AccessibleTextRole, LookingRole, SurenessRole, CameraJpegRole, NotFoundRole});
  setLooking(looking);
  if (recounted) emit lookingChanged();
  return true;
}

bool ItemRows::shownLooking(const Row& row) const { return row.looking || (firstReading_ && !row.found); }

// Agrees with shownLooking without walking the rows: during the first reading the rows shown as
// looking are the unanswered ones plus the answered ones not found.
bool ItemRows::spinning() const { return looking_ > 0 || (firstReading_ && notFound_ > 0); }

void ItemRows::setFirstReading(bool on) {
  if (on == firstReading_) return;
  firstReading_ = on;
  // With no rows, index(0) would be invalid and there is nothing to redraw.
  if (!rows_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::AccessibleTextRole, LookingRole});
  emit lookingChanged();
}

int ItemRows::rowOf(const QUuid& id) const { return byId_.value(id, -1); }

QUuid ItemRows::idAt(int row) const { return row >= 0 && row < rowCount() ? rows_[row].id : QUuid(); }

void ItemRows::setLooking(int looking) {
  if (looking == looking_) return;
  looking_ = looking;
  emit lookingChanged();
}

}  // namespace tolvane
