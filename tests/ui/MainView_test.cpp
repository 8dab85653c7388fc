/*
 * Runs the whole main window against a scripted platform and temporary drives, and checks what a
 * person would see. Pictures come in by drag events, the drop helper or the model's open(); the
 * model answers them, and the tests then read the prompt, the list, the result, the menu and the
 * alert. The copy tests go on through the folder panel to the file on disk. Much of this happens
 * in the background, so checks that depend on it poll with a time limit, while plain ones follow a
 * step that has already waited.
 */
#include "ui/MainView.h"

#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include "UiTest.h"
#include "model/Model.h"
#include "support/PhotoDrive.h"
#include "ui/DriveBar.h"
#include "ui/DropPrompt.h"
#include "ui/FolderPanel.h"
#include "ui/HelpButton.h"
#include "ui/ItemList.h"
#include "ui/ItemRows.h"
#include "ui/ResultView.h"
#include "ui/SymbolLabel.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Builds the URLs from bytes and not from a QString, so a name that is not UTF-8 survives: the
// byte E9 becomes %E9, and slashes stay as they are. The caller owns the result and must keep it
// alive while events point to it.
QMimeData* filesAt(const std::vector<QByteArray>& encodedPaths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QByteArray& path : encodedPaths) urls << QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
  data->setUrls(urls);
  return data;
}

// Shared by raws and exports, so that an export made with it matches a raw by its time.
const std::string taken = "2024:05:06 07:08:09";

}  // namespace

class MainViewTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowIsMainWithItsSizes() {
    Window w;
    MainWindow* main = w.show();
    QVERIFY(main);
    QCOMPARE(main->objectName(), QString("main"));
    QCOMPARE(main->windowTitle(), QString("Tolvane"));
    QCOMPARE(main->size(), QSize(980, 680));
    QCOMPARE(main->minimumSize(), QSize(760, 540));
    // Reads the palette, not the painted pixels, so the check does not hang on how the platform's
    // style draws.
    QCOMPARE(main->palette().color(QPalette::Window), Look::back());
  }

  // The prompt and the result view are null when they are not in use, while the item list can
  // still be asked for and is just hidden. Checks on them differ for that reason.
  void withNoItemsTheDropPromptShowsAndNoList() {
    Window w;
    MainWindow* main = w.show();
    MainView* view = main->view();
    QVERIFY(view->dropPrompt());
    QVERIFY(!view->resultView());
    QVERIFY(!view->itemList()->isVisible());
    QCOMPARE(view->dropPrompt()->title()->text(), QString("Drop in a JPEG"));
    QCOMPARE(view->dropPrompt()->subtitle()->text(), QString("Find the original on every drive you've got."));
    QCOMPARE(view->dropPrompt()->chooseButton()->text(), QString("Choose…"));
    QCOMPARE(view->dropPrompt()->symbol()->symbol(), QString("photo.on.rectangle.angled"));
    QCOMPARE(view->dropPrompt()->symbol()->colour(), Look::dim());
    QVERIFY(view->driveBar()->helpButton()->isVisible());
    QCOMPARE(view->driveBar()->helpButton()->accessibleName(), QString("Help"));
    QCOMPARE(view->driveBar()->helpButton()->toolTip(), QString("Help"));
    screenshot(main, "drop-prompt");
  }

  void draggingFilesOverTheWindowHighlightsItUntilTheDragLeaves() {
    Window w;
    MainWindow* main = w.show();
    MainView* view = main->view();
    std::unique_ptr<QMimeData> data(filesAt({QByteArray::fromStdString(w.picture("a.jpg"))}));
    // The events are sent straight to the view, so no real drag is needed and the state can be
    // read as soon as sendEvent returns.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(view->over());
    QVERIFY(view->dropPrompt()->over());
    QCOMPARE(view->dropPrompt()->symbol()->colour(), Look::safe());
    screenshot(main, "drag-over");

    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
    QVERIFY(!view->over());
    QVERIFY(!view->dropPrompt()->over());

    // A drag of plain text is not for this window.
    QMimeData text;
    // Text alone brings no URLs, so the enter event must be left unaccepted and the highlight stay
    // off.
    text.setText("hello");
    QDragEnterEvent words(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &words);
    QVERIFY(!words.isAccepted());
    QVERIFY(!view->over());
  }

  void aDropGivesItsFilesToTheModelInOneCallWithTheirBytes() {
    Window w;
    MainWindow* main = w.show();
    // A name that is not UTF-8 must reach the model byte for byte.
    const std::string odd = w.picture(std::string("caf\xe9.jpg"));
    const std::string plain = w.picture("b.jpg");
    QSignalSpy changes(&w.model(), &Model::itemsChanged);
    std::unique_ptr<QMimeData> data(filesAt({QByteArray::fromStdString(plain), QByteArray::fromStdString(odd)}));
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->view(), &enter);
    QVERIFY(main->view()->over());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main->view(), &drop);
    QVERIFY(drop.isAccepted());
    // The desktop sends no leave event after a drop, so the drop itself has to take the highlight
    // off.
    QVERIFY(!main->view()->over());
    // The drop is accepted at once, but the items come into the model later.
    QTRY_VERIFY_WITH_TIMEOUT(w.model().items().size() == 2, 10000);
    QCOMPARE(w.model().items()[0].path, plain);
    QCOMPARE(w.model().items()[1].path, odd);
    QCOMPARE(changes.count() >= 1, true);
    // The signal carries no arguments; listeners read the items from the model.
    QCOMPARE(changes.first().size(), 0);
    // Lets the lookups end before the window and its pictures go out of scope.
    QVERIFY(w.waitIdle());
  }

  void oneItemShowsItsResultWithoutAList() {
    Window w;
    MainWindow* main = w.show();
    // The checks that follow have no wait of their own: they rely on the drop helper returning
    // once the items are in.
    QVERIFY(w.drop({w.picture("IMG_0001.jpg")}));
    MainView* view = main->view();
    QVERIFY(!view->dropPrompt());
    QVERIFY(view->resultView());
    QCOMPARE(view->resultView()->item(), w.model().items().front().id);
    QVERIFY(!view->itemList()->isVisible());
    screenshot(main, "one-item");

    // Clearing the model takes effect at once: the prompt is back and the result view gone without
    // a wait.
    w.model().clear();
    QVERIFY(view->dropPrompt());
    QVERIFY(!view->resultView());
  }

  void twoItemsShowTheListWithTheFirstSelected() {
    Window w;
    MainWindow* main = w.show();
    // The pictures are dropped in the reverse of the order expected below, so the list cannot
    // simply be in drop order. The long name is there to press on the list's fixed width.
    QVERIFY(w.drop(
        {w.picture("b/IMG_0002 exported for the family album from the holiday.jpg"), w.picture("a/IMG_0001.jpg")}));
    MainView* view = main->view();
    ItemList* list = view->itemList();
    QVERIFY(list->isVisible());
    QCOMPARE(list->width(), 230);
    QCOMPARE(list->header()->text(), QString("0 of 2 found"));
    QCOMPARE(list->view()->model()->rowCount(), 2);
    const QModelIndex first = list->view()->model()->index(0, 0);
    QCOMPARE(first.data().toString(), QString("IMG_0001.jpg"));
    QVERIFY(list->view()->selectionModel()->isSelected(first));
    QCOMPARE(view->resultView()->item(), w.model().items()[0].id);
    screenshot(main, "two-items");

    // Choosing the second row selects it in the model and shows it.
    const QModelIndex second = list->view()->model()->index(1, 0);
    // The selection is changed in the view here, to check the way from the view to the model; the
    // checks above covered the other way.
    list->view()->selectionModel()->select(second, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(w.model().selected(), w.model().items()[1].id);
    QCOMPARE(view->resultView()->item(), w.model().items()[1].id);
    // Choosing nothing leaves the first item current, and highlighted.
    list->view()->selectionModel()->clearSelection();
    // The model now has no selected item, yet the view goes on highlighting the first one, because
    // that is what the result shows. Selected and current are thus two different things.
    QVERIFY(!w.model().selected());
    QVERIFY(list->view()->selectionModel()->isSelected(first));
    QCOMPARE(view->resultView()->item(), w.model().items()[0].id);
  }

  // One drop holds the three kinds of answer, and the marks, the header, the button and the menu
  // item must agree on them. The card has raws 0001 and 0002 and none for 0003.
  void marksCountsAndTheCopyButtonFollowTheAnswers() {
    TempDir drives;
    const Volume sd = localVolume(drives / "card", "card");
    writeFile(sd.path + "/DCIM/DSCF0001.RAF", raw(taken));
    writeFile(sd.path + "/DCIM/DSCF0002.RAF", raw("2024:05:06 07:08:10"));
    Window w({sd});
    MainWindow* main = w.show();
    writeFile(w.dir / "export/DSCF0001.jpg", exported(taken));                  // sure
    writeFile(w.dir / "export/DSCF0002.jpg", jpeg("", "Adobe Photoshop"));      // the key alone
    writeFile(w.dir / "export/DSCF0003.jpg", exported("2023:01:01 10:00:00"));  // nothing
    QVERIFY(w.drop({w.dir / "export"}));
    ItemList* list = main->view()->itemList();
    QAbstractItemModel* rows = list->view()->model();
    QCOMPARE(rows->rowCount(), 3);
    // 3 is sure, 1 is a match by name alone and 0 is no match, in the order of the rows.
    const std::vector<int> sureness{3, 1, 0};
    for (int row = 0; row < 3; ++row) {
      QVERIFY(!rows->index(row, 0).data(ItemRows::LookingRole).toBool());
      QCOMPARE(rows->index(row, 0).data(ItemRows::SurenessRole).toInt(), sureness[row]);
    }
    QCOMPARE(rows->index(0, 0).data(Qt::AccessibleTextRole).toString(), QString("DSCF0001.jpg, Found"));
    QCOMPARE(rows->index(1, 0).data(Qt::AccessibleTextRole).toString(), QString("DSCF0002.jpg, Check by eye"));
    QCOMPARE(rows->index(2, 0).data(Qt::AccessibleTextRole).toString(), QString("DSCF0003.jpg, Not found"));
    // The picture to check by eye counts neither as found nor as a raw to copy, so both numbers
    // are 1 although two rows have a match.
    QCOMPARE(list->header()->text(), QString("1 of 3 found"));
    QCOMPARE(list->copyButton()->text(), QString("Copy 1 to a Folder…"));
    QVERIFY(list->copyButton()->isEnabled());
    QVERIFY(main->action("Copy Raws to a Folder…")->isEnabled());
    screenshot(main, "marks");

    // While a copy runs the button shows its progress and cannot be clicked.
    // The folder typed in the panel is not there yet: it is made.
    QStringList whileCopying;
    // The button is read inside the signal because a copy this small may be over before a polling
    // check could see it. Slots run in the order they were connected, so this one, connected after
    // the window was built, comes after those made earlier.
    connect(&w.model(), &Model::copyingChanged, list, [&] {
      if (w.model().copying())
        whileCopying << list->copyButton()->text() + (list->copyButton()->isEnabled() ? " (on)" : " (off)");
    });
    list->copyButton()->click();
    // The helper answers the open panel with the folder and returns the words the panel showed.
    QCOMPARE(chooseFolder(*w.app, w.dir / "out"), QString("Choose a folder for the raw. Nothing is overwritten."));
    QTRY_VERIFY_WITH_TIMEOUT(!w.model().copying(), 10000);
    // value(0) gives an empty string when nothing was recorded, so the test then fails here
    // instead of reading past the end.
    QCOMPARE(whileCopying.value(0), QString("Copying 1 of 1 (off)"));
    QVERIFY(list->copyButton()->isEnabled());
    QVERIFY2(std::filesystem::exists(w.dir / "out/DSCF0001.RAF"), "the copy did not land");
    if (QMessageBox* alert = main->view()->alert()) alert->close();  // the copy's report
  }

  void withNothingFoundTheCopyItemsAreOff() {
    Window w;
    MainWindow* main = w.show();
    QVERIFY(w.drop({w.picture("IMG_0001.jpg"), w.picture("IMG_0002.jpg")}));
    ItemList* list = main->view()->itemList();
    // With nothing to copy the text drops its number instead of saying 0.
    QCOMPARE(list->copyButton()->text(), QString("Copy to a Folder…"));
    QVERIFY(!list->copyButton()->isEnabled());
    QAction* copy = main->action("Copy Raws to a Folder…");
    QVERIFY(!copy->isEnabled());
    // Command-S does nothing: no folder is asked for.
    QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
    // That something does not happen cannot be polled for, so the panel is given a moment to
    // appear before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!w.app->folderPanel());
    // These do not depend on what was found and must stay on.
    for (const char* always : {"Open…", "Show the Opening", "Opening Sound", "Play the Opening",
                               "Look Through the Drives Again", "Tolvane Help"})
      QVERIFY2(main->action(always)->isEnabled(), always);
  }

  // Two exports of one raw: the list, the panel and the copy-out all count
  // one raw. Cancelling the panel copies nothing and says nothing.
  void twoExportsOfOneRawAreOneRawToCopyAndACancelledPanelDoesNothing() {
    TempDir drives;
    const Volume sd = localVolume(drives / "card", "card");
    writeFile(sd.path + "/DCIM/DSCF0001.RAF", raw(taken));
    Window w({sd});
    MainWindow* main = w.show();
    writeFile(w.dir / "export/DSCF0001-a.jpg", exported(taken));
    writeFile(w.dir / "export/DSCF0001-b.jpg", exported(taken));
    QVERIFY(w.drop({w.dir / "export"}));
    ItemList* list = main->view()->itemList();
    // The header counts pictures and the button counts raws: both exports are found, but they
    // share one raw.
    QCOMPARE(list->header()->text(), QString("2 of 2 found"));
    QCOMPARE(list->copyButton()->text(), QString("Copy 1 to a Folder…"));

    list->copyButton()->click();
    QTRY_VERIFY(w.app->folderPanel() && w.app->folderPanel()->isVisible());
    QCOMPARE(w.app->folderPanel()->windowTitle(), QString("Choose a folder for the raw. Nothing is overwritten."));
    w.app->folderPanel()->reject();
    // The panel goes away through the event loop, and the second click below needs it gone.
    QTRY_VERIFY(!w.app->folderPanel());
    QTest::qWait(50);
    QVERIFY(!w.model().copying());
    // A cancelled copy leaves no report, so the message waited for further down can come just from
    // the copy that runs.
    QVERIFY(!w.model().message());

    QStringList progress;
    connect(&w.model(), &Model::copyingChanged, list, [&] {
      if (w.model().copying()) progress << list->copyButton()->text();
    });
    list->copyButton()->click();
    QCOMPARE(chooseFolder(*w.app, w.dir / "out"), QString("Choose a folder for the raw. Nothing is overwritten."));
    // Waiting for copying() to be false is not enough, as it is false before the copy starts too.
    // The message marks the end, and the report is read from it.
    QTRY_VERIFY_WITH_TIMEOUT(!w.model().copying() && w.model().message(), 10000);
    // Two pictures but a single step of progress: the shared raw is not copied a second time.
    QCOMPARE(progress, QStringList({"Copying 1 of 1"}));
    QCOMPARE(w.model().message()->report->copied, 1);
    if (QMessageBox* alert = main->view()->alert()) alert->close();
  }

  // Found is not the same as in reach: with every found raw on a card that
  // was pulled out, the list counts them found and nothing offers to copy.
  void withEveryFoundRawAwayTheCopyItemsAreOff() {
    TempDir drives;
    const Volume sd = localVolume(drives / "card", "card");
    writeFile(sd.path + "/DCIM/DSCF0001.RAF", raw(taken));
    // Both raws have the same time, yet the button must count 2, one raw for each export.
    writeFile(sd.path + "/DCIM/DSCF0002.RAF", raw(taken, "26"));
    Window w({sd});
    MainWindow* main = w.show();
    writeFile(w.dir / "export/DSCF0001.jpg", exported(taken));
    writeFile(w.dir / "export/DSCF0002.jpg", exported(taken));
    QVERIFY(w.drop({w.dir / "export"}));
    ItemList* list = main->view()->itemList();
    QCOMPARE(list->copyButton()->text(), QString("Copy 2 to a Folder…"));

    // The volumes change before the event goes out, so that whoever looks at them on hearing it
    // finds the card gone. The files stay in the temporary folder; the card is away just because
    // the platform says so.
    w.platform.setVolumes({});
    w.platform.sendEvent({VolumeEvent::unmounted, sd.path});
    QTRY_COMPARE(list->copyButton()->text(), QString("Copy to a Folder…"));
    // The answers are kept when the drive goes, so the header still counts both while the button
    // has lost its number.
    QCOMPARE(list->header()->text(), QString("2 of 2 found"));
    QVERIFY(!list->copyButton()->isEnabled());
    QVERIFY(!main->action("Copy Raws to a Folder…")->isEnabled());
    QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(50);
    QVERIFY(!w.app->folderPanel());
    screenshot(main, "found-but-away");
  }

  void rowsStillLookingShowTheSpinner() {
    // An index that cannot open leaves every dropped picture looking.
    Window w;
    // The index path is a folder that exists, which cannot be opened as a file. The app is
    // replaced before show(), so the window belongs to the new one.
    w.app = std::make_unique<App>(w.platform, w.dir.path());
    MainWindow* main = w.show();
    QTRY_VERIFY_WITH_TIMEOUT(main->view()->alert(), 5000);
    // Just the start is compared, as the reason that follows is not fixed by this test.
    QVERIFY(main->view()->alert()->text().startsWith("The index wouldn't open: "));
    main->view()->alert()->close();
    // Closing the alert clears the model's message, which leaves the window free for the pictures
    // opened next.
    QTRY_VERIFY(!w.model().message());
    // Opened through the model and awaited by their number, because these pictures get no answer
    // to wait for.
    w.model().open({w.picture("IMG_0001.jpg"), w.picture("IMG_0002.jpg")});
    QTRY_COMPARE(w.model().items().size(), std::size_t(2));
    QAbstractItemModel* rows = main->view()->itemList()->view()->model();
    for (int row = 0; row < 2; ++row) QVERIFY(rows->index(row, 0).data(ItemRows::LookingRole).toBool());
    QCOMPARE(rows->index(0, 0).data(Qt::AccessibleTextRole).toString(), QString("IMG_0001.jpg, Looking"));
    screenshot(main, "looking");
  }

  // The message lives in the model and the alert shows it, so each way of closing is checked in
  // the model first.
  void theModelsMessageShowsInAnAlertThatEscapeDismisses() {
    Window w;
    MainWindow* main = w.show();
    // The file holds no more than an x, so it is the .RAF ending that makes it a raw here.
    writeFile(w.dir / "DSCF0001.RAF", "x");
    w.model().open({w.dir / "DSCF0001.RAF"});
    QTRY_VERIFY_WITH_TIMEOUT(main->view()->alert() && main->view()->alert()->isVisible(), 10000);
    QMessageBox* alert = main->view()->alert();
    QCOMPARE(alert->windowTitle(), QString("Tolvane"));
    QCOMPARE(alert->text(), QString("That's already a raw. Drop the JPEG instead."));
    QCOMPARE(alert->buttons().size(), 1);
    QCOMPARE(alert->buttons().front()->text(), QString("OK"));
    screenshot(alert, "alert");
    QTest::keyClick(alert, Qt::Key_Escape);
    QTRY_VERIFY(!w.model().message());
    // The alert has gone by now, so the pointer taken above must not be used again; the steps
    // below ask the view for the new one.
    QTRY_VERIFY(!main->view()->alert());

    // Return on the default button dismisses it too.
    w.model().setMessage(Message::of(Message::Kind::noPictures));
    QTRY_VERIFY(main->view()->alert() && main->view()->alert()->text() == "No pictures in there. Drop a JPEG.");
    // The right text is not enough for the key press: the alert must also be on screen to take it.
    QTRY_VERIFY(main->view()->alert() && main->view()->alert()->isVisible());
    QTest::keyClick(main->view()->alert(), Qt::Key_Return);
    QTRY_VERIFY(!w.model().message());
  }
};

TOLVANE_UI_TEST_MAIN(MainViewTest)
#include "MainView_test.moc"
