/*
 * Shows one item's answer: headline and buttons, two pictures side by side, a strip of candidates
 * and a panel below. Model signals lead to a queued refresh, which finds the item by its id,
 * settles which match to show and hands that same match to the header, the pictures and the
 * bottom. Click handlers work from the item, match or path held at the time of the click. The
 * bottom panel is rebuilt only when the values it depends on have changed, while the other parts
 * are updated in place.
 */
#include "ui/ResultView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Model.h"
#include "ui/Copies.h"
#include "ui/Empty.h"
#include "ui/Frame.h"
#include "ui/Keys.h"
#include "ui/Look.h"
#include "ui/Missing.h"
#include "ui/Offers.h"
#include "ui/Strip.h"
#include "ui/Thumb.h"
#include "ui/Type.h"
#include "ui/Wording.h"
#include "ui/Words.h"

namespace tolvane {

namespace {

// A capture time kept whole on one line: the detail wraps between its words
// but never inside "12 March 2020, 09:05:01".
QString unbroken(const std::string& captured) { return Wording::nice(captured).replace(' ', QChar::Nbsp); }

// Whether the match's first copy lies on a share that does not answer now.
bool unanswered(const Model& model, const Match& match) {
  // The test for no copies has to come first, as front() on an empty list is undefined.
  return !match.copies.empty() && model.notAnswering().count(match.copies.front().driveID) > 0;
}

}  // namespace

ResultView::ResultView(Model& model, const QUuid& item, std::function<void()> copyOut, QWidget* parent)
    : QWidget(parent), model_(model), item_(item) {
  headline_ = Type::label(Type::headline, QColor(), this);
  headline_->setObjectName("headline");
  detail_ = Type::label(Type::body, Look::dim(), this);
  detail_->setObjectName("detail");
  detail_->setWordWrap(true);
  detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Room for two lines whatever the item says, so that the pictures below
  // stay in place from one item to the next.
  detail_->setMinimumHeight(2 * detail_->fontMetrics().lineSpacing());
  detail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  harderEnd_ = Type::label(Type::body, QColor(), this);
  harderEnd_->setObjectName("harderEnd");
  harderEnd_->setWordWrap(true);

  clear_ = new QPushButton(tr("Clear"), this);
  connect(clear_, &QPushButton::clicked, &model_, &Model::clear);
  copy_ = new QPushButton(tr("Copy to a Folder…"), this);
  connect(copy_, &QPushButton::clicked, this, std::move(copyOut));
  stopCopy_ = new QPushButton(tr("Stop"), this);
  stopCopy_->setObjectName("stopCopying");
  connect(stopCopy_, &QPushButton::clicked, &model_, &Model::stopCopying);
  use_ = new QPushButton(this);
  use_->setObjectName("useThisOne");
  // Item and match are looked up at the click, since either may have changed since the button was
  // built. The button is a toggle: if the shown match is already the chosen one, nullopt takes the
  // choice back, otherwise the match's id is passed.
  connect(use_, &QPushButton::clicked, this, [this] {
    const Item* item = current();
    const std::optional<Match> match = shown();
    if (!item || !match) return;
    const Match* chosen = item->chosenMatch();
    model_.choose(item_, chosen && chosen->id() == match->id() ? std::nullopt : std::optional(match->id()));
  });
  reveal_ = new QPushButton(Words::desktop(Words::desktop().showIn), this);
  reveal_->setObjectName("showInFinder");
  reveal_->setCursor(Qt::PointingHandCursor);
  // The focus ring drawn as every button's is (Look::focus()), inside the
  // white, which the style's own ring would not show on.
  reveal_->setStyleSheet(
      QString("QPushButton { color: black; background: white; border: 2px solid white; border-radius: 7px;"
              " padding: 4px 12px; font-weight: 600; }"
              "QPushButton:pressed { background: #d9d9d9; border-color: #d9d9d9; }"
              "QPushButton:focus { border-color: %1; outline: none; }")
          .arg(Look::focus().name()));
  // Uses the path the last showHeader() stored, so the click opens what the header was speaking
  // of.
  connect(reveal_, &QPushButton::clicked, this, [this] {
    if (revealed_) model_.reveal(*revealed_);
  });
  // The window's default button: Return presses it wherever the focus is in
  // the window, but never for a Return meant for a dialog: not while one is
  // open, and not for the repeats of a Return held down as the dialog it
  // closed went away.
  for (const QKeySequence& key : {Keys::reveal(), QKeySequence(Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (QApplication::activeModalWidget() || !window()->isActiveWindow()) return;
      // The hidden button stands for "nothing to show", so the key does nothing then. Going
      // through click() keeps key and mouse on one path.
      if (reveal_->isVisible()) reveal_->click();
    });
  }

  // The headline beside the buttons, and under both, the whole width, the
  // sentences: a long one wraps less, and never beside the buttons.
  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(headline_, 1);
  top->addWidget(clear_, 0, Qt::AlignTop);
  top->addWidget(copy_, 0, Qt::AlignTop);
  top->addWidget(stopCopy_, 0, Qt::AlignTop);
  top->addWidget(use_, 0, Qt::AlignTop);
  top->addWidget(reveal_, 0, Qt::AlignTop);
  auto* header = new QVBoxLayout;
  header->setSpacing(3);
  header->addLayout(top);
  header->addWidget(detail_);
  header->addWidget(harderEnd_);

  left_ = new Frame(this);
  // Made without a parent, as is the empty view below: the stacked widget takes ownership of both
  // when they are added.
  right_ = new Frame;
  empty_ = new Empty;
  right_side_ = new QStackedWidget(this);
  right_side_->addWidget(right_);
  right_side_->addWidget(empty_);
  auto* pictures = new QHBoxLayout;
  pictures->setSpacing(16);
  pictures->addWidget(left_, 1);
  pictures->addWidget(right_side_, 1);

  strip_ = new Strip(this);
  connect(strip_, &Strip::picked, this, &ResultView::pick);

  // Stays empty until showBottom() puts a panel in it. It must exist before the refresh() that
  // ends this constructor.
  bottomSlot_ = new QVBoxLayout;
  bottomSlot_->setContentsMargins(0, 0, 0, 0);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(16);
  column->addLayout(header);
  column->addLayout(pictures, 1);
  column->addWidget(strip_);
  column->addLayout(bottomSlot_);

  // Of the items' changes only its own item's: the counts its copy button
  // follows change only with its item, the one the model holds when it shows.
  for (auto signal : {&Model::itemsChanged, &Model::drivesChanged, &Model::scansChanged, &Model::troublesChanged,
                      &Model::harderChanged, &Model::byPictureChanged, &Model::copyingChanged, &Model::answeringChanged,
                      &Model::messageChanged})
    connect(&model_, signal, this, &ResultView::schedule);
  connect(&model_, &Model::itemChanged, this, [this](const QUuid& id) {
    if (id == item_) schedule();
  });
  // How look harder ended counts every item found.
  connect(&model_, &Model::countsChanged, this, [this] {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the window around it is not showing, and a new count would be missed.
    if (!harderEnd_->isHidden()) schedule();
  });
  // Called directly, not scheduled, so that the view has its content before it is first shown.
  refresh();
}

// Gathers a burst of signals into one refresh: if three arrive before the event loop runs again,
// the first posts the call and the other two return at the flag. The call is tied to this object,
// so it is dropped if the view is destroyed first.
void ResultView::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before refreshing, so that a signal raised during the refresh posts another one
        // instead of being lost.
        scheduled_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

// Null once the model no longer holds the item. The pointer leads into the model's own list, so
// callers fetch it afresh and do not keep it across changes.
const Item* ResultView::current() const {
  for (const Item& each : model_.items())
    if (each.id == item_) return &each;
  return nullptr;
}

// Three sources in order: the candidate picked in the strip, the one chosen by hand, then the
// answer's best. With copies 4 and 7 in one match, a pick of 7 still finds it after 4 has gone; if
// no match holds 7 any more, the pick is passed over and the next source decides.
std::optional<Match> ResultView::shown() const {
  const Item* item = current();
  if (!item) return std::nullopt;
  // A match is known by any of its copies: the first may change as drives come and go.
  if (pick_)
    for (const Match& m : item->answer.matches)
      if (std::any_of(m.copies.begin(), m.copies.end(), [&](const Copy& c) { return c.id == *pick_; })) return m;
  if (const Match* chosen = item->chosenMatch()) return *chosen;
  return item->answer.best();
}

// A pick changes only what this view shows. The model hears of it when the user presses the use
// button.
void ResultView::pick(std::int64_t id) {
  pick_ = id;
  refresh();
}

bool ResultView::showsRaw() const { return right_side_->currentWidget() == right_; }

void ResultView::refresh() {
  const Item* item = current();
  // With the item gone, the view keeps what it last showed.
  if (!item) return;
  const std::optional<Match> match = shown();
  showHeader(*item, match);
  showPictures(*item, match);
  showBottom(*item, match);
}

QString ResultView::othersSentence(std::int64_t others) {
  // Starts with a full stop because it is appended to a sentence that ends without one. The cast
  // is for tr(), which takes its plural count as an int.
  return ". " + tr("%Ln other raws have the same number but a different photograph", "", static_cast<int>(others));
}

void ResultView::showHeader(const Item& item, const std::optional<Match>& match) {
  const Answer& answer = item.answer;
  const bool looking = item.state == Item::State::looking;
  const bool scanning = model_.scanning();

  const Match* chosen = item.chosenMatch();
  // True only when the match on show is the chosen one. If A was chosen and B is then picked in
  // the strip, B is described by its own sureness and offered as "Use This One".
  const bool byHand = match && chosen && chosen->id() == match->id();
  QString headline;
  // The order of the tests matters: a search under way hides any earlier answer, and a choice by
  // hand outranks the match's own sureness. Further down, a running scan comes before the camera's
  // JPEG, because a raw may still turn up.
  if (looking) {
    headline = tr("Looking…");
  } else if (byHand) {
    headline = tr("Chosen by hand");
  } else if (match && match->sureness == Sureness::name) {
    headline = tr("Check this one by eye");
  } else if (match && match->sureness == Sureness::likely) {
    headline = match->smallDng ? tr("Only a small copy") : tr("Probably this one");
  } else if (match) {
    // A match with no path has no copy to open now; the first copy's drive then tells a silent
    // share from a disconnected drive.
    headline = match->path()                ? tr("Found it")
               : unanswered(model_, *match) ? tr("Found it, but the drive isn't answering")
                                            : tr("Found it, but the drive isn't connected");
  } else if (scanning) {
    headline = tr("Not found yet");
  } else if (answer.cameraJpeg) {
    headline = tr("No raw, but the camera's JPEG is here");
  } else {
    headline = tr("No raw found");
  }
  headline_->setText(headline);
  Type::colour(headline_, !match                                        ? QColor(Qt::white)
                          : byHand || match->sureness == Sureness::sure ? Look::good()
                                                                        : Look::maybe());

  QString detail;
  if (looking) {
    detail = item.listed ? tr("Checking the frame number") : tr("Checking the frame number and capture time");
  } else if (match && match->smallDng && scanning) {
    // While a scan runs, a small DNG is treated as a stopgap, so this replaces the reasons for the
    // match.
    detail = tr("A small DNG. Still looking for the full raw");
  } else if (match) {
    detail = Words::why(*match);
    if (!match->captured.empty()) detail += ". " + tr("Taken %1", "a capture time").arg(unbroken(match->captured));
  } else if (item.listed) {
    detail = tr("No raw has this frame number on the drives looked at");
  } else {
    if (answer.shot.valid()) {
      detail = answer.shot.model.empty()
                   ? tr("Taken %1", "a capture time").arg(unbroken(answer.shot.captured))
                   : tr("Taken %1 on %2", "a capture time, a camera model")
                         .arg(unbroken(answer.shot.captured), QString::fromStdString(answer.shot.model));
    } else {
      detail = tr("This JPEG has no capture time, so only its name and its picture can be used");
    }
    // Added only where there is no match and the item is not a name from a list.
    if (answer.others > 0) detail += othersSentence(answer.others);
  }
  detail_->setText(detail);
  const std::optional<Message>& said = model_.message();
  // Held back while this item is being looked up, when the end of an earlier run would read as its
  // result.
  const bool ended = said && Words::harderEnded(*said) && !looking;
  harderEnd_->setVisible(ended);
  if (ended)
    harderEnd_->setText(Words::harderEnd(*said, model_.foundCount(), static_cast<std::int64_t>(model_.items().size())));

  // These buttons act for the whole list, so they appear here only when this item is all of it.
  const bool alone = model_.items().size() == 1;
  const std::optional<std::string> path = match ? match->path() : std::nullopt;
  clear_->setVisible(alone);
  copy_->setVisible(alone && path);
  copy_->setText(model_.copying() ? Words::copying(*model_.copying()) : tr("Copy to a Folder…"));
  // During a copy the button stays in place, disabled, with the progress as its text; the stop
  // button appears beside it.
  copy_->setEnabled(!model_.copying() && model_.copyableCount() > 0);
  stopCopy_->setVisible(alone && path && model_.copying());

  // A candidate to check by eye can be taken for the raw, and given back.
  use_->setVisible(!looking && match && (byHand || match->sureness == Sureness::name));
  use_->setText(byHand ? tr("Not This One") : tr("Use This One"));

  revealed_ = path;
  // The camera's JPEG stands in whenever there is no path, which includes a match whose copies
  // cannot be reached now, not just a missing match.
  if (!revealed_ && answer.cameraJpeg) revealed_ = answer.cameraJpeg->path();
  reveal_->setVisible(revealed_.has_value());
}

void ResultView::showPictures(const Item& item, const std::optional<Match>& match) {
  const Answer& answer = item.answer;
  left_->thumb()->setSymbol(item.listed ? "list.bullet" : "externaldrive.badge.xmark");
  if (item.listed)
    left_->show(tr("On the list"), Wording::shown(item.name()), std::nullopt, tr("A name from a list: no picture"));
  else left_->show(tr("Your JPEG"), Wording::shown(item.name()), item.path);
  if (match) {
    const QString title = match->smallDng            ? tr("A small DNG")
                          : match->kind == Kind::raw ? tr("The raw")
                                                     : tr("The original");
    // A match without copies gives an empty name here, which keeps front() from being called on an
    // empty list.
    const QString drive = match->copies.empty() ? QString() : Words::drive(match->copies.front());
    right_->show(title, Wording::shown(match->name), match->path(),
                 unanswered(model_, *match) ? tr("On %1, which isn't answering", "a drive").arg(drive)
                                            : tr("On %1, which isn't connected", "a drive").arg(drive));
    right_side_->setCurrentWidget(right_);
  } else if (answer.cameraJpeg) {
    right_->show(tr("The camera's JPEG"), Wording::shown(answer.cameraJpeg->name), answer.cameraJpeg->path());
    right_side_->setCurrentWidget(right_);
  } else {
    // A finished lookup still counts as looking while drives are scanned, in line with the "Not
    // found yet" headline.
    empty_->setLooking(item.state == Item::State::looking || model_.scanning());
    right_side_->setCurrentWidget(empty_);
  }

  // One match leaves nothing to choose between, so the strip needs at least two.
  strip_->setVisible(answer.matches.size() >= 2);
  if (answer.matches.size() >= 2) strip_->show(answer.matches, match ? match->id() : 0);
}

// First describes the panel wanted as a plain value, then compares it with the one standing.
// Widgets are replaced only on a difference, so a signal that does not concern the panel leaves it
// untouched.
void ResultView::showBottom(const Item& item, const std::optional<Match>& match) {
  const Answer& answer = item.answer;
  Bottom wanted;
  if (match || answer.cameraJpeg) {
    wanted.kind = Bottom::copies;
    wanted.match = match ? match : answer.cameraJpeg;
    wanted.drives = model_.drives();
    wanted.notAnswering = model_.notAnswering();
    // An answer that is not a raw yet can still be looked for harder.
    wanted.offers = item.state == Item::State::done && !item.found() && !model_.scanning() &&
                    (!match || match->sureness == Sureness::name);
    // Progress is recorded only when offers are shown. Otherwise each step of a run would make the
    // description differ and rebuild the copies panel for nothing.
    if (wanted.offers) {
      wanted.harder = model_.harder();
      wanted.byPicture = model_.byPicture();
      wanted.shot = answer.shot;
      wanted.listed = item.listed.has_value();
    }
  } else if (item.state == Item::State::done) {
    wanted.kind = Bottom::missing;
    wanted.drives = model_.drives();
    wanted.scanning = model_.scanning();
    wanted.harder = model_.harder();
    wanted.byPicture = model_.byPicture();
    wanted.outdated = model_.outdated();
    wanted.shot = answer.shot;
    wanted.listed = item.listed.has_value();
  }
  // Equal descriptions are enough to stop only if a panel stands or none is wanted.
  if (wanted == bottom_ && (panel_ || wanted.kind == Bottom::none)) return;
  bottom_ = wanted;

  // The old panel may be the sender of the click that led here.
  if (panel_) {
    // deleteLater() keeps the panel alive until control is back in the event loop. Hiding and
    // unparenting it takes it out of the view at once, before the new one goes in.
    panel_->hide();
    panel_->setParent(nullptr);
    panel_->deleteLater();
    panel_ = nullptr;
  }
  if (offers_) {
    offers_->hide();
    offers_->setParent(nullptr);
    offers_->deleteLater();
    offers_ = nullptr;
  }
  // The match can be dereferenced because this kind is set only together with one, be it the raw's
  // or the camera JPEG's.
  if (wanted.kind == Bottom::copies) panel_ = new Copies(model_, *wanted.match, this);
  if (wanted.kind == Bottom::missing) panel_ = new Missing(model_, wanted.shot, !wanted.listed, this);
  if (panel_) bottomSlot_->addWidget(panel_);
  // Set only alongside the copies panel; the missing panel brings its own offers in the roomier
  // form.
  if (wanted.offers) {
    offers_ = new Offers(model_, wanted.shot, !wanted.listed, true, this);
    bottomSlot_->addWidget(offers_);
  }
}

}  // namespace tolvane
