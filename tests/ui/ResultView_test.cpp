/*
 * Checks what the result view shows for an answer: its headline, detail line, buttons, pictures,
 * strip of candidates and the panel below. Each test gets a fresh main window, whose model is
 * filled through ModelStage, mostly with answers built by hand from copyAt, matchOf and shotAt.
 * The helper show() replaces the model's items by one with the given answer and waits for the
 * view. The tests then read the widgets, click them, and look at the model or at the test
 * platform's record of what was revealed or connected. Checks that follow a staged signal mostly
 * use the QTRY macros, since the view may catch up on a later turn of the event loop.
 */
#include "ui/ResultView.h"

#include <QBuffer>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextLayout>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "ModelStage.h"
#include "UiTest.h"
#include "match/RawFinder.h"
#include "model/Model.h"
#include "samples/PhotoBytes.h"
#include "support/PhotoDrive.h"
#include "support/TempDir.h"
#include "ui/ConnectButton.h"
#include "ui/Copies.h"
#include "ui/ElidedLabel.h"
#include "ui/Empty.h"
#include "ui/FileUrls.h"
#include "ui/Frame.h"
#include "ui/MainView.h"
#include "ui/Missing.h"
#include "ui/Offers.h"
#include "ui/Strip.h"
#include "ui/Thumb.h"
#include "ui/Wording.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The capture time that shots and matches share unless a test gives another. The detail line
// writes it as "12 March 2020, 09:05:01".
const std::string taken = "2020:03:12 09:05:01";

// A copy on a connected drive when `path` is given, else on one that is away.
Copy copyAt(std::int64_t id, const std::string& drive, std::optional<std::string> path, bool network = false) {
  // The drive's name serves as its id too, as in stagedDrive, so a copy belongs to the staged
  // drive of that name. The relative path comes from the id alone: id 1 gives
  // "DCIM/100FUJI/DSCF1.RAF", whatever `path` or the match's name say.
  Copy c;
  c.id = id;
  c.drive = drive;
  c.driveID = drive;
  c.relative = "DCIM/100FUJI/DSCF" + std::to_string(id) + ".RAF";
  c.path = std::move(path);
  c.network = network;
  return c;
}

Match matchOf(const std::string& name, Sureness sureness, std::vector<Copy> copies, Reason reason = Reason::sameTime,
              std::string captured = taken) {
  // The size is the same for every match, and captions write it as "25.3 MB". Tests that need a
  // small DNG or moved hours set those fields on the returned match.
  Match m;
  m.name = name;
  m.size = 25'300'000;
  m.sureness = sureness;
  m.reason = reason;
  m.captured = std::move(captured);
  m.copies = std::move(copies);
  return m;
}

// What the raw finder answers for an export of a raw an editor kept only as a
// small DNG (it has the JPEG's frame number and capture time), on the
// connected drive "Card".
Answer smallDngAnswer(const TempDir& dir) {
  // Runs the real index and finder, so that the finder itself classes the DNG as small. The card
  // has to be filled before it is scanned, and scanned before the search, because the finder
  // answers from the index.
  PhotoIndex index(dir / "finder.db");
  PhotoDrive card("Card");
  card.put("DCIM/DSCF7522.DNG", test::raw(taken));
  card.scan(index);
  writeFile(dir / "20200312_DSCF7522-41.jpg", test::exported(taken));
  return RawFinder(index).find(dir / "20200312_DSCF7522-41.jpg", {card.drive()});
}

Shot shotAt(const std::string& captured, const std::string& model = "") {
  Shot s;
  s.captured = captured;
  s.model = model;
  return s;
}

}  // namespace

// QObject has to come first among the bases for moc. StagedWindow is a private base, so its `w`,
// `main` and `stage` are used here as if they were members.
class ResultViewTest : public QObject, StagedWindow {
  Q_OBJECT

  ResultView* view() { return main->view()->resultView(); }
  // Shown within the result view (which itself shows on the next turn of
  // the event loop).
  bool shows(QWidget* widget) { return widget->isVisibleTo(view()); }

  // A real JPEG to stand for a file on a connected drive.
  std::string file(const std::string& name) { return w->picture(name); }

  // One dropped JPEG with this answer, done.
  QUuid show(const Answer& answer, Item::State state = Item::State::done) {
    // items() makes a new id on each call, so a choice made by hand on an earlier item doesn't
    // carry over to the next show(). A time-out is a warning here, because QVERIFY returns without
    // a value and can't stand in a function that returns an id.
    const QUuid id = stage->items({w->picture("export/20200312_DSCF7522-41.jpg")}, state, answer).front();
    if (!QTest::qWaitFor([&] { return view() && view()->isVisible(); })) qWarning("the result view did not show");
    return id;
  }

  // Saves the window once every preview has loaded.
  void snap(const QString& name) {
    // A failing QVERIFY in this helper ends the helper alone: the picture isn't saved and the test
    // is marked as failed, but its later steps still run.
    const bool loaded = QTest::qWaitFor(
        [&] {
          // Thumbs that are hidden or have no path are passed over, since waiting for them could
          // use up the whole ten seconds.
          for (Thumb* t : main->findChildren<Thumb*>())
            if (t->isVisible() && t->path() && !t->done()) return false;
          return true;
        },
        10000);
    QVERIFY(loaded);
    screenshot(main, name);
  }

