// The window while drives change under the answers it shows: a card pulled
// with its raws on screen, a share that stops answering, and a copy-out
// stopped with its button or by closing the window. The drives are folders
// the scripted desktop lists and takes away, read and searched for real.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <filesystem>

#include "UiTest.h"
#include "base/ShareCalls.h"
#include "model/Model.h"
#include "support/Gate.h"
#include "support/PhotoDrive.h"
#include "ui/Copies.h"
#include "ui/DriveBar.h"
#include "ui/DriveList.h"
#include "ui/ElidedLabel.h"
#include "ui/Frame.h"
#include "ui/ItemList.h"
#include "ui/MainView.h"
#include "ui/ResultView.h"
#include "ui/Thumb.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Each raw and export in these tests carries this one capture time, so what tells the pictures
// apart is the frame number in the name.
const std::string taken = "2024:05:06 07:08:09";

// The texts of a copies panel's rows, each row's labels and then its buttons
// joined by " | ".
QStringList copyRows(QWidget* panel) {
  // No panel gives an empty list, so a comparison fails and prints both lists instead of crashing
  // on a null pointer.
  QStringList rows;
  if (!panel) return rows;
  for (QWidget* row : panel->findChildren<QWidget*>("copy")) {
    QStringList texts;
    for (QLabel* label : row->findChildren<QLabel*>()) {
      // An elided label is asked for its full text, so that the expected rows don't depend on how
      // wide the window happens to be.
      const auto* elided = qobject_cast<ElidedLabel*>(label);
      const QString text = elided ? elided->fullText() : label->text();
      // Labels without text are skipped, or they would leave stray " | " separators in the joined
      // row.
      if (!text.isEmpty()) texts << text;
    }
    // Buttons come after the labels whatever their place in the row, which gives "photos |
    // 2024/DSCF0001.RAF | Show" for a copy in reach.
    for (QPushButton* button : row->findChildren<QPushButton*>()) texts << button->text();
    rows << texts.join(" | ");
  }
  return rows;
}

// The names in a folder that copies in progress leave: hidden ".part" files.
int partials(const std::string& folder) {
  int n = 0;
  // Looks at the folder itself and not below it, hidden names included. Each name ending in
  // ".part" adds 1 and each other name 0. The iterator throws if the folder doesn't exist, so it
  // has to be made first.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += entry.path().filename().string().ends_with(".part");
  return n;
}

}  // namespace

class DrivesComeAndGoTest : public QObject {
  Q_OBJECT

