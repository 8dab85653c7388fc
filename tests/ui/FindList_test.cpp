// A client's selection in the window: the list pasted, typed or chosen as a
// file, each name an item named as written, answered from a card that holds
// the wedding and an archive on which the camera's counter, wrapped since,
// gave some of the same names to other photographs.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "ModelStage.h"
#include "UiTest.h"
#include "model/Model.h"
#include "support/PhotoDrive.h"
#include "ui/ElidedLabel.h"
#include "ui/Frame.h"
#include "ui/ItemList.h"
#include "ui/ListPanel.h"
#include "ui/MainView.h"
#include "ui/Missing.h"
#include "ui/ResultView.h"
#include "ui/Strip.h"
#include "ui/Thumb.h"
#include "ui/Words.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The capture time of the card's three raws. The archive's two are from 2019, which is what sets
// the shoot apart from frames that merely share a number.
const std::string wedding = "2023:06:12 15:00:00";

// The card and the archive, with their raws.
std::vector<Volume> drives(const TempDir& dir) {
  // DSC_4401 lies on both drives with different moments, DSC_4417 and DSC_4420 on the card alone,
  // DSC_5000 on the archive alone, and 9999 nowhere. The counts in the window follow from this: 3
  // in the shoot, 1 only elsewhere, 1 not found.
  const Volume card = localVolume(dir / "card", "card"), archive = localVolume(dir / "archive", "archive");
  for (const char* name : {"DSC_4401.NEF", "DSC_4417.NEF", "DSC_4420.NEF"})
    writeFile(card.path + "/2023-06-12 Wedding/" + name, raw(wedding));
  writeFile(archive.path + "/2019/2019-03-02/DSC_4401.NEF", raw("2019:03:02 10:00:00"));
  writeFile(archive.path + "/2019/2019-03-02/DSC_5000.NEF", raw("2019:03:02 10:01:00"));
  return {card, archive};
}

const char* const picks =
    "Hi! Our favourites:\nDSC_4401.jpg, DSC_4417.jpg, \"DSC_4420.jpg\"\nDSC_5000.jpg 9999\nThanks!";

}  // namespace

class FindListTest : public QObject {
  Q_OBJECT

 private slots:
  // The text is read again at each change, with no button pressed, and Find can be clicked only
  // while at least one name has been read.
  void thePanelSaysWhatItReadsAsTheTextChanges() {
    ListPanel panel;
    panel.show();
    QVERIFY(!panel.findButton()->isEnabled());
    QVERIFY(!panel.status()->isVisible());
    panel.field()->setPlainText("Thanks for the lovely pictures!");
    QCOMPARE(panel.status()->text(),
             QString("No file names or frame numbers in there.\nLine 1 holds no file name: Thanks for the lovely "
                     "pictures!"));
    QVERIFY(!panel.findButton()->isEnabled());
    panel.field()->setPlainText(picks);
    QCOMPARE(panel.names().size(), std::size_t(5));
    QCOMPARE(panel.status()->text(), QString("5 names\nLine 1 holds no file name: Hi! Our favourites:\n"
                                             "Line 4 holds no file name: Thanks!"));
    QVERIFY(panel.findButton()->isEnabled());
    QVERIFY(panel.findButton()->isDefault());
    screenshot(&panel, "find-from-a-list");

    // Seven lines without a name: five are listed, the rest counted.
    panel.field()->setPlainText("a\nb\nc\nd\ne\nf\ng\n4401");
    // Seven lines of status: one for the count of names, five for the lines a to e, and one that
    // sums up f and g. The eighth line, 4401, gives the name.
    QCOMPARE(panel.status()->text().split('\n').size(), 7);
    QVERIFY(panel.status()->text().endsWith("Line 5 holds no file name: e\n2 more lines hold none."));
  }

  // The byte F6 is "ö" in Latin-1 but is not valid UTF-8 before an "n", so this file can only be
  // read properly as Latin-1. In the field it has to appear as the same character that C3 B6
  // spells in UTF-8.
  void aGallerysCsvFileFillsTheFieldInUtf8OrLatin1() {
    TempDir dir;
    writeFile(dir / "picks.csv", "Dateiname;Bemerkung\r\nDSC_4401.NEF;sch\xF6n\r\nDSC_4417.NEF;\r\n");  // Latin-1
    ListPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.load(QString::fromStdString(dir / "picks.csv"));
    QCOMPARE(panel.names().size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(panel.names()[0].written), QString("DSC_4401.NEF"));
    QVERIFY(panel.field()->toPlainText().contains(QString::fromUtf8("sch\xC3\xB6n")));
    // The table's heading holds no file name either, yet it isn't reported as such a line: the
    // count is the whole status.
    QCOMPARE(panel.status()->text(), QString("2 names"));
    // After loading a file the next step is to search, so the focus goes to the button and not
    // into the text.
    QVERIFY(panel.findButton()->hasFocus());

    panel.load(QString::fromStdString(dir / "gone.csv"));
    // Only the beginning is compared, since the reason after the colon comes from the system and
    // its wording may differ.
    QVERIFY(panel.status()->text().startsWith("Can't read " + QString::fromStdString(dir / "gone.csv") + ": "));
    QCOMPARE(panel.names().size(), std::size_t(2));  // what was read stays
  }