 private slots:
  // The expected texts are English with figures such as "1,234", so the locale is fixed instead of
  // taken from the session.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void init() {
    QVERIFY(open());
    // The connected drive that copies made with copyAt(…, "Card", …) lie on. Tests that need
    // drives that are away or unread replace this list.
    stage->drives({stagedDrive("Card", true)});
  }
  // Runs after a failed test as well. close() lets go of the stage before the window, because the
  // stage holds a reference to the window's model.
  void cleanup() { close(); }

  // One row for each headline, in the order in which the tests are made. "Not found yet" has a
  // camera JPEG as well as a running read, which shows that the read comes first; the row after it
  // differs only in that nothing is being read.
  void theHeadlineFollowsTheAnswerInOrderOfItsTests() {
    const std::string raw = file("card/DSCF7522.jpg");
    TempDir found;
    const Answer smallDng = smallDngAnswer(found);
    struct Case {
      const char* headline;
      QColor colour;
      Item::State state;
      std::optional<Match> match;
      bool scanning;
      bool cameraJpeg;
    };
    const std::vector<Case> cases = {
        {"Looking…", Qt::white, Item::State::looking, std::nullopt, false, false},
        {"Check this one by eye", Look::maybe(), Item::State::done,
         matchOf("A.RAF", Sureness::name, {copyAt(1, "Card", raw)}), false, false},
        {"Only a small copy", Look::maybe(), Item::State::done, smallDng.best(), false, false},
        {"Probably this one", Look::maybe(), Item::State::done,
         matchOf("A.RAF", Sureness::likely, {copyAt(1, "Card", raw)}), false, false},
        {"Found it", Look::good(), Item::State::done, matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)}), false,
         false},
        {"Found it, but the drive isn't connected", Look::good(), Item::State::done,
         matchOf("A.RAF", Sureness::sure, {copyAt(1, "Away", std::nullopt)}), false, false},
        {"Not found yet", Qt::white, Item::State::done, std::nullopt, true, true},
        {"No raw, but the camera's JPEG is here", Qt::white, Item::State::done, std::nullopt, false, true},
        {"No raw found", Qt::white, Item::State::done, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
      // Set for each case, to an empty map too, so that the read staged for "Not found yet"
      // doesn't reach the rows after it. An entry with default progress is enough for the drive to
      // count as being read.
      stage->scans(c.scanning ? std::map<std::string, Scanner::Progress>{{"Card", {}}}
                              : std::map<std::string, Scanner::Progress>{});
      Answer answer(shotAt(taken));
      if (c.match) answer.matches = {*c.match};
      if (c.cameraJpeg) answer.cameraJpeg = matchOf("DSCF7522.JPG", Sureness::likely, {copyAt(9, "Card", raw)});
      show(answer, c.state);
      QVERIFY(view());
      QCOMPARE(view()->headline()->text(), QString(c.headline));
      // The colour is read from the palette's WindowText, so a headline coloured in another way,
      // such as by a style sheet, wouldn't be seen here.
      QCOMPARE(view()->headline()->palette().color(QPalette::WindowText), c.colour);
    }
  }

  void aSureMatchSaysWhyAndWhenAndReturnShowsItInTheFileManager() {
    const std::string raw = file("card/DCIM/DSCF7522.jpg");
    show(Answer(shotAt(taken), {matchOf("DSCF7522.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    // Compared through seen(), because the label's own text differs from the plain sentence in the
    // characters that keep the capture time on one line.
    QCOMPARE(seen(view()->detail()->text()),
             QString("Same frame number, same capture time. Taken 12 March 2020, 09:05:01"));
    QVERIFY(shows(view()->showButton()));
    // GNOME's file manager is Files.
    QCOMPARE(view()->showButton()->text(), QString("Show in Files"));
    QVERIFY(shows(view()->clearButton()));
    QVERIFY(shows(view()->copyButton()));
    QVERIFY(view()->copyButton()->isEnabled());
    QCOMPARE(view()->raw()->title()->text(), QString("The raw"));
    QCOMPARE(view()->raw()->name()->fullText(), QString("DSCF7522.RAF"));
    QCOMPARE(view()->jpeg()->title()->text(), QString("Your JPEG"));
    // Previews load in the background, so both are waited for before anything is asked of their
    // images.
    QTRY_VERIFY_WITH_TIMEOUT(view()->raw()->thumb()->done() && view()->jpeg()->thumb()->done(), 10000);
    // done() alone doesn't prove that there is a picture: it is also true once a load has ended
    // without one.
    QVERIFY(!view()->raw()->thumb()->image().isNull());
    snap("result-found");

    // The key is meant for a shortcut of the window, which needs the window to be active. Without
    // the wait, Return could come too early and reveal nothing.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_Return);
    // One reveal with one path in it: Return shows the file once, and as the list the platform was
    // given.
    QTRY_COMPARE(w->platform.revealed().size(), size_t(1));
    QCOMPARE(w->platform.revealed().front(), std::vector<std::string>{raw});
  }

  // However narrow the window, the detail breaks between its words, never
  // inside the capture time.
  void theCaptureTimeIsNeverSplitAcrossLines() {
    const std::string raw = file("card/DCIM/DSCF7522.jpg");
    show(Answer(shotAt(taken), {matchOf("DSCF7522.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    const QString text = view()->detail()->text();
    // The place is found in the seen() text but used on the label's own text below. That holds as
    // long as seen() puts one character for one and keeps the length.
    const qsizetype from = seen(text).indexOf("12 March 2020, 09:05:01");
    QVERIFY(from >= 0);
    const qsizetype to = from + QString("12 March 2020, 09:05:01").size();
    // Tries 161 widths from 100 to 900 pixels with a layout of its own, so the window needn't be
    // resized and its smallest size doesn't limit the test.
    for (int width = 100; width <= 900; width += 5) {
      QTextLayout layout(text, view()->detail()->font());
      QTextOption wrapped;
      wrapped.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(wrapped);
      layout.beginLayout();
      int line = 0, first = -1, last = -1;
      for (QTextLine each = layout.createLine(); each.isValid(); each = layout.createLine(), ++line) {
        // The width has to be set before the line is asked for its text: it decides how many
        // characters the line takes and where the next one starts.
        each.setLineWidth(width);
        // `first` is the line that holds the time's first character, and `last` the line that
        // holds its last one. `to` is one past the end, so a line that covers 50 up to but not
        // including 90 still holds a time that ends with `to` at 90.
        if (each.textStart() <= from && from < each.textStart() + each.textLength()) first = line;
        if (each.textStart() < to && to <= each.textStart() + each.textLength()) last = line;
      }
      layout.endLayout();
      // Equal line numbers mean that the time wasn't split. The check for 0 or more is needed
      // because two values left at -1 would be equal too.
      QVERIFY2(first >= 0 && first == last, qPrintable(QString("at %1 px").arg(width)));
    }
  }

  void theDetailLineCoversEachCase() {
    const std::string raw = file("card/A.jpg");
    TempDir found;
    const Answer smallDng = smallDngAnswer(found);
    // The steps below need the finder to have found the DNG; without a match they would test the
    // view for nothing found.
    QVERIFY(smallDng.best());

    // A small DNG while drives are read, then after.
    stage->scans({{"Card", {}}});
    show(smallDng);
    QCOMPARE(view()->headline()->text(), QString("Only a small copy"));
    QCOMPARE(view()->detail()->text(), QString("A small DNG. Still looking for the full raw"));
    QCOMPARE(view()->raw()->title()->text(), QString("A small DNG"));
    snap("result-small-dng");
    stage->scans({});
    // The item isn't shown again: only the scans change, and the detail line has to follow that
    // signal by itself.
    QTRY_COMPARE(seen(view()->detail()->text()),
                 QString("This is a small DNG, not the full raw. Same frame number, same "
                         "capture time. Taken 12 March 2020, 09:05:01"));

    // Month 13 and texts without six numbers stay as they were.
    for (const std::string odd : {"2020:13:12 09:05:01", "2020:03:12", "soon"}) {
      show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)}, Reason::sameTime, odd)}));
      QCOMPARE(seen(view()->detail()->text()),
               "Same frame number, same capture time. Taken " + QString::fromStdString(odd));
    }
    // Without a capture time on the match there is nothing after its reason.
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)}, Reason::sameTime, "")}));
    QCOMPARE(view()->detail()->text(), QString("Same frame number, same capture time"));
    // The raw name the export keeps, and a clock moved by whole hours.
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)}, Reason::rawName, "")}));
    QCOMPARE(view()->detail()->text(), QString("The export keeps the raw's name"));
    // The empty capture time keeps the "Taken" part away, so the text is the reason alone. The
    // hours are set in the loop, once for 1 and once for 3.
    Match moved = matchOf("A.RAF", Sureness::likely, {copyAt(1, "Card", raw)}, Reason::clockMoved, "");
    for (const auto& [hours, text] : {std::pair(1, "Same frame number, clock moved by 1 h"),
                                      std::pair(3, "Same frame number, clock moved by 3 h")}) {
      moved.hours = hours;
      show(Answer(shotAt(taken), {moved}));
      QCOMPARE(view()->detail()->text(), QString(text));
    }

    // No match: the JPEG's own time and camera, and the other raws.
    show(Answer(shotAt(taken, "X-T3"), {}, 1));
    // The third argument of Answer is the number of other raws with the same frame number. 1 gives
    // "1 other raw has" and 2, further down, gives "2 other raws have".
    QCOMPARE(
        seen(view()->detail()->text()),
        QString("Taken 12 March 2020, 09:05:01 on X-T3. 1 other raw has the same number but a different photograph"));
    show(Answer(shotAt(""), {}, 2));
    QCOMPARE(view()->detail()->text(),
             QString("This JPEG has no capture time, so only its name and its picture can be used. 2 other raws "
                     "have the same number but a different photograph"));
    QCOMPARE(view()->headline()->text(), QString("No raw found"));
  }

  void whileLookingTheRightSideIsStillLookingAndThereIsNoPanel() {
    // The answer is empty, so what shows comes from the item's state. Done with the same lack of
    // matches, the item would count as not found and have a panel.
    show(Answer(), Item::State::looking);
    QCOMPARE(view()->detail()->text(), QString("Checking the frame number and capture time"));
    QVERIFY(!view()->showsRaw());
    QVERIFY(view()->empty()->looking());
    QVERIFY(!view()->panel());
    QVERIFY(!shows(view()->showButton()));
    snap("result-looking");
  }

  // "Use This One" makes the candidate picked in the strip the item's raw:
  // it counts as found, is what a copy-out copies and Return shows, and
  // says it was chosen by hand, in the view and the list, until "Not This
  // One" gives the choice back. An answer made again keeps the choice.
  void useThisOneMakesACandidateTheRawChosenByHand() {
    std::vector<Match> two;
    // The copies get ids 10 and 20 and a picture each, so the checks below can tell by id, name or
    // path which candidate was taken.
    for (int i = 1; i <= 2; ++i)
      two.push_back(matchOf("DSCF752" + std::to_string(i) + ".RAF", Sureness::name,
                            {copyAt(i * 10, "Card", file("card/u" + std::to_string(i) + ".jpg"))}));
    const QUuid id = show(Answer(shotAt(taken), two));
    QVERIFY(shows(view()->useButton()));
    QCOMPARE(view()->useButton()->text(), QString("Use This One"));
    QCOMPARE(w->model().foundCount(), 0);
    // Clicking a tile picks the candidate to look at; the button then chooses the one picked.
    // Without the click the choice would fall on the first.
    QTest::mouseClick(view()->strip()->tiles()[1], Qt::LeftButton);
    view()->useButton()->click();
    const Item item = *w->model().current();
    // The choice is kept as the id of a copy: the second candidate's copy has id 2 * 10 = 20.
    QCOMPARE(item.chosen, std::optional<std::int64_t>(20));
    QCOMPARE(item.copySource(), two[1].path());
    QCOMPARE(w->model().foundCount(), 1);
    // Before the choice nothing counted as found, although there were two candidates. Now the item
    // counts as found and can be copied out, with the chosen path as its source.
    QCOMPARE(w->model().copyableCount(), 1);
    QTRY_COMPARE(view()->headline()->text(), QString("Chosen by hand"));
    QCOMPARE(view()->raw()->name()->fullText(), QString("DSCF7522.RAF"));
    QCOMPARE(view()->useButton()->text(), QString("Not This One"));
    QVERIFY(shows(view()->showButton()));
    snap("result-chosen-by-hand");

    // The answer made again, in another order: the choice holds.
    stage->answer(id, Item::State::done, Answer(shotAt(taken), {two[1], two[0]}));
    // The chosen candidate has moved from second to first place, so a choice kept by position
    // would now give the other raw. stage->answer() is used because it keeps the item, where
    // show() would make a new one without the choice.
    QCOMPARE(w->model().current()->copySource(), two[1].path());
    QTRY_COMPARE(view()->headline()->text(), QString("Chosen by hand"));

    view()->useButton()->click();
    // Giving the choice back clears it in the model, and the view returns to what the answer alone
    // says.
    QCOMPARE(w->model().current()->chosen, std::nullopt);
    QCOMPARE(w->model().foundCount(), 0);
    QTRY_COMPARE(view()->headline()->text(), QString("Check this one by eye"));
    QCOMPARE(view()->useButton()->text(), QString("Use This One"));

    // A sure answer has nothing to choose.
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", file("card/A.jpg"))})}));
    QVERIFY(!shows(view()->useButton()));
  }

  // An answer that is not a raw yet, a candidate to check by eye or only
  // the camera's JPEG, offers Look Harder (for a JPEG with a capture time)
  // and Look by Picture under its copies; a found raw offers neither.
  void unsureAnswersOfferLookHarderAndLookByPicture() {
    const std::string raw = file("card/A.jpg");
    const Match name = matchOf("A.RAF", Sureness::name, {copyAt(1, "Card", raw)});
    struct Case {
      const char* what;
      Answer answer;
      bool harder;
      bool picture;
    };
    // It has no matches, just the camera's JPEG. Even with a sure match for that JPEG there is
    // still a raw to look for, so both offers are expected.
    Answer cameraOnly(shotAt(taken), {});
    cameraOnly.cameraJpeg = matchOf("DSCF1.JPG", Sureness::sure, {copyAt(5, "Card", raw)});
    // The second row differs from the first only in its capture time. Without one, reading capture
    // times can't help, so Look Harder goes while Look by Picture stays.
    for (const Case& c :
         {Case{"by eye", Answer(shotAt(taken), {name}), true, true},
          Case{"by eye, no capture time", Answer(shotAt(""), {name}), false, true},
          Case{"the camera's JPEG", cameraOnly, true, true},
          Case{"found", Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}), false,
               false}}) {
      show(c.answer);
      QTRY_VERIFY2(view()->panel(), c.what);
      Offers* offers = view()->offers();
      QCOMPARE(offers != nullptr, c.harder || c.picture);
      // A found raw has no offers at all, so there are no buttons to ask about.
      if (!offers) continue;
      QCOMPARE(offers->button() != nullptr, c.harder);
      if (c.harder) QCOMPARE(offers->button()->text(), QString("Look Harder"));
      QCOMPARE(offers->pictureButton()->text(), QString("Look by Picture"));
      QVERIFY(!offers->pictureButton()->toolTip().isEmpty());
      // Made into a std::string because comparing two `const char*` would compare addresses and
      // not the text.
      if (std::string(c.what) == "by eye") snap("result-by-eye-offers");
    }
    // While look harder runs, its progress and Stop take its place.
    show(Answer(shotAt(taken), {name}));
    // The pair is how many raws have been read and how many there are. The button stays in its
    // place and turns from "Look Harder" into "Stop".
    stage->harder(std::pair<std::int64_t, std::int64_t>(120, 3000));
    QTRY_COMPARE(view()->offers()->button()->text(), QString("Stop"));
  }

  // How look harder ended shows in the window, under the answer, and not in
  // an alert: the raws it read and what is found now.
  void lookHardersEndShowsInTheWindow() {
    const std::string raw = file("card/A.jpg");
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    // This message goes straight into the model, without a search having run. Its count is what
    // the sentence below writes as "1,234 raws".
    Message ended = Message::of(Message::Kind::allChecked);
    ended.count = 1234;
    w->model().setMessage(ended);
    QTRY_VERIFY(shows(view()->harderEnd()));
    QCOMPARE(view()->harderEnd()->text(),
             QString("Look Harder read the capture time of 1,234 raws. It found this one."));
    QVERIFY(!main->view()->alert());
    snap("result-harder-ended");
    // Any other message still comes as an alert.
    w->model().setMessage(Message::of(Message::Kind::gone));
    // The other message takes the place of the first one in the model, so the line under the
    // answer has to go as the alert comes.
    QTRY_VERIFY(main->view()->alert());
    QTRY_VERIFY(!shows(view()->harderEnd()));
    main->view()->alert()->close();
  }

  // Under each candidate's name the strip says what tells it from the
  // others: its folder, its day, or both, as they differ.
  void theStripSaysWhatTellsCandidatesApart() {
    // All candidates share one name, so the name can't tell them apart. The relative path is put
    // in afterwards, because copyAt would make it from the id.
    const auto at = [](const char* relative, const std::string& captured) {
      Match m = matchOf("DSCF7522.RAF", Sureness::name, {copyAt(1, "Card", std::nullopt)}, Reason::sameTime, captured);
      m.copies.front().relative = relative;
      return m;
    };
    struct Case {
      const char* what;
      std::vector<Match> matches;
      std::vector<QString> said;
    };
    // The folder named is the one the file lies in: "2020/Wedding/DSCF7522.RAF" gives "Wedding". A
    // file at the top of the drive has no folder, so the drive's name stands in. Where neither
    // folder nor day differs, the folder is said anyway, the same for both.
    for (const Case& c :
         {Case{"folders differ",
               {at("2020/Wedding/DSCF7522.RAF", taken), at("2021/Card dump/DSCF7522.RAF", taken)},
               {"Wedding", "Card dump"}},
          Case{"days differ",
               {at("DCIM/DSCF7522.RAF", "2020:03:12 09:05:01"), at("DCIM/DSCF7522.RAF", "2021:07:01 10:00:00")},
               {"12 March 2020", "1 July 2021"}},
          Case{"both differ",
               {at("A/DSCF7522.RAF", "2020:03:12 09:05:01"), at("B/DSCF7522.RAF", "2021:07:01 10:00:00")},
               {"A \u00b7 12 March 2020", "B \u00b7 1 July 2021"}},
          Case{"neither, one at the drive's top",
               {at("DSCF7522.RAF", ""), at("DCIM/DSCF7522.RAF", "")},
               {"Card", "DCIM"}},
          Case{"neither", {at("X/DSCF7522.RAF", ""), at("X/DSCF7522.RAF", "")}, {"X", "X"}}})
      QCOMPARE(Strip::details(c.matches), c.said);
  }

  // However many candidates, the strip's scroll bar lies below the tiles:
  // it covers neither their labels nor the outline.
  void theStripsScrollBarNeverCoversTheTiles() {
    std::vector<Match> twelve;
    for (int i = 1; i <= 12; ++i)
      twelve.push_back(matchOf("F" + std::to_string(i) + ".RAF", Sureness::name, {copyAt(i, "Card", std::nullopt)},
                               Reason::sameTime, "2020:03:" + std::to_string(10 + i) + " 09:05:01"));
    // Small enough that twelve tiles don't fit side by side, so that there is a scroll bar to
    // test.
    main->resize(760, 540);
    show(Answer(shotAt(taken), twelve));
    Strip* strip = view()->strip();
    QTRY_VERIFY(strip->horizontalScrollBar()->isVisible());
    for (Tile* tile : strip->tiles()) QVERIFY(tile->height() <= strip->viewport()->height());
    // Both places are in the strip's coordinates. The viewport's geometry already is, but the bar
    // sits in a container of its own inside the scroll area and has to be mapped.
    QVERIFY(strip->viewport()->geometry().bottom() < strip->horizontalScrollBar()->mapTo(strip, QPoint(0, 0)).y());
    // The tile at index 2 was made with `i` at 3, so its day is 10 + 3 = 13. All the names and
    // folders' worth of difference aside, the day is what the label has to say here.
    QCOMPARE(strip->tiles()[2]->detail()->fullText(), QString("13 March 2020"));
    snap("result-strip-twelve");
    main->resize(980, 680);
  }

  // A long detail sentence wraps within the room kept for two lines: the
  // pictures stay where they were from one item to the next.
  void thePicturesStayInPlaceWhateverTheDetailSays() {
    const std::string raw = file("card/A.jpg");
    main->resize(760, 540);
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    QTRY_VERIFY(view()->jpeg()->isVisible());
    // Lets layouts that are still pending run before the position is measured; being visible
    // doesn't mean that the view has its final geometry.
    QTest::qWait(50);
    const int shortAt = view()->jpeg()->mapTo(main, QPoint(0, 0)).y();
    // A likely match marked as a small DNG, because that gives a long detail sentence, where the
    // sure match above gives a short one.
    Match dng = matchOf("A.DNG", Sureness::likely, {copyAt(2, "Card", raw)}, Reason::sameFraction);
    dng.smallDng = true;
    show(Answer(shotAt(taken), {dng}));
    // Waits for the new text first, or the position measured below could still be the one from the
    // item before.
    QTRY_VERIFY(view()->detail()->text().contains("small DNG"));
    QTest::qWait(50);
    // Makes sure that the sentence really takes more than one line at this width. If it fitted on
    // one, the unchanged position below would prove nothing.
    QVERIFY(view()->detail()->heightForWidth(view()->detail()->width()) > view()->detail()->fontMetrics().height());
    QCOMPARE(view()->jpeg()->mapTo(main, QPoint(0, 0)).y(), shortAt);
    main->resize(980, 680);
  }

  // Goes through the strip's sizes: three candidates with a click on the last, two after a new
  // answer, fifteen of which twelve are shown, and one, for which the strip is hidden.
  void theStripShowsTwelveCandidatesAndAClickMovesTheOutline() {
    std::vector<Match> three;
    for (int i = 1; i <= 3; ++i)
      three.push_back(
          matchOf("DSCF752" + std::to_string(i) + ".RAF", Sureness::name,
                  std::vector<Copy>(i, copyAt(i * 10, "Card", file("card/c" + std::to_string(i) + ".jpg")))));
    // Candidate `i` has `i` copies, so the panel's caption also tells which one is shown: the
    // third has three.
    show(Answer(shotAt(taken), three));
    Strip* strip = view()->strip();
    QVERIFY(shows(strip));
    QCOMPARE(strip->tiles().size(), size_t(3));
    QVERIFY(strip->tiles()[0]->shown());
    QVERIFY(!strip->tiles()[2]->shown());
    QCOMPARE(view()->headline()->text(), QString("Check this one by eye"));
    snap("result-strip");

    // The outline, the raw's name and the panel below all have to follow the click, not the tile
    // alone.
    QTest::mouseClick(strip->tiles()[2], Qt::LeftButton);
    QVERIFY(strip->tiles()[2]->shown());
    QVERIFY(!strip->tiles()[0]->shown());
    QCOMPARE(view()->raw()->name()->fullText(), QString("DSCF7523.RAF"));
    QCOMPARE(static_cast<Copies*>(view()->panel())->caption()->text(), QString("3 copies, 25.3 MB each"));

    // A new answer without the picked candidate falls back to the best.
    stage->answer(view()->item(), Item::State::done, Answer(shotAt(taken), {three[0], three[1]}));
    // The third candidate was picked but is no longer in the answer, so the view shows the first
    // again. The item is the same one, which is why an outdated pick could have been left behind.
    QTRY_COMPARE(view()->raw()->name()->fullText(), QString("DSCF7521.RAF"));
    QCOMPARE(view()->strip()->tiles().size(), size_t(2));

    std::vector<Match> fifteen;
    for (int i = 1; i <= 15; ++i)
      fifteen.push_back(matchOf("F" + std::to_string(i) + ".RAF", Sureness::name, {copyAt(i, "Card", std::nullopt)}));
    show(Answer(shotAt(taken), fifteen));
    // Fifteen candidates give twelve tiles: the strip stops there, though the answer holds them
    // all.
    QCOMPARE(view()->strip()->tiles().size(), size_t(12));

    show(Answer(shotAt(taken), {three[0]}));
    QVERIFY(!shows(view()->strip()));
  }

  void copiesSayHowManyAndScrollFromFive() {
    const std::string raw = file("card/A.jpg");
    // One copy has a caption of its own, two and three fit without scrolling, and seven is past
    // the limit of five from which the list scrolls.
    for (const int n : {1, 2, 3, 7}) {
      std::vector<Copy> copies;
      for (int i = 0; i < n; ++i) copies.push_back(copyAt(i + 1, "Card", raw));
      show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, copies)}));
      auto* panel = qobject_cast<Copies*>(view()->panel());
      QVERIFY(panel);
      QCOMPARE(panel->caption()->text(),
               n == 1 ? QString("One copy, 25.3 MB") : QString("%1 copies, 25.3 MB each").arg(n));
      // The rows are found by their object name "copy", which the view has to keep for this and
      // the tests below.
      QCOMPARE(panel->findChildren<QWidget*>("copy").size(), n);
      // Rows are at most 28 pixels high on average, so three take up to 84. From five on the
      // height stops at 124: four rows of 28 make 112, which leaves part of a fifth in sight.
      QVERIFY(panel->scroll()->height() <= (n < 5 ? 28 * n : 124));
      // Asked at once, before any later layout could hide a bar that was
      // shown beside rows that fit.
      QCOMPARE(panel->scroll()->verticalScrollBar()->isVisible(), n >= 5);
      if (n == 7) {
        snap("result-seven-copies");
        // A maximum above 0 means that there is something to scroll to, and that the bar isn't
        // just drawn.
        QVERIFY(panel->scroll()->verticalScrollBar()->maximum() > 0);
      }
    }
  }

  // A copy that a copy-out made says so, and a copy with editors' sidecars
  // beside it counts them and names them in its tip; a plain copy says
  // neither.
  void copyRowsTellDeliveredCopiesAndSidecars() {
    const std::string raw = file("card/A.jpg");
    // The three rows stand in the order of the copies in the match: one with two sidecars, one
    // delivered, one plain. The checks below go by that order.
    Copy original = copyAt(1, "Card", raw);
    original.sidecars = {"DSCF1.xmp", "DSCF1.RAF.pp3"};
    Copy delivered = copyAt(2, "Card", raw);
    delivered.delivered = true;
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {original, delivered, copyAt(3, "Card", raw)})}));
    auto* panel = qobject_cast<Copies*>(view()->panel());
    QVERIFY(panel);
    const QList<QWidget*> rows = panel->findChildren<QWidget*>("copy");
    QCOMPARE(rows.size(), 3);
    auto* first = rows[0]->findChild<QLabel*>("notes");
    QVERIFY(first);
    QCOMPARE(first->text(), QString("2 sidecars"));
    QVERIFY(first->toolTip().contains("DSCF1.xmp, DSCF1.RAF.pp3"));
    auto* second = rows[1]->findChild<QLabel*>("notes");
    QVERIFY(second);
    QCOMPARE(second->text(), QString("Copied out"));
    // A plain copy has no "notes" label at all, not an empty one.
    QVERIFY(!rows[2]->findChild<QLabel*>("notes"));
    snap("result-copies-delivered-sidecars");
  }

  // A system font half as large again makes the rows of copies, their buttons
  // and the candidate strip taller instead of clipping what they hold.
  void aLargerSystemFontGrowsRowsInsteadOfClippingThem() {
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.5);
    // Set before the answer is shown, so that the rows and tiles are built with the large font.
    QApplication::setFont(large);
    const std::string raw = file("card/A.jpg");
    const Match a = matchOf("A.RAF", Sureness::name, {copyAt(1, "Card", raw), copyAt(2, "NAS", std::nullopt)});
    show(Answer(shotAt(taken), {a, matchOf("B.RAF", Sureness::name, {copyAt(3, "Card", raw)})}));
    auto* panel = qobject_cast<Copies*>(view()->panel());
    QVERIFY(panel);
    const QList<QWidget*> rows = panel->findChildren<QWidget*>("copy");
    QCOMPARE(rows.size(), 2);
    // Each widget inside a row is asked for the height it would like. If the row is lower than
    // that, part of the widget would be cut off.
    for (QWidget* row : rows)
      for (QWidget* part : row->findChildren<QWidget*>())
        QVERIFY2(row->height() >= part->sizeHint().height(), qPrintable(part->metaObject()->className()));
    // The list has to grow with its rows as well: both must be in sight together, not just tall
    // enough one by one.
    QVERIFY(panel->scroll()->height() >= 2 * rows.front()->height());
    for (Tile* tile : view()->strip()->tiles()) QVERIFY(view()->strip()->height() >= tile->sizeHint().height());
    snap("result-large-font");
    // The font belongs to the whole application and not to this test's window, so it has to be put
    // back for the tests that follow.
    QApplication::setFont(normal);
  }

  void copyRowsEndInShowConnectOrNotConnected() {
    const std::string raw = file("card/A.jpg");
    // The copies below are tied to these drives by name. "NAS" is a network share, so stagedDrive
    // gives it an address and it can be connected from here; "Old" has none, so its row can only
    // say that it isn't connected.
    stage->drives({stagedDrive("Card", true), stagedDrive("NAS", false, true), stagedDrive("Old", false)});
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure,
                                        {copyAt(1, "NAS", std::nullopt, true), copyAt(2, "Old", std::nullopt)})}));
    QCOMPARE(view()->headline()->text(), QString("Found it, but the drive isn't connected"));
    QVERIFY(!shows(view()->showButton()));
    QVERIFY(!shows(view()->copyButton()));
    // With no copy on a connected drive there is no file, so the thumb has no path, says where the
    // raw is instead, and has nothing to drag out.
    QVERIFY(!view()->raw()->thumb()->path());
    QCOMPARE(view()->raw()->thumb()->missing(), QString("On NAS, which isn't connected"));
    QVERIFY(!view()->raw()->thumb()->dragData());
    auto rows = view()->panel()->findChildren<QWidget*>("copy");
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0]->findChild<ConnectButton*>());
    // The symbol's name is kept as the label's accessible name, which is how the test can tell
    // which picture is shown.
    QCOMPARE(rows[0]->findChild<QLabel*>("symbol")->accessibleName(), QString("externaldrive.badge.xmark"));
    QVERIFY(!rows[1]->findChild<ConnectButton*>());
    QStringList texts;
    for (QLabel* l : rows[1]->findChildren<QLabel*>()) texts << l->text();
    QVERIFY(texts.contains("Not connected"));
    snap("result-away");

    QTest::mouseClick(rows[0]->findChild<ConnectButton*>(), Qt::LeftButton);
    QTRY_COMPARE(w->platform.connected(), std::vector<std::string>{"smb://nas/NAS"});

    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(3, "Card", raw, false)})}));
    auto* row = view()->panel()->findChild<QWidget*>("copy");
    // The label may be shortened to fit, so the tip holds the full path.
    QCOMPARE(row->findChild<ElidedLabel*>("relative")->toolTip(), QString::fromStdString(raw));
    QCOMPARE(row->findChild<QLabel*>("symbol")->accessibleName(), QString("externaldrive"));
    QPushButton* showButton = row->findChild<QPushButton*>();
    QCOMPARE(showButton->text(), QString("Show"));
    QTest::mouseClick(showButton, Qt::LeftButton);
    // The first reveal in this test: the Connect click above went to another of the platform's
    // records.
    QTRY_COMPARE(w->platform.revealed().size(), size_t(1));
  }

  // With no match but a camera JPEG, that JPEG takes the raw's side of the view. Its copies are
  // listed and can be shown in the file manager, but it isn't offered for copying, which is for
  // raws.
  void theCameraJpegStandsInForTheRaw() {
    const std::string jpeg = file("card/DSCF7522.JPG");
    Answer answer(shotAt(taken));
    answer.cameraJpeg = matchOf("DSCF7522.JPG", Sureness::likely, {copyAt(5, "Card", jpeg)});
    show(answer);
    QCOMPARE(view()->raw()->title()->text(), QString("The camera's JPEG"));
    QVERIFY(qobject_cast<Copies*>(view()->panel()));
    QVERIFY(shows(view()->showButton()));
    QVERIFY(!shows(view()->copyButton()));
    view()->showButton()->click();
    QTRY_COMPARE(w->platform.revealed().size(), size_t(1));
    QCOMPARE(w->platform.revealed().front(), std::vector<std::string>{jpeg});
  }

  void aPictureIsDraggedOutAsItsFile() {
    // The umlaut and the space have to be encoded in a URL. The path read back must be the same as
    // this one, so both encoding and decoding are tested.
    const std::string raw = file("card/ä b.RAF");
    show(Answer(shotAt(taken), {matchOf("ä b.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    // dragData() hands over new data that the caller owns, so it is held here until the test ends.
    std::unique_ptr<QMimeData> data(view()->raw()->thumb()->dragData());
    QVERIFY(data);
    QCOMPARE(data->urls().size(), 1);
    QCOMPARE(FileUrls::paths(data.get()), std::vector<std::string>{raw});
  }

  void theMissingPanelSaysWhatWasSearchedAndOffersLookHarder() {
    const QString picturesNote =
        "Compares it with the preview inside every raw. Finds pictures that lost their name and tags.";
    Drive unread = stagedDrive("New", true);
    // Connected but never read. It is therefore listed with the drive that is away as not looked
    // at, and the count of drives looked on stays at 1.
    unread.scanned.reset();
    stage->drives({stagedDrive("Card", true), stagedDrive("NAS", false, true), unread});
    show(Answer(shotAt(taken)));
    // Asks for the panel on each call, because the view may put a new one in its place when the
    // model changes. It needs the panel to be a Missing, which the next line checks.
    auto texts = [&] { return qobject_cast<Missing*>(view()->panel())->texts(); };
    QVERIFY(qobject_cast<Missing*>(view()->panel()));
    QCOMPARE(
        texts(),
        QStringList({"Looked on 1 connected drive.", "Not looked at now: NAS, New",
                     "Reads the capture time inside every raw. Finds renamed files, but can take a long time on a NAS.",
                     picturesNote, "Look Harder", "Look by Picture"}));
    snap("result-missing");

    // A total of 0 means that it isn't known yet, so the text has no numbers. With 1200 of 5000 it
    // says "1,200 of 5,000".
    stage->harder(std::pair<std::int64_t, std::int64_t>(0, 0));
    QTRY_VERIFY(texts().contains("Reading capture times"));
    QVERIFY(texts().contains("Stop"));
    stage->harder(std::pair<std::int64_t, std::int64_t>(1200, 5000));
    QTRY_VERIFY(texts().contains("Reading capture times: 1,200 of 5,000"));
    snap("result-looking-harder");
    stage->harder(std::nullopt);

    stage->byPicture(std::pair<std::int64_t, std::int64_t>(0, 0));
    QTRY_VERIFY(texts().contains("Reading previews"));
    QVERIFY(texts().contains("Stop"));
    // Just the offer that is running turns into "Stop"; the other one stays as it was.
    QVERIFY(texts().contains("Look Harder"));
    stage->byPicture(std::pair<std::int64_t, std::int64_t>(300, 1000));
    QTRY_VERIFY(texts().contains("Reading previews: 300 of 1,000"));
    snap("result-looking-by-picture");
    stage->byPicture(std::nullopt);
    QTRY_VERIFY(texts().contains("Look by Picture"));
    QSignalSpy started(&w->model(), &Model::byPictureChanged);
    // This starts a real search by picture, not a staged one. The signal is checked straight after
    // the click, so the search has to announce itself before click() returns.
    qobject_cast<Missing*>(view()->panel())->pictureButton()->click();
    QVERIFY(started.count() >= 1);
    // Waits for the real search to end, so that it can't change the model under the states staged
    // next.
    QTRY_VERIFY(!w->model().byPicture());

    stage->scans({{"Card", {}}});
    // While a drive is read, one sentence replaces the whole panel, both offers included, because
    // the answer may still change.
    QTRY_COMPARE(texts(), QStringList({"The drives are still being read. This will update by itself."}));
    QVERIFY(view()->empty()->looking());
    stage->scans({});

    // Without a capture time looking harder cannot help.
    show(Answer(shotAt("")));
    QVERIFY(!texts().contains("Look Harder"));
    QVERIFY(texts().contains("Look by Picture"));
    QVERIFY(!view()->empty()->looking());

    // Nothing found in an index that could not take the last read says so first.
    stage->unsaved({{"Card", Behind{Behind::Kind::notStored, "Card", DBError::Cause::full, "Index error: full"}}});
    // value(0) gives an empty text when the list is empty, where at(0) would stop the program.
    // That matters in a check that is tried again until the panel has caught up.
    QTRY_COMPARE(texts().value(0), QString("The index couldn't take what was read from Card (the disk it is on is "
                                           "full), so raws added there since its last good read aren't in it."));
    snap("result-missing-outdated");
    stage->unsaved({});
    QTRY_COMPARE(texts().value(0), QString("Looked on 1 connected drive."));
  }

  void withSeveralItemsTheListDoesTheCopying() {
    const std::string raw = file("card/A.jpg");
    // Both items get the same sure answer and the first is selected. The view could copy its raw,
    // so the button is hidden here because there is more than one item.
    stage->items({file("a.jpg"), file("b.jpg")}, Item::State::done,
                 Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    QVERIFY(view());
    QVERIFY(!shows(view()->clearButton()));
    QVERIFY(!shows(view()->copyButton()));
    QVERIFY(shows(view()->showButton()));

    // A single item again, but its match goes by the name alone. The copy button is there and
    // can't be used, since the raw hasn't been settled yet.
    show(Answer(shotAt(taken), {matchOf("A.RAF", Sureness::name, {copyAt(1, "Card", raw)})}));
    QVERIFY(shows(view()->copyButton()));
    QVERIFY(!view()->copyButton()->isEnabled());
    // The answer is made sure first, so that the button would be enabled. What disables it below
    // is then the running copy and not the match.
    stage->answer(view()->item(), Item::State::done,
                  Answer(shotAt(taken), {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", raw)})}));
    stage->copying(CopyProgress{1, 3});
    QTRY_COMPARE(view()->copyButton()->text(), QString("Copying 1 of 3"));
    QVERIFY(!view()->copyButton()->isEnabled());
  }

  void aLatePreviewNeverLandsOnAnotherFile() {
    // Takes the test's loader away however the function ends, also when a check fails and returns
    // early. Otherwise later thumbs would call a lambda whose captured variables are gone.
    struct Restore {
      ~Restore() { Thumb::setLoader({}); }
    } restore;
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    // Atomic, because the loader sets them on its own thread while the test reads them on the main
    // one.
    std::atomic<bool> slowStarted = false, slowEnded = false;
    Thumb::setLoader([&](const std::string& path, int) {
      QImage image(8, 8, QImage::Format_RGB32);
      // The load of "slow" stays inside the loader until it is released, and its picture is red.
      // Any other path is answered at once in blue, so the colour tells whose picture the thumb
      // holds.
      if (path == "slow") {
        slowStarted = true;
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return release; });
        image.fill(Qt::red);
        slowEnded = true;
      } else {
        image.fill(Qt::blue);
      }
      return image;
    });
    // Counts the results posted back to the main thread.
    struct Posts : QObject {
      std::atomic<int> seen = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        // Qt delivers a call queued for another thread as a MetaCall event. The filter is on the
        // application, so it sees those for all objects of the main thread, and lets them through
        // by returning false.
        if (e->type() == QEvent::MetaCall) ++seen;
        return false;
      }
    } posts;
    qApp->installEventFilter(&posts);

    Thumb thumb(100, "");
    thumb.setPath("slow");
    // The path may change only once the slow load has really begun. Changed earlier, that load
    // might never run, and nothing would come in late.
    QTRY_VERIFY(slowStarted);
    thumb.setPath("quick");
    QTRY_VERIFY(thumb.done());
    QCOMPARE(thumb.image().pixelColor(0, 0), QColor(Qt::blue));
    // Counted before the release, so that a call posted by the slow load comes on top of it.
    const int before = posts.seen;
    {
      // Set under the lock, so that the loader can't test `release`, find it false and go to sleep
      // just after the notification has passed.
      std::lock_guard<std::mutex> held(lock);
      release = true;
    }
    changed.notify_all();
    // The blue picture proves something only after the late result has come in. So this waits
    // until the slow load has ended and another posted call has been seen.
    QTRY_VERIFY(slowEnded && posts.seen > before);
    QCOMPARE(thumb.image().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(*thumb.path(), std::string("quick"));

    qApp->removeEventFilter(&posts);
  }

  // The copy has a path, so it counts as connected, but there is no file there. The load has to
  // end all the same, with done() true and a null image, or the view would wait forever.
  void aFileWithoutAPreviewSaysSo() {
    show(Answer(shotAt(taken),
                {matchOf("A.RAF", Sureness::sure, {copyAt(1, "Card", std::string("/nonexistent/A.RAF"))})}));
    QTRY_VERIFY(view()->raw()->thumb()->done());
    QVERIFY(view()->raw()->thumb()->image().isNull());
  }

  // A raw that LibRaw refuses still shows the JPEG preview it carries.
  void aRawLibRawRefusesShowsThePreviewItCarries() {
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(220, 30, 30));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "JPG"));
    TempDir dir;
    // The raw is just a RAF wrapped around this JPEG, with no picture data of a raw for LibRaw to
    // read.
    writeFile(dir / "DSCF1.RAF", PhotoBytes::raf(jpeg.toStdString()));
    const Match other = matchOf("_DSC1.ARW", Sureness::name, {copyAt(2, "Card", std::nullopt)}, Reason::otherMaker, "");
    show(Answer(
        shotAt(taken),
        {matchOf("DSCF1.RAF", Sureness::name, {copyAt(1, "Card", dir / "DSCF1.RAF")}, Reason::noTime, ""), other}));
    QTRY_VERIFY(view()->raw()->thumb()->done());
    const QImage shown = view()->raw()->thumb()->image();
    // The size is that of the JPEG put in, so the picture shown is the preview, at its own size.
    QCOMPARE(shown.size(), QSize(640, 480));
    // JPEG doesn't keep colours exactly, so the red of 220 is checked with room below it and not
    // for equality.
    QVERIFY(shown.pixelColor(320, 240).red() > 180);
    snap("raw-preview-without-libraw");
  }

  // Units go by 1000 and not 1024: 1,500 / 1,000 gives "1.5 kB" and 25,300,000 / 1,000,000 gives
  // "25.3 MB". Below 1,000 the bytes are written out whole, with a singular for 1; above, one
  // decimal is kept even when it is 0, as in "2.0 GB".
  void sizesReadAsAFileManagerWritesThem() {
    QCOMPARE(Wording::size(25'300'000), QString("25.3 MB"));
    QCOMPARE(Wording::size(999), QString("999 bytes"));
    QCOMPARE(Wording::size(1), QString("1 byte"));
    QCOMPARE(Wording::size(1'500), QString("1.5 kB"));
    QCOMPARE(Wording::size(2'000'000'000), QString("2.0 GB"));
  }
};

TOLVANE_UI_TEST_MAIN(ResultViewTest)
#include "ResultView_test.moc"