 private slots:
  // The three raws cover the three cases of a pulled card: DSCF0001 lies on both drives and falls
  // back to photos, DSCF0002 lies on the card alone and goes out of reach, and DSCF0003 lies on
  // photos alone and is untouched.
  void aCardPulledWhileItsRawsAreShownIsLeftAtOnceForTheCopiesInReach() {
    TempDir drives;
    const Volume card = localVolume(drives / "card", "card"), photos = localVolume(drives / "photos", "photos");
    writeFile(card.path + "/DCIM/DSCF0001.RAF", raw(taken));
    writeFile(photos.path + "/2024/DSCF0001.RAF", raw(taken));
    writeFile(card.path + "/DCIM/DSCF0002.RAF", raw(taken, "26"));
    writeFile(photos.path + "/2024/DSCF0003.RAF", raw(taken, "27"));
    Window w({card, photos});
    MainWindow* main = w.show();
    QVERIFY(main);
    for (const char* name : {"DSCF0001.jpg", "DSCF0002.jpg", "DSCF0003.jpg"})
      writeFile(w.dir / (std::string("export/") + name), exported(taken));
    QVERIFY(w.drop({w.dir / "export"}));
    Model& model = w.model();
    QCOMPARE(model.foundCount(), 3);
    ResultView* result = main->view()->resultView();
    QTRY_COMPARE(result->headline()->text(), QString("Found it"));
    QCOMPARE(result->raw()->thumb()->path(), std::optional(card.path + "/DCIM/DSCF0001.RAF"));
    screenshot(main, "card-in");

    // The list changes before the event is sent, so whoever reads the drives on hearing of it
    // already finds the card gone.
    w.platform.setVolumes({photos});
    w.platform.sendEvent({VolumeEvent::unmounted, card.path});
    // The card stays in the model's drive list, marked as not connected. Its entry is still needed
    // to name the drive in the rows and messages below.
    QTRY_VERIFY(std::any_of(model.drives().begin(), model.drives().end(),
                            [](const Drive& d) { return d.id == "card" && !d.connected; }));
    // The answers are made again with the drive list, before any search.
    QCOMPARE(model.items()[0].answer.best()->path(), std::optional(photos.path + "/2024/DSCF0001.RAF"));
    // The card's copy isn't dropped from the answer. It moves behind the one in reach and loses
    // its path.
    QCOMPARE(model.items()[0].answer.best()->copies.back().path, std::nullopt);
    // There is still a best match for DSCF0002, which is why it can be dereferenced; only its path
    // is empty, since its one copy was on the card.
    QCOMPARE(model.items()[1].answer.best()->path(), std::nullopt);
    // The model has changed by now but the picture in the window follows a little later, hence a
    // wait here and plain comparisons above.
    QTRY_COMPARE(result->raw()->thumb()->path(), std::optional(photos.path + "/2024/DSCF0001.RAF"));
    QCOMPARE(result->headline()->text(), QString("Found it"));
    QVERIFY(result->showButton()->isVisible());
    QCOMPARE(copyRows(result->panel()),
             (QStringList{"photos | 2024/DSCF0001.RAF | Show", "card | DCIM/DSCF0001.RAF | Not connected"}));
    screenshot(main, "card-pulled");

    model.setSelected(model.items()[1].id);
    QTRY_COMPARE(main->view()->resultView()->item(), model.items()[1].id);
    // The view is fetched again once it shows the newly selected item, rather than trusting the
    // pointer taken for the item before.
    result = main->view()->resultView();
    QCOMPARE(result->headline()->text(), QString("Found it, but the drive isn't connected"));
    QVERIFY(!result->showButton()->isVisible());
    QCOMPARE(result->raw()->thumb()->path(), std::nullopt);
    QCOMPARE(result->raw()->thumb()->missing(), QString("On card, which isn't connected"));
    screenshot(main, "card-pulled-raw-on-card");

    // Copying out takes the raws in reach and names the drive of the rest.
    std::filesystem::create_directories(w.dir / "out");
    main->view()->itemList()->copyButton()->click();
    // Three pictures have a raw but only DSCF0001 and DSCF0003 can be read now, so the chooser
    // speaks of 2 and the report below of 1 more.
    QCOMPARE(chooseFolder(*w.app, w.dir / "out"), QString("Choose a folder for 2 raws. Nothing is overwritten."));
    // Copying goes on in the background and reports in an alert, which may not exist yet; so the
    // pointer is tested before its visibility.
    QTRY_VERIFY_WITH_TIMEOUT(main->view()->alert() && main->view()->alert()->isVisible(), 10000);
    QCOMPARE(main->view()->alert()->text(), QString("2 copied and checked. Plug in card for 1 more."));
    screenshot(main->view()->alert(), "copy-report-card-away");
    main->view()->alert()->close();
    QVERIFY(std::filesystem::exists(w.dir / "out/DSCF0001.RAF"));
    QVERIFY(std::filesystem::exists(w.dir / "out/DSCF0003.RAF"));

    // Plugged in again, the card's raw is in reach once more.
    w.platform.setVolumes({card, photos});
    w.platform.sendEvent({VolumeEvent::mounted, card.path});
    // DSCF0002 is still selected from before, so this also shows that its answer recovers by
    // itself, with no new drop or selection.
    QTRY_COMPARE(main->view()->resultView()->headline()->text(), QString("Found it"));
    QCOMPARE(main->view()->resultView()->raw()->thumb()->path(), std::optional(card.path + "/DCIM/DSCF0002.RAF"));
  }

