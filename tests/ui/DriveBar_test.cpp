/*
 * Drives the bar and its drop-down list through staged model states and compares the texts,
 * visibility and widgets that result. A test hands the stage drives, scans, troubles or
 * connections, then reads the status line, the buttons or the rows of the list. Clicks go the
 * other way and are checked at the platform or the model, with waits where the answer may come
 * later. The list has to be opened before its rows can be read. Screenshots are taken along the
 * way, but the checks do not compare them.
 */
#include "ui/DriveBar.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <cerrno>
#include <filesystem>

#include "ModelStage.h"
#include "UiTest.h"
#include "model/Model.h"
#include "ui/ConnectButton.h"
#include "ui/DriveList.h"
#include "ui/ElidedLabel.h"
#include "ui/MainView.h"
#include "ui/Spinner.h"
#include "ui/Wording.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Taken once, so that an age such as now - 86400 is exact however long the tests run.
const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());

}  // namespace

// QObject has to stay the first base, as moc requires. Qt Test runs the private slots as tests,
// apart from initTestCase, init and cleanup, which it calls itself; the helpers above the slots
// are not run.
class DriveBarTest : public QObject, StagedWindow {
  Q_OBJECT

  DriveBar* bar() { return main->view()->driveBar(); }
  // Asks whether the widget would show if the bar did, so the answer does not depend on the window
  // being on screen.
  bool shows(QWidget* widget) { return widget->isVisibleTo(bar()); }

  // The note of each drive row of an open list, in order.
  QStringList notes() {
    // Finds the label by its object name, "note". Call it only with the list open, as it goes
    // through list() unchecked.
    QStringList out;
    for (QWidget* row : bar()->list()->rows()) out << row->findChild<QLabel*>("note")->text();
    return out;
  }

 private slots:
  // The expected texts hold US forms such as "2,468" and "9:44", which would fail under the locale
  // of another machine.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  // Runs before each test, and cleanup after it, so a test starts from a window opened for it. A
  // failure here keeps the test from running.
  void init() { QVERIFY(open()); }
  void cleanup() { close(); }

  void withNoDrivesBothCountsAreNoughtAndTheListIsEmpty() {
    stage->drives({});
    QCOMPARE(bar()->status()->fullText(), QString("0 raws known. 0 drives connected."));
    QVERIFY(!shows(bar()->spinner()));
    QVERIFY(!shows(bar()->connectButton()));
    QVERIFY(!shows(bar()->troubles()));
    bar()->setOpen(true);
    QVERIFY(bar()->list());
    QCOMPARE(bar()->list()->rows().size(), 0);
    QCOMPARE(bar()->list()->againButton()->text(), QString("Look Again"));
    QCOMPARE(bar()->list()->width(), 400);
    // Noted just before the click, so that only a later search for drives can end the wait.
    const int before = w->platform.discoveries();
    bar()->list()->againButton()->click();
    QTRY_VERIFY(w->platform.discoveries() > before);
  }

  void theStatusCountsRawsOnDrivesInUseWithDigitGrouping() {
    // A staged drive has 1,234 raws. Two of them make 2,468; the third, left out, adds neither its
    // raws nor itself to the counts.
    Drive left = stagedDrive("Left", true);
    left.skip = true;
    stage->drives({stagedDrive("Card", true), stagedDrive("Home", true), left});
    QCOMPARE(bar()->status()->fullText(), QString("2,468 raws known. 2 drives connected."));
    screenshot(main, "drivebar-idle");
    // Counts in grammatical number.
    Drive one = stagedDrive("Card", true);
    one.raws = 1;
    stage->drives({one});
    QCOMPARE(bar()->status()->fullText(), QString("1 raw known. 1 drive connected."));
  }

  // The open list has a border of its own, lighter than the window behind
  // it, all round.
  void theOpenListHasABorder() {
    stage->drives({stagedDrive("Card", true)});
    bar()->setOpen(true);
    QVERIFY(bar()->list());
    QWidget* popup = bar()->list()->parentWidget();
    // The popup must be on screen before it is grabbed.
    QTRY_VERIFY(popup->isVisible());
    const QImage drawn = popup->grab().toImage();
    const QColor window = Look::back();
    // The middle of each edge, taken from the size of the grabbed image, so the points also hold
    // on a scaled display. A margin of 30 in lightness keeps a plain background from passing for a
    // border.
    for (const QPoint at :
         {QPoint(0, drawn.height() / 2), QPoint(drawn.width() / 2, 0), QPoint(drawn.width() - 1, drawn.height() / 2),
          QPoint(drawn.width() / 2, drawn.height() - 1)})
      QVERIFY2(drawn.pixelColor(at).lightness() > window.lightness() + 30, "no border there");
    screenshot(main, "drivelist-border");
    bar()->setOpen(false);
  }

