#pragma once

#include <QAbstractButton>
#include <QScrollArea>
#include <cstdint>
#include <vector>

#include "match/Match.h"

namespace tolvane {

class ElidedLabel;
class Thumb;

// One candidate of the strip: its preview, its name and under it what tells
// it from the others (its folder, its day), outlined in white when it is
// the match shown. Main thread only.
class Tile : public QAbstractButton {
  Q_OBJECT

 public:
  Tile(const Match& match, QWidget* parent = nullptr);

  std::int64_t id() const { return id_; }
  Thumb* thumb() const { return thumb_; }
  ElidedLabel* name() const { return name_; }
  ElidedLabel* detail() const { return detail_; }
  void setDetail(const QString& detail);
  void setShown(bool shown);
  bool shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::int64_t id_;
  bool shown_ = false;
  Thumb* thumb_;
  ElidedLabel* name_;
  ElidedLabel* detail_;
};

// The look-alike candidates of an answer with several matches: one tile for
// each of the first twelve, in a row that scrolls sideways, its scroll bar
// below the tiles, never over them. Clicking a tile says which match to
// show. Main thread only.
class Strip : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int most = 12;

  // What tells each of `matches` from the others, in order: the folder of
  // its first copy where their folders differ, its day where their days
  // differ, both joined, or the folder when neither differs.
  static std::vector<QString> details(const std::vector<Match>& matches);

  explicit Strip(QWidget* parent = nullptr);

  // Shows the matches, keeping the tiles (and their previews) when the
  // candidates are the same ones as before.
  void show(const std::vector<Match>& matches, std::int64_t shown);
  const std::vector<Tile*>& tiles() const { return tiles_; }

 signals:
  void picked(std::int64_t id);

 private:
  std::vector<Tile*> tiles_;
  QWidget* row_;
};

}  // namespace tolvane