  // The share's folder stays readable throughout. Its silence comes from a call that is held at a
  // gate until it passes its deadline, and its return from opening that gate.
  void aShareThatStopsAnsweringShowsInTheDriveBarAndItsCopiesAreOutOfReachTillItAnswers() {
    TempDir drives;
    const Volume photos = localVolume(drives / "photos", "photos"), nas = shareVolume(drives / "nas", "nas");
    writeFile(photos.path + "/2024/DSCF0001.RAF", raw(taken));
    writeFile(nas.path + "/2024/DSCF0001.RAF", raw(taken));
    writeFile(nas.path + "/2024/DSCF0002.RAF", raw(taken, "26"));
    Window w({photos, nas});
    MainWindow* main = w.show();
    QVERIFY(main);
    writeFile(w.dir / "export/DSCF0001.jpg", exported(taken));
    writeFile(w.dir / "export/DSCF0002.jpg", exported(taken));
    QVERIFY(w.drop({w.dir / "export"}));
    Model& model = w.model();
    model.setSelected(model.items()[1].id);
    QTRY_COMPARE(main->view()->resultView()->headline()->text(), QString("Found it"));
    DriveBar* bar = main->view()->driveBar();
    QVERIFY(!bar->silentText()->isVisible());

    // Something else in the program waits on the share in vain.
    const ShortDeadline patience(std::chrono::milliseconds(300));
    Gate gate;
    ShareCalls::Watcher elsewhere;
    // Makes the share's path known under its name before the call, which runs on a path below it.
    elsewhere.publish({{nas.path, "nas"}});
    // The work waits at the gate, so after the 300 ms set above the call is given up and throws.
    // The work itself stays held until the gate opens further down.
    QVERIFY_THROWS_EXCEPTION(ShareCalls::Abandoned, ShareCalls::run(nas.path + "/2024", gate.wait()));
    // The model tells drives apart by id, here "net:nas/nas", while the texts in the window use
    // the bare name "nas".
    QTRY_COMPARE(model.notAnswering(), std::set<std::string>{"net:nas/nas"});
    QTRY_VERIFY(bar->silentText()->isVisible());
    QCOMPARE(bar->silentText()->text(), QString("nas isn't answering"));
    ResultView* result = main->view()->resultView();
    QTRY_COMPARE(result->headline()->text(), QString("Found it, but the drive isn't answering"));
    QCOMPARE(result->raw()->thumb()->missing(), QString("On nas, which isn't answering"));
    // DSCF0002 has its only copy on the share, so there is one row, and it has neither a Show
    // button nor the words used for an unplugged drive.
    QCOMPARE(copyRows(result->panel()), QStringList{"nas | 2024/DSCF0002.RAF | Not answering"});
    screenshot(main, "share-not-answering");
    bar->setOpen(true);
    QTRY_VERIFY(bar->list());
    screenshot(bar->list(), "drive-list-not-answering");
    bar->setOpen(false);

    // Showing a file there says so at once instead of waiting on the share.
    model.reveal(nas.path + "/2024/DSCF0002.RAF");
    QTRY_VERIFY_WITH_TIMEOUT(main->view()->alert() && main->view()->alert()->isVisible(), 5000);
    QCOMPARE(main->view()->alert()->text(), QString("nas isn't answering."));
    main->view()->alert()->close();
    // The other raw comes from the copy in reach.
    model.setSelected(model.items()[0].id);
    QTRY_COMPARE(main->view()->resultView()->raw()->thumb()->path(), std::optional(photos.path + "/2024/DSCF0001.RAF"));

    // Lets the abandoned work finish. That alone brings the share back: no drive event is sent and
    // the volumes are not set again.
    gate.open();
    QTRY_VERIFY(model.notAnswering().empty());
    QTRY_VERIFY(!bar->silentText()->isVisible());
    // The first picture was selected in between, so the one that lives on the share has to be
    // chosen again to see its headline recover.
    model.setSelected(model.items()[1].id);
    QTRY_COMPARE(main->view()->resultView()->headline()->text(), QString("Found it"));
    // Waits for the remaining work to end while the gate, the window and the temporary folders
    // still exist.
    QVERIFY(w.waitIdle());
  }