  // Looking again over drives that had not changed shows no progress for
  // long: once it has ended, the status says when it ran.
  void afterLookingAgainTheStatusSaysWhenItRan() {
    stage->drives({stagedDrive("Card", true)});
    // Built in local time and turned into seconds, so it reads 21:44 again in whatever zone the
    // test runs.
    const QDateTime when(QDate(2026, 12, 31), QTime(21, 44));
    stage->lookedAgain(static_cast<double>(when.toSecsSinceEpoch()));
    // The time as this locale writes it (9:44 PM, with the space its ICU puts there).
    QCOMPARE(bar()->status()->fullText(), "1,234 raws known. 1 drive connected. Looked through them again at " +
                                              QLocale().toString(QTime(21, 44), QLocale::ShortFormat) + ".");
    // The text above is built with the same QLocale as the expectation; this pins the digits
    // themselves.
    QVERIFY(bar()->status()->fullText().contains("9:44"));
    screenshot(main, "drivebar-looked-again");
  }

  void sharesAwayOfferToConnect() {
    // Photos is staged as a share that is away. A single one is called by name; two, further down,
    // are counted instead, and the button then speaks of all.
    stage->drives({stagedDrive("Card", true), stagedDrive("Photos", false, true)});
    QVERIFY(shows(bar()->awayText()));
    QCOMPARE(bar()->awayText()->text(), QString("Photos isn't connected"));
    QCOMPARE(bar()->connectButton()->text(), QString("Connect"));
    screenshot(main, "drivebar-one-away");
    bar()->connectButton()->click();
    // The click must reach the platform with the address of the share, not its name.
    QTRY_COMPARE(w->platform.connected(), std::vector<std::string>{"smb://nas/Photos"});

    stage->drives({stagedDrive("Photos", false, true), stagedDrive("Music", false, true)});
    QCOMPARE(bar()->awayText()->text(), QString("2 NAS drives aren't connected"));
    QCOMPARE(bar()->connectButton()->text(), QString("Connect All"));

    // With Photos under way, Music can still be connected, so the button stays enabled. Only when
    // both are being connected does it change its text and go grey.
    stage->connecting({"Photos"});
    QCOMPARE(bar()->connectButton()->text(), QString("Connect All"));
    QVERIFY(bar()->connectButton()->isEnabled());
    stage->connecting({"Photos", "Music"});
    QCOMPARE(bar()->connectButton()->text(), QString("Connecting…"));
    QVERIFY(!bar()->connectButton()->isEnabled());
    screenshot(main, "drivebar-connecting");
    stage->connecting({});
  }

  void whileTwoDrivesAreReadTheStatusNamesThemAndAddsTheirCounts() {
    stage->drives({stagedDrive("Card", true), stagedDrive("Home", true), stagedDrive("Other", true)});
    // The folders add up to 1,500 and the new raws to 5. Card is named before Home although the
    // scans are given the other way round, and Other, which is not being read, is not named.
    stage->scans({{"Home", {1200, 0, 0, "Pictures"}}, {"Card", {300, 5, 0, ""}}});
    QCOMPARE(bar()->status()->fullText(), QString("Reading Card, Home: 1,500 folders, 5 new raws"));
    QVERIFY(shows(bar()->spinner()));
    screenshot(main, "drivebar-reading");

    // A scan of a drive that is not in the list: its folders still count, but the status says
    // "drives" in place of a name. With no new raws that part is dropped.
    stage->scans({{"Gone", {7, 0, 0, ""}}});
    QCOMPARE(bar()->status()->fullText(), QString("Reading drives: 7 folders"));

    bar()->setOpen(true);
    // The button that starts a look becomes the one that stops it while a read is on.
    QCOMPARE(bar()->list()->againButton()->text(), QString("Stop"));
    stage->scans({{"Home", {1200, 0, 0, "Pictures/2020"}}, {"Card", {0, 0, 0, ""}}});
    // Rows give each drive's own count where the status gives the sum. Card has no folder path
    // yet, so its note ends in "starting". The third row, Other, is not being read and is cut off.
    QCOMPARE(notes().mid(0, 2), QStringList({"Reading: 0 folders, starting", "Reading: 1,200 folders, Pictures/2020"}));
    screenshot(bar()->list(), "drivelist-reading");
    stage->scans({});
  }

