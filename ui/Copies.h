#pragma once

#include <QWidget>

#include "match/Match.h"
#include "ui/Box.h"

class QLabel;
class QScrollArea;

namespace tolvane {

class Model;

// Every copy of one match: "One copy, 25.3 MB" or "3 copies, 25.3 MB each",
// then one row per copy with its drive's symbol and name, its path on the
// drive and, at the end, "Show" for a reachable copy, "Connect" for a share
// that can be mounted again, or "Not connected". Built for one match; the
// result view makes a new one when the match or the drives change. Main
// thread only.
class Copies : public Box {
  Q_OBJECT

 public:
  Copies(Model& model, const Match& match, QWidget* parent = nullptr);

  QLabel* caption() const { return caption_; }
  QScrollArea* scroll() const { return scroll_; }
  // The caption of a match: the count of copies and the size of each.
  static QString captionOf(const Match& match);

 private:
  QWidget* row(Model& model, const Copy& copy, QWidget* parent);

  QLabel* caption_;
  QScrollArea* scroll_;
};

}  // namespace tolvane