  // Each raw carries 24 << 20 = 25,165,824 extra bytes, about 72 MiB for the three, so that the
  // clicks below land while copying is still going on. How far it gets varies from run to run, and
  // the checks allow for that.
  void aCopyOutStopsWithItsStopButtonOrWhenTheWindowCloses() {
    TempDir drives;
    const Volume card = localVolume(drives / "card", "card");
    // Big enough that a copy is under way when it is stopped.
    for (int i = 1; i <= 3; ++i)
      writeFile(card.path + "/DSCF000" + std::to_string(i) + ".RAF",
                raw(taken, std::to_string(20 + i)) + std::string(24 << 20, 'x'));
    Window w({card});
    MainWindow* main = w.show();
    QVERIFY(main);
    for (int i = 1; i <= 3; ++i) writeFile(w.dir / ("export/DSCF000" + std::to_string(i) + ".jpg"), exported(taken));
    QVERIFY(w.drop({w.dir / "export"}));
    ItemList* list = main->view()->itemList();
    QVERIFY(!list->stopButton()->isVisible());
    std::filesystem::create_directories(w.dir / "out");

    list->copyButton()->click();
    QCOMPARE(chooseFolder(*w.app, w.dir / "out"), QString("Choose a folder for 3 raws. Nothing is overwritten."));
    QVERIFY(list->stopButton()->isVisible());
    // While copying, the copy button's text serves as the progress. Which raw it has reached
    // depends on the disk's speed, so any of 1 to 3 will do.
    QVERIFY(QRegularExpression("^Copying [1-3] of 3$").match(list->copyButton()->text()).hasMatch());
    screenshot(main, "copying-with-stop");
    list->stopButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(main->view()->alert() && main->view()->alert()->isVisible(), 10000);
    const std::optional<CopyReport> report = w.model().message()->report;
    QVERIFY(report);
    // A stop that came too late would leave nothing unreached and prove nothing, so at least one
    // raw must have been left.
    QVERIFY(report->notReached >= 1);
    // Each raw is counted once, as copied or as not reached: 1 copied goes with 2 not reached. The
    // raw that was interrupted must not fall out of the sum.
    QCOMPARE(report->copied + report->notReached, 3);
    QVERIFY(main->view()->alert()->text().contains(QString("Stopped; %1 not copied.").arg(report->notReached)));
    screenshot(main->view()->alert(), "copy-stopped-report");
    main->view()->alert()->close();
    QVERIFY(!list->stopButton()->isVisible());
    // The raw being written when Stop was clicked must not leave its unfinished file behind.
    QCOMPARE(partials(w.dir / "out"), 0);

    // One picture: the Stop button sits by the progress in the result view.
    QVERIFY(w.drop({w.dir / "export/DSCF0003.jpg"}));
    ResultView* result = main->view()->resultView();
    QTRY_VERIFY(result->copyButton()->isVisible());
    QVERIFY(!result->stopButton()->isVisible());
    // The first copy-out may have left raws here, and since nothing is overwritten the second one
    // should start from an empty folder.
    std::filesystem::remove_all(w.dir / "out");
    std::filesystem::create_directories(w.dir / "out");
    result->copyButton()->click();
    QCOMPARE(chooseFolder(*w.app, w.dir / "out"), QString("Choose a folder for the raw. Nothing is overwritten."));
    QTRY_VERIFY(result->stopButton()->isVisible());
    screenshot(main, "copying-one-with-stop");
    // Closing the window stops the copy-out as Stop does.
    main->close();
    // The window is closed but the application and its model live on in `w`, so the outcome can
    // still be read from the model.
    QTRY_VERIFY_WITH_TIMEOUT(!w.model().copying(), 10000);
    QVERIFY(w.model().message() && w.model().message()->report);
    // The single raw may have been finished just before the close took effect, so either count may
    // be the 1.
    QCOMPARE(w.model().message()->report->notReached + w.model().message()->report->copied, 1);
    QCOMPARE(partials(w.dir / "out"), 0);
  }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it has to
// be included after it.
TOLVANE_UI_TEST_MAIN(DrivesComeAndGoTest)
#include "DrivesComeAndGo_test.moc"
