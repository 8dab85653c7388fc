#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QUuid>
#include <optional>
#include <vector>

#include "model/Item.h"

namespace tolvane {

// The rows of the item list: one per dropped picture, in the model's order,
// holding only what a row draws (name, looking or done, the best match's
// sureness, whether it is found or has the camera's JPEG) so that painting
// never touches the answers. An answer arriving
// for one item redraws that one row; only a new drop rebuilds the rows.
// Main thread only.
class ItemRows : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  // QUuid
    LookingRole,                // bool: no answer yet, or none with a raw while the first read runs
    SurenessRole,               // int: the best match's Sureness, 0 for no match
    CameraJpegRole,             // bool: no match, but the camera's JPEG was found
    NotFoundRole,               // bool: answered, and neither sure nor likely (Item::found)
  };

  explicit ItemRows(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Brings the rows to `items`: when they are the same items in the same
  // order only the rows that draw differently change; otherwise the rows are
  // built anew.
  void take(const std::vector<Item>& items);
  // Builds every row anew from `items`.
  void rebuild(const std::vector<Item>& items);
  // One item's answer or state changed; an item not in the rows is ignored.
  void update(const Item& item);

  // The row of the item with this id; -1 when there is none.
  int rowOf(const QUuid& id) const;
  QUuid idAt(int row) const;
  // Rows still looking. What counts as found is the model's to say
  // (Model::foundCount).
  int looking() const { return looking_; }
  // Answered rows that are not found: those "Not found only" shows.
  int notFound() const { return notFound_; }
  // A drive is being read for the first time (Model::firstReading): rows
  // without a raw found show as still looking, as their answer may change.
  void setFirstReading(bool on);
  // Some row shows the spinner.
  bool spinning() const;

 signals:
  // looking(), notFound() or spinning() changed.
  void lookingChanged();

 private:
  struct Row {
    QUuid id;
    QString name;
    bool looking = true;
    std::optional<Sureness> sure;
    bool found = false;
    bool cameraJpeg = false;
    bool chosen = false;  // its raw was chosen by hand: drawn as found
  };
  static Row rowFor(const Item& item);
  static Row stateOf(const Item& item);  // what the row draws but its id and name
  bool shownLooking(const Row& row) const;
  void setLooking(int looking);
  bool change(int row, const Row& now);

  std::vector<Row> rows_;
  QHash<QUuid, int> byId_;
  int looking_ = 0;
  int notFound_ = 0;
  bool firstReading_ = false;
};

}  // namespace tolvane
