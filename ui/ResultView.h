#pragma once

#include <QUuid>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/Item.h"
#include "model/Message.h"
#include "store/Drive.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tolvane {

class Model;
class Frame;
class Empty;
class Offers;
class Strip;

// The content area for one item: how sure the answer is and why, the
// dropped JPEG (or the name on a list) beside its raw (or what stands in
// for it), the look-alike
// candidates when there are several, and every copy of the shown match, or,
// when nothing was found, what was searched and what can still be done.
//
// Built afresh for each item, so the candidate the user picked starts over.
// Redraws from the model whenever its own item, the list of items, the
// drives, the reads, look harder or the copy-out change; answers for other
// items leave it alone. Main thread only.
class ResultView : public QWidget {
  Q_OBJECT

 public:
  // `copyOut` asks for the folder and starts the copy-out.
  ResultView(Model& model, const QUuid& item, std::function<void()> copyOut, QWidget* parent = nullptr);

  const QUuid& item() const { return item_; }

  // The match shown: the one picked in the strip while it is still among
  // the matches, else the best; none without matches.
  std::optional<Match> shown() const;
  // Shows this candidate (as a click on its tile does).
  void pick(std::int64_t id);

  QLabel* headline() const { return headline_; }
  QLabel* detail() const { return detail_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* copyButton() const { return copy_; }
  // Stops the copy-out while its progress shows on the copy button.
  QPushButton* stopButton() const { return stopCopy_; }
  QPushButton* showButton() const { return reveal_; }
  // "Use This One" on a candidate to check by eye, "Not This One" on the
  // one chosen by hand.
  QPushButton* useButton() const { return use_; }
  // How the last look harder ended, when it did: shown under the detail.
  QLabel* harderEnd() const { return harderEnd_; }
  Frame* jpeg() const { return left_; }
  Frame* raw() const { return right_; }
  Empty* empty() const { return empty_; }
  // The right-hand side shows `raw()` (else `empty()`).
  bool showsRaw() const;
  Strip* strip() const { return strip_; }
  // The bottom panel: Copies, Missing, or none.
  QWidget* panel() const { return panel_; }
  // Under the copies of a candidate to check by eye, or of the camera's
  // JPEG: Look Harder and Look by Picture; none otherwise.
  Offers* offers() const { return offers_; }

  // Redraws now from the model's state.
  void refresh();

  // The capture-time sentence words that the detail line is made of.
  static QString othersSentence(std::int64_t others);

 private:
  // What the bottom panel was built from; rebuilt only when it changes.
  struct Bottom {
    enum Kind { none, copies, missing } kind = none;
    std::optional<Match> match;
    std::vector<Drive> drives;
    std::set<std::string> notAnswering;
    bool scanning = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> harder;
    std::optional<std::pair<std::int64_t, std::int64_t>> byPicture;
    std::optional<Behind> outdated;
    Shot shot;
    bool offers = false;  // Look Harder and Look by Picture under an unsure answer's copies
    bool listed = false;  // a name of a list, which has no picture
    bool operator==(const Bottom&) const = default;
  };

  void schedule();
  const Item* current() const;
  void showHeader(const Item& item, const std::optional<Match>& match);
  void showPictures(const Item& item, const std::optional<Match>& match);
  void showBottom(const Item& item, const std::optional<Match>& match);

  Model& model_;
  QUuid item_;
  std::optional<std::int64_t> pick_;
  bool scheduled_ = false;
  // The path "Show in Finder" reveals.
  std::optional<std::string> revealed_;

  QLabel* headline_;
  QLabel* detail_;
  QLabel* harderEnd_;  // how look harder ended, while the model says so
  QPushButton* clear_;
  QPushButton* copy_;
  QPushButton* stopCopy_;
  QPushButton* reveal_;
  QPushButton* use_;
  Frame* left_;
  QStackedWidget* right_side_;
  Frame* right_;
  Empty* empty_;
  Strip* strip_;
  QVBoxLayout* bottomSlot_;
  QWidget* panel_ = nullptr;
  Offers* offers_ = nullptr;  // under the copies of an unsure answer, or none
  Bottom bottom_;
};

}  // namespace tolvane