  void theFileMenuAndCtrlVOpenThePanelAndFilesOnTheClipboardOpenAsADrop() {
    Window w;
    MainWindow* main = w.show();
    main->action("Find from a List…")->trigger();
    QTRY_VERIFY(w.app->listPanel() && w.app->listPanel()->isVisible());
    QVERIFY(w.app->listPanel()->field()->toPlainText().isEmpty());
    w.app->listPanel()->reject();
    // The panel goes away some time after reject(). Without this wait the next check could find
    // the old panel still there and take it for the new one.
    QTRY_VERIFY(!w.app->listPanel());

    main->activateWindow();
    // The key press is meant for the main window, which must be active again after the panel has
    // closed.
    QVERIFY(QTest::qWaitForWindowActive(main));
    QGuiApplication::clipboard()->setText("4401 4417");
    QTest::keyClick(main, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(w.app->listPanel() && w.app->listPanel()->isVisible());
    QCOMPARE(w.app->listPanel()->field()->toPlainText(), QString("4401 4417"));
    QCOMPARE(w.app->listPanel()->names().size(), std::size_t(2));
    w.app->listPanel()->reject();
    QTRY_VERIFY(!w.app->listPanel());

    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // The clipboard takes ownership of this object in setMimeData(), so it must come from new and
    // is not deleted here.
    auto* copied = new QMimeData;
    copied->setUrls({QUrl::fromLocalFile(QString::fromStdString(w.picture("IMG_0001.jpg")))});
    QGuiApplication::clipboard()->setMimeData(copied);
    QTest::keyClick(main, Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(w.model().items().size(), std::size_t(1));
    QVERIFY(w.waitIdle());
    QCOMPARE(w.model().items()[0].path, w.dir / "IMG_0001.jpg");
    // Files on the clipboard go the way of a drop, so no panel may have opened for them.
    QVERIFY(!w.app->listPanel());
  }

  void eachNameIsAnItemTheShootsRawLikelyAndTheSummaryCounts() {
    TempDir dir;
    Window w(drives(dir));
    MainWindow* main = w.show();
    w.app->findFromList(main, picks);
    QTRY_VERIFY(w.app->listPanel() && w.app->listPanel()->isVisible());
    screenshot(main, "find-from-a-list-window");
    w.app->listPanel()->findButton()->click();
    QTRY_COMPARE(w.model().items().size(), std::size_t(5));
    // The five items appear before their answers do, so the counts are read only after the model
    // has nothing left to do.
    QVERIFY(w.waitIdle());

    ItemList* list = main->view()->itemList();
    QVERIFY(list->isVisible());
    QAbstractItemModel* rows = list->view()->model();
    // The rows keep the order and the spelling of the list, which lets the items be picked by
    // position further down: 3 is DSC_5000.jpg and 4 is 9999.
    QCOMPARE(rows->index(0, 0).data().toString(), QString("DSC_4401.jpg"));
    QCOMPARE(rows->index(4, 0).data().toString(), QString("9999"));
    // The header and the copy button count only the raws found in the shoot. DSC_5000 has a
    // candidate in the archive but is in neither figure.
    QCOMPARE(list->header()->text(), QString("3 of 5 found"));
    QTRY_COMPARE(list->summary()->text(), QString("3 found in the shoot, 1 only elsewhere, 1 not found"));
    QVERIFY(list->summary()->isVisible());
    QCOMPARE(list->copyButton()->text(), QString("Copy 3 to a Folder…"));

    ResultView* result = main->view()->resultView();
    // A name from a list has no picture or capture time to compare, so even the shoot's raw is
    // called probable and not found for certain.
    QCOMPARE(result->headline()->text(), QString("Probably this one"));
    QCOMPARE(seen(result->detail()->text()),
             QString("In the same shoot as the rest of the list. Taken 12 June 2023, 15:00:00"));
    QCOMPARE(result->jpeg()->title()->text(), QString("On the list"));
    QCOMPARE(result->jpeg()->name()->fullText(), QString("DSC_4401.jpg"));
    // There is no file behind a listed name, so the left side shows a symbol in place of a
    // picture.
    QCOMPARE(result->jpeg()->thumb()->path(), std::nullopt);
    QCOMPARE(result->jpeg()->thumb()->symbol(), QString("list.bullet"));
    QVERIFY(result->showsRaw());
    QCOMPARE(result->raw()->name()->fullText(), QString("DSC_4401.NEF"));
    QVERIFY(result->showButton()->isVisible());
    // The wrapped counter's photograph is the second candidate.
    QVERIFY(result->strip()->isVisible());
    QCOMPARE(result->strip()->tiles().size(), std::size_t(2));
    screenshot(main, "list-shoot");

    // Show goes to the shoot's raw; picking the other candidate in the strip
    // shows it, and Show then goes to that one.
    result->showButton()->click();
    // Show reaches the desktop after a delay, so the number of calls is waited for before the last
    // one is read.
    QTRY_COMPARE(w.platform.revealed().size(), std::size_t(1));
    QCOMPARE(w.platform.revealed().back(), std::vector<std::string>{dir / "card/2023-06-12 Wedding/DSC_4401.NEF"});
    QTest::mouseClick(result->strip()->tiles()[1], Qt::LeftButton);
    QVERIFY(result->strip()->tiles()[1]->shown());
    QCOMPARE(result->shown()->path(), std::optional<std::string>(dir / "archive/2019/2019-03-02/DSC_4401.NEF"));
    // The headline judges the candidate being shown, not the best one, so it becomes more careful
    // when the archive's raw is picked.
    QCOMPARE(result->headline()->text(), QString("Check this one by eye"));
    result->showButton()->click();
    QTRY_COMPARE(w.platform.revealed().size(), std::size_t(2));
    QCOMPARE(w.platform.revealed().back(), std::vector<std::string>{dir / "archive/2019/2019-03-02/DSC_4401.NEF"});

    w.model().setSelected(w.model().items()[3].id);
    QTRY_COMPARE(main->view()->resultView()->headline()->text(), QString("Check this one by eye"));
    QCOMPARE(main->view()->resultView()->detail()->text(), QString("Same frame number as the name on the list"));
    screenshot(main, "list-elsewhere");

    w.model().setSelected(w.model().items()[4].id);
    QTRY_COMPARE(main->view()->resultView()->headline()->text(), QString("No raw found"));
    QCOMPARE(main->view()->resultView()->detail()->text(),
             QString("No raw has this frame number on the drives looked at"));
    // Without a picture, looking by picture cannot help.
    auto* missing = qobject_cast<Missing*>(main->view()->resultView()->panel());
    // The cast gives null if the panel is of another kind, so this also checks that the panel for
    // a missing raw is up.
    QVERIFY(missing);
    QVERIFY(!missing->pictureButton());
    QVERIFY(!missing->button());
    screenshot(main, "list-not-found");

    // The shoot's raws are copied out from the window as any others.
    main->action("Copy Raws to a Folder…")->trigger();
    QCOMPARE(chooseFolder(*w.app, w.dir / "out"), QString("Choose a folder for 3 raws. Nothing is overwritten."));
    QTRY_VERIFY_WITH_TIMEOUT(!w.model().copying() && w.model().message(), 10000);
    QCOMPARE(Words::message(*w.model().message()), QString("3 copied and checked."));
    // DSC_4401 is the telling case: the archive has another photograph of that name and it was the
    // one last picked in the strip. Equal bytes show that the shoot's raw was copied all the same.
    for (const char* name : {"DSC_4401.NEF", "DSC_4417.NEF", "DSC_4420.NEF"})
      QCOMPARE(readFile(w.dir / ("out/" + std::string(name))), raw(wedding));
    // A raw found only elsewhere needs a look by eye first, so it isn't copied along with the
    // others.
    QVERIFY(!std::filesystem::exists(w.dir / "out/DSC_5000.NEF"));

    // The summary leaves out a count of none.
    ModelStage(w.model()).answer(w.model().items()[4].id, Item::State::done, w.model().items()[0].answer);
    // The name without a raw was just given the first item's answer, so 3 + 1 = 4 are in the shoot
    // and none is missing. The last part must vanish instead of reading "0 not found".
    QTRY_COMPARE(list->summary()->text(), QString("4 found in the shoot, 1 only elsewhere"));
  }
};

TOLVANE_UI_TEST_MAIN(FindListTest)
#include "FindList_test.moc"