  // On Linux a refused drive says who its folder lets in and what to do,
  // from the folder's own status, and offers no settings page.
  void troublesAreCountedAndTheirNotesSayWhatIsTrue() {
    TempDir dir;
    const std::string shut = dir / "CARD";
    std::filesystem::create_directory(shut);
    // Sets the mode outright, since the one create_directory gives depends on the umask; the note
    // must spell it as drwx------.
    QCOMPARE(::chmod(shut.c_str(), 0700), 0);
    struct stat st {};
    QCOMPARE(::stat(shut.c_str(), &st), 0);
    // Read from the folder rather than from the running user, because a new folder can take its
    // group from its parent.
    const QString owner = getpwuid(st.st_uid)->pw_name, group = getgrgid(st.st_gid)->gr_name;
    // The refusal is staged by passing EACCES: the folder belongs to the user running the test,
    // who could open it.
    const Trouble blocked = Trouble::refused(shut, EACCES);

    stage->drives({stagedDrive("Card", true), stagedDrive("Photos", true, true), stagedDrive("Stick", true)});
    stage->troubles({{"Card", blocked}});
    QVERIFY(shows(bar()->troubles()));
    QCOMPARE(bar()->troubles()->text(), QString("1 needs a look"));
    // Three kinds of trouble for three kinds of note: a folder that is there and can be described,
    // a path never created, which gets the system's own error text, and a drive that went away
    // during a read.
    stage->troubles({{"Card", blocked},
                     {"Photos", Trouble::refused(dir / "gone", ENOENT)},
                     {"Stick", Trouble{Trouble::Kind::disconnected, 0, {}, {}, {}}}});
    QCOMPARE(bar()->troubles()->text(), QString("3 need a look"));
    screenshot(main, "drivebar-troubles");

    bar()->setOpen(true);
    const QList<QWidget*> rows = bar()->list()->rows();
    QCOMPARE(notes(), QStringList({QString::fromStdString(shut) + " doesn't let you in: it belongs to " + owner +
                                       " (group " + group +
                                       "), with permissions drwx------. Ask its owner for access, or change its "
                                       "permissions, then Look Again.",
                                   "It wouldn't open: No such file or directory.", "Disconnected part way through."}));
    QCOMPARE(rows[0]->findChild<QLabel*>("note")->palette().color(QPalette::WindowText), Look::maybe());
    // A row keeps its buttons and shows only those that apply.
    for (QWidget* row : rows)
      for (QPushButton* b : row->findChildren<QPushButton*>()) QVERIFY(!b->isVisibleTo(row));
    screenshot(bar()->list(), "drivelist-troubles");
  }

  void theDriveListsNotesRows() {
    Drive yesterday = stagedDrive("Card", true);
    // Exactly a day before `now`, which must read as "yesterday". Two unread folders here and one
    // on Stick test the plural and the singular.
    yesterday.scanned = now - 86400;
    yesterday.unread = 2;
    Drive one = stagedDrive("Stick", false);
    one.unread = 1;
    Drive left = stagedDrive("Left", true);
    left.skip = true;
    // Left has never been looked at either, yet its note must say "Left out": being left out comes
    // first.
    left.scanned.reset();
    Drive fresh = stagedDrive("Fresh", true);
    fresh.scanned.reset();
    Drive home = stagedDrive("Home", true);
    home.startup = true;
    const Drive nas = stagedDrive("Photos", false, true);
    // The row numbers below follow this order: 0 Card, 1 Stick, 2 Left, 3 Fresh, 4 Home, 5 Photos.
    const std::vector<Drive> drives = {yesterday, one, left, fresh, home, nas};
    stage->drives(drives);

    const Model& model = w->model();
    QCOMPARE(DriveList::noteOf(model, yesterday, now),
             QString("1,234 raws, looked yesterday. 2 folders wouldn't open"));
    QCOMPARE(DriveList::noteOf(model, one, now), QString("1,234 raws, looked 3 hours ago. 1 folder wouldn't open"));
    QCOMPARE(DriveList::noteOf(model, left, now), QString("Left out"));
    QCOMPARE(DriveList::noteOf(model, fresh, now), QString("Not looked at yet"));
    QCOMPARE(DriveList::noteOf(model, home, now), QString("1,234 raws, looked 3 hours ago"));

    bar()->setOpen(true);
    const QList<QWidget*> rows = bar()->list()->rows();
    QCOMPARE(rows.size(), 6);
    screenshot(bar()->list(), "drivelist-notes");

    // Checkboxes: ticked unless left out, spoken as "Search <name>".
    QCOMPARE(rows[2]->findChild<QCheckBox*>()->accessibleName(), QString("Search Left"));
    QVERIFY(!rows[2]->findChild<QCheckBox*>()->isChecked());
    QVERIFY(rows[0]->findChild<QCheckBox*>()->isChecked());
    // A drive left out is drawn at half strength; a drive in use has no effect at all, rather than
    // one at full opacity.
    auto* half = qobject_cast<QGraphicsOpacityEffect*>(rows[2]->graphicsEffect());
    QVERIFY(half);
    QCOMPARE(half->opacity(), 0.5);
    QVERIFY(!rows[0]->graphicsEffect());

    // Symbols, "not connected", connect and forget.
    QCOMPARE(rows[4]->findChild<QLabel*>("symbol")->accessibleName(), QString("desktopcomputer"));
    QCOMPARE(rows[5]->findChild<QLabel*>("symbol")->accessibleName(), QString("network"));
    QCOMPARE(rows[0]->findChild<QLabel*>("symbol")->accessibleName(), QString("externaldrive"));
    // Collects only the labels that show, so that a hidden "not connected" is not taken for a
    // visible one.
    auto texts = [](QWidget* row) {
      QStringList out;
      for (QLabel* l : row->findChildren<QLabel*>())
        if (l->isVisibleTo(row)) out << l->text();
      return out;
    };
    QVERIFY(texts(rows[1]).contains("not connected"));
    QVERIFY(!texts(rows[0]).contains("not connected"));
    // Photos and Stick are both away, but only the share can be connected from here. Stick can be
    // forgotten instead, while Card, which is connected, has no action.
    QVERIFY(rows[5]->findChild<ConnectButton*>()->isVisibleTo(rows[5]));
    QVERIFY(!rows[1]->findChild<ConnectButton*>()->isVisibleTo(rows[1]));
    QCOMPARE(rows[0]->actions().size(), 0);
    QCOMPARE(rows[1]->actions().size(), 1);
    QCOMPARE(rows[1]->actions().front()->text(), QString("Forget This Drive"));

    // Leaving a drive out goes to the model, which stores it and reloads.
    QSignalSpy reloaded(&w->model(), &Model::drivesChanged);
    rows[0]->findChild<QCheckBox*>()->click();
    QTRY_VERIFY(reloaded.count() > 0);
  }

  // While the list is open a read's progress and drives that come and go
  // change the rows in place: the rows of drives still known are the same
  // widgets, and a box the user just unticked stays unticked.
  void theOpenListFollowsTheReadsInPlace() {
    stage->drives({stagedDrive("Card", true), stagedDrive("Photos", true, true)});
    bar()->setOpen(true);
    // QPointers turn null when their widget is deleted. That lets the end of the test see a row
    // go, where plain pointers would dangle.
    QList<QPointer<QWidget>> before;
    for (QWidget* row : bar()->list()->rows()) before << row;
    QCOMPARE(before.size(), 2);
    before[1]->findChild<QCheckBox*>()->click();  // Photos left out
    // Waits for the row to be dimmed, the sign that leaving Photos out has come back to the list.
    QTRY_VERIFY(bar()->list()->rows()[1]->graphicsEffect());
    for (int folders : {10, 20, 30}) {
      stage->scans({{"Card", {folders, 0, 0, "DCIM"}}});
      QCOMPARE(notes().front(), QString("Reading: %1 folders, DCIM").arg(folders));
    }
    stage->scans({});
    QVERIFY(!before[1]->findChild<QCheckBox*>()->isChecked());
    Drive photos = stagedDrive("Photos", true, true);
    // Staging replaces the drives, so the new Photos has to carry the choice made by the click.
    photos.skip = true;
    stage->drives({stagedDrive("Card", true), stagedDrive("Stick", true), photos});
    const QList<QWidget*> after = bar()->list()->rows();
    QCOMPARE(after.size(), 3);
    // Stick comes in between the two: Card keeps row 0 and Photos moves from 1 to 2, both as the
    // widgets they were.
    QCOMPARE(after[0], before[0].data());
    QCOMPARE(after[2], before[1].data());
    QVERIFY(!after[2]->findChild<QCheckBox*>()->isChecked());
    stage->drives({stagedDrive("Stick", true)});
    // Card is no longer known, so its row must be deleted and not just hidden. The wait allows for
    // a deletion that happens later.
    QTRY_VERIFY(!before[0]);
    QCOMPARE(bar()->list()->rows().size(), 1);
    QCOMPARE(notes(), QStringList{"1,234 raws, looked 3 hours ago"});
  }

  void theDrivesButtonOpensAndClosesTheList() {
    QVERIFY(!bar()->open());
    bar()->drivesButton()->click();
    QVERIFY(bar()->open());
    bar()->setOpen(false);
    // Opening is checked at once, closing with a wait, as it may take effect only after the call.
    QTRY_VERIFY(!bar()->open());
  }

  void relativeDatesReadInWords() {
    // Whole units back from `now`: 86,400 seconds are a day, so one reads as "yesterday" and three
    // as "3 days ago".
    QCOMPARE(Wording::ago(now - 86400, now), QString("yesterday"));
    QCOMPARE(Wording::ago(now - 3 * 3600, now), QString("3 hours ago"));
    QCOMPARE(Wording::ago(now - 5 * 60, now), QString("5 minutes ago"));
    QCOMPARE(Wording::ago(now - 3 * 86400, now), QString("3 days ago"));
  }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class, as the next line does.
TOLVANE_UI_TEST_MAIN(DriveBarTest)
#include "DriveBar_test.moc"
