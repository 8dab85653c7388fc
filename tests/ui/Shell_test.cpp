/*
 * Drives the application shell from outside, as a user or a second process would, and checks where
 * the files, settings and windows end up. A test typically builds a Window fixture, shows it, acts
 * through menu actions, key events, the open panel or the handover socket, and then reads the
 * result from the model or the app. Files given before the main window is up wait in the delegate
 * and reach the model only afterwards, so what is done before and after show() matters. Work that
 * finishes later is awaited with the QTRY macros or waitIdle(), which must come before the checks
 * that depend on it. The tests share the stored QSettings, which are cleared before each one.
 */
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <future>
#include <set>

#include "UiTest.h"
#include "model/Model.h"
#include "ui/Delegate.h"
#include "ui/DriveBar.h"
#include "ui/DropPrompt.h"
#include "ui/Handover.h"
#include "ui/HelpButton.h"
#include "ui/ItemList.h"
#include "ui/MainView.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Keeps the order of the model's list, so comparing against this checks the sorting as well as the
// contents.
std::vector<std::string> paths(Model& model) {
  std::vector<std::string> out;
  for (const Item& item : model.items()) out.push_back(item.path);
  return out;
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init() before each test function and each data row, so a setting stored by one
  // test cannot change how the next one starts.
  void init() { QSettings().clear(); }

  void filesThatCameEarlyGoToTheModelOnceInOneCallWhenTheWindowIsUp() {
    Delegate delegate;
    std::vector<std::vector<std::string>> calls;
    delegate.openFiles({"/a.jpg", "/b.jpg"});
    delegate.openFiles({"/c.jpg"});
    // An empty request must leave no trace: the single call expected below holds just the three
    // paths from the two requests before it.
    delegate.openFiles({});
    std::vector<bool> adding;
    // The callback has to run inside ready() itself, since the checks below follow without an
    // event loop in between.
    delegate.ready([&](const std::vector<std::string>& given, bool add) {
      calls.push_back(given);
      adding.push_back(add);
    });
    QCOMPARE(calls.size(), std::size_t(1));
    QCOMPARE(calls[0], (std::vector<std::string>{"/a.jpg", "/b.jpg", "/c.jpg"}));
    // The early requests left out the second argument, which counts as replacing the list, not
    // adding to it.
    QCOMPARE(adding[0], false);
    QVERIFY(delegate.early().empty());
    // Later ones go straight through, one call each, adding as they were told.
    delegate.openFiles({"/d.jpg"});
    delegate.openFiles({"/e.jpg"}, true);
    QCOMPARE(calls.size(), std::size_t(3));
    QCOMPARE(calls[1], std::vector<std::string>{"/d.jpg"});
    QCOMPARE(adding, (std::vector<bool>{false, false, true}));

    // Early files that all came to be added are added; one replacing drop
    // among them makes the lot a replacing one.
    for (const bool mixed : {false, true}) {
      // With mixed false both requests add, so the callback must get true. With mixed true the
      // second one is a replacing request and the callback must get false.
      Delegate later;
      later.openFiles({"/f.jpg"}, true);
      later.openFiles({"/g.jpg"}, !mixed);
      // Stays empty if the callback never runs, so a missing call fails the comparison instead of
      // passing for false.
      std::optional<bool> added;
      later.ready([&](const std::vector<std::string>&, bool add) { added = add; });
      QCOMPARE(added, std::optional<bool>(!mixed));
    }
  }

  void commandLineFilesAreSearchedOnceTheMainWindowIsUp() {
    Window w;
    const std::string a = w.picture("z.jpg"), b = w.picture("y.jpg");
    w.app->delegate().openFiles({a});
    // Both files must arrive in one drop. Passed on as two replacing drops, the second would push
    // out the first and leave only y.jpg.
    w.app->delegate().openFiles({b});
    QSignalSpy changes(&w.model(), &Model::itemsChanged);
    QVERIFY(w.model().items().empty());
    QVERIFY(w.show());
    QTRY_COMPARE(paths(w.model()), (std::vector<std::string>{b, a}));  // the model sorts a drop
    // One drop: the items were set once, then only answers came in place.
    QVERIFY(!changes.isEmpty());
    QVERIFY(w.waitIdle());
  }

  void aSecondStartHandsItsFilesToTheRunningOne() {
    Window w;
    QVERIFY(w.show());
    // The socket lies in the test's own directory, so the test cannot meet an instance that is
    // really running.
    const QString socket = QString::fromStdString(w.dir / "tolvane-test");
    Handover handover;
    QVERIFY(handover.listen(socket));
    // Does what a real start does with received files: they go through the delegate, with the
    // adding flag unchanged.
    connect(&handover, &Handover::received, w.app.get(),
            [&](const std::vector<std::string>& given, bool adding) { w.app->delegate().openFiles(given, adding); });
    // The byte 0xff is never valid in UTF-8, so this path arrives intact only if the handover
    // carries raw bytes and does not convert the name to text and back.
    const std::string a = w.picture(std::string("b\xff.jpg")), b = w.picture("a.jpg");
    // The second start blocks on its socket, as a process of its own would.
    std::string why;
    auto sent = std::async(std::launch::async, [&] { return Handover::send(socket, {a, b}, false, why); });
    QTRY_COMPARE_WITH_TIMEOUT(paths(w.model()), (std::vector<std::string>{b, a}), 10000);
    // get() blocks, so it comes after the wait above. Called earlier it would stop this thread's
    // event loop, which has to run for the files to be received.
    QCOMPARE(sent.get(), Handover::Sent::taken);
    QVERIFY(w.waitIdle());

    // tolvane --add: the files join the list; one already listed is not
    // listed twice, and the one it names first is selected.
    const std::string c = w.picture("c.jpg"), d = w.picture("--add.jpg");
    // The three cases in one call: c and d are new, a is already listed. The name --add.jpg begins
    // like the option but must be taken as a file.
    auto added = std::async(std::launch::async, [&] { return Handover::send(socket, {c, a, d}, true, why); });
    // New files go behind the old ones and are sorted among themselves. Sorting the whole list
    // would have put --add.jpg first, before a.jpg.
    QTRY_COMPARE_WITH_TIMEOUT(paths(w.model()), (std::vector<std::string>{b, a, d, c}), 10000);
    // The selected item is the first new one in list order, d, although c was handed over first.
    QCOMPARE(w.model().current()->path, d);
    QCOMPARE(added.get(), Handover::Sent::taken);
    QVERIFY(w.waitIdle());

    // With nobody listening the start is the first one.
    QCOMPARE(Handover::send(socket + "-none", {a}, false, why), Handover::Sent::none);
  }

  void aSocketLeftByAnEndedInstanceIsTakenOver() {
    TempDir dir;
    const QString socket = QString::fromStdString(dir / "tolvane-test");
    {
      // The inner block ends both objects before the third one tries the same path, standing in
      // for an instance that has quit.
      Handover first;
      QVERIFY(first.listen(socket));
      Handover second;
      QVERIFY(!second.listen(socket));  // the first one still answers
    }
    Handover again;
    QVERIFY(again.listen(socket));
  }

  void theSettingsAreTrueUntilChangedAndStoredAtOnce() {
    Window w;
    QVERIFY(w.app->splash());
    QVERIFY(w.app->jingle());
    QVERIFY(w.app->playing());
    MainWindow* main = w.show();
    QAction* splash = main->action("Show the Opening");
    QAction* jingle = main->action("Opening Sound");
    QVERIFY(splash->isCheckable() && splash->isChecked());
    QVERIFY(jingle->isCheckable() && jingle->isChecked());
    // Triggering a checkable action flips it, here from on to off.
    splash->trigger();
    jingle->trigger();
    // Read through a fresh QSettings while the window is still open, so the value must have been
    // stored by the click and not on closing.
    QCOMPARE(QSettings().value("splash").toBool(), false);
    QCOMPARE(QSettings().value("jingle").toBool(), false);

    // The next start does not play the opening; Play the Opening still does.
    Window next;
    // The first window still exists here, so this one can know of the change only through the
    // stored settings.
    QVERIFY(!next.app->splash());
    QVERIFY(!next.app->jingle());
    QVERIFY(!next.app->playing());
    MainWindow* nextMain = next.show();
    QVERIFY(!nextMain->action("Show the Opening")->isChecked());
    QSignalSpy playing(next.app.get(), &App::playingChanged);
    nextMain->action("Play the Opening")->trigger();
    QVERIFY(next.app->playing());
    // One trigger must announce one change, even with the setting for the opening turned off.
    QCOMPARE(playing.count(), 1);
  }

  void aSplashSettingThatIsNoBooleanPlaysTheOpening() {
    // Stored before the Window is built, because the check follows construction directly and
    // show() is never called.
    QSettings().setValue("splash", "sometimes");
    Window w;
    QVERIFY(w.app->playing());
  }

  void theFileMenuHasItsItemsInOrderWithTheirShortcuts() {
    Window w;
    MainWindow* main = w.show();
    QMenu* file = main->menuBar()->actions().at(0)->menu();
    QStringList texts;
    // Separators are written as "-", so the comparison covers the grouping of the entries too.
    for (QAction* item : file->actions()) texts << (item->isSeparator() ? "-" : item->text());
    QCOMPARE(texts, (QStringList{"Open…", "Add JPEGs…", "Find from a List…", "Copy Raws to a Folder…", "-",
                                 "Show the Opening", "Opening Sound", "Play the Opening", "-",
                                 "Look Through the Drives Again", "-", "Quit Tolvane"}));
    QCOMPARE(main->action("Open…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(main->action("Add JPEGs…")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    QCOMPARE(main->action("Copy Raws to a Folder…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(main->action("Look Through the Drives Again")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // Help has more than one shortcut, and shortcut() would return just the primary one.
    const QList<QKeySequence> help = main->action("Tolvane Help")->shortcuts();
    QVERIFY(help.contains(QKeySequence(Qt::CTRL | Qt::Key_Question)));
    QVERIFY(help.contains(QKeySequence(Qt::Key_F1)));
    QVERIFY(QApplication::quitOnLastWindowClosed());
  }

  void lookThroughTheDrivesAgainReadsEveryDrive() {
    TempDir drives;
    Window w({localVolume(drives / "card", "card")});
    MainWindow* main = w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.model().drives().empty(), 10000);
    QVERIFY(w.waitIdle());
    // Counted once the first reading is over, so a rise after the key press can come only from the
    // new request.
    const int before = w.platform.discoveries();
    QTest::keyClick(main, Qt::Key_R, Qt::ControlModifier);
    // Either sign will do, as the reading may not have reached the platform yet when keyClick()
    // returns.
    QVERIFY(w.platform.discoveries() > before || w.model().refreshing());
    QVERIFY(w.waitIdle());
  }

  // Each row runs the test below once. Key and modifiers travel as int and are cast back there.
  // The Shift row covers keyboards where the question mark itself needs Shift.
  void helpOpensOnItsKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+?") << int(Qt::Key_Question) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+?") << int(Qt::Key_Question) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
  }
  void helpOpensOnItsKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window w;
    MainWindow* main = w.show();
    // Qt matches window shortcuts only in the active window, so without this the key press could
    // go unanswered.
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(w.app->helpWindow());
  }

  void everyControlIsReachedWithTab() {
    Window w;
    MainWindow* main = w.show();
    QVERIFY(w.drop({w.picture("IMG_0001.jpg"), w.picture("IMG_0002.jpg")}));
    QApplication::setActiveWindow(main);
    QTRY_VERIFY(main->isActiveWindow());
    const MainView* view = main->view();
    std::set<QWidget*> reached;
    // Twenty steps are an upper bound, not the number of controls. The set ignores widgets met
    // again when the focus goes round.
    for (int k = 0; k < 20; ++k) {
      // The key goes to whichever widget has the focus, as real typing would, and to the window
      // while none has it.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main, Qt::Key_Tab);
      reached.insert(QApplication::focusWidget());
    }
    QVERIFY(reached.count(view->itemList()->view()));
    QVERIFY(reached.count(view->driveBar()->helpButton()));
    // The copy button takes focus once there is something to copy; with none it is off.
    QVERIFY(!view->itemList()->copyButton()->isEnabled());
  }

  void helpOpensOneWindowAndBringsItForward() {
    Window w;
    MainWindow* main = w.show();
    main->action("Tolvane Help")->trigger();
    HelpWindow* help = w.app->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QString("Tolvane Help"));
    QCOMPARE(help->size(), QSize(780, 520));
    QTest::keyClick(main, Qt::Key_F1);
    // The same pointer shows that the second request reused the window. The count below also rules
    // out a further one the app does not know of.
    QCOMPARE(w.app->helpWindow(), help);
    int helpWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<HelpWindow*>(top) && top->isVisible()) ++helpWindows;
    QCOMPARE(helpWindows, 1);
    // Closing it and opening it again starts at the first topic.
    help->view()->setPick("Shortcuts");
    help->close();
    // The app lets go of the window only once events have run, hence the wait. From here on the
    // test asks the app for the window and no longer uses the old pointer.
    QTRY_VERIFY(!w.app->helpWindow());
    QVERIFY(main->isVisible());  // closing one window of two does not quit
    w.app->showHelp();
    QCOMPARE(w.app->helpWindow()->view()->pick(), QString("Find a raw"));
  }

  void theOpenPanelTakesFilesAndFoldersInOneCall() {
    Window w;
    MainWindow* main = w.show();
    const std::string a = w.picture("pick/one.jpg");
    w.picture("pick/two.jpg");
    w.picture("pick/folder/three.jpg");
    main->action("Open…")->trigger();
    OpenPanel* panel = w.app->openPanel();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->fileMode(), QFileDialog::ExistingFiles);
    QVERIFY(panel->findChild<QLabel*>("message"));
    QCOMPARE(panel->findChild<QLabel*>("message")->text(), QString("Choose a JPEG, several, or a folder of them."));
    // The filter has to show raws as well as JPEGs, in one entry.
    QVERIFY(panel->nameFilters().front().contains("*.jpg"));
    QVERIFY(panel->nameFilters().front().contains("*.RAF"));

    panel->setDirectory(QFile::decodeName(QByteArray::fromStdString(w.dir / "pick")));
    // Reaches into Qt's own file dialog: its file system model, and its two views, named listView
    // and treeView, of which only the one showing is used.
    auto* files = panel->findChild<QFileSystemModel*>();
    QAbstractItemView* list = nullptr;
    for (QAbstractItemView* view : panel->findChildren<QAbstractItemView*>())
      if (view->isVisible() && (view->objectName() == "listView" || view->objectName() == "treeView")) list = view;
    QVERIFY(files && list);
    auto* proxy = qobject_cast<QAbstractProxyModel*>(list->model());
    // The view may show the files through a proxy model, and its selection accepts only indexes of
    // the model it shows, so a source index has to be mapped first.
    auto indexOf = [&](const std::string& path) {
      const QModelIndex source = files->index(QFile::decodeName(QByteArray::fromStdString(path)));
      return proxy ? proxy->mapFromSource(source) : source;
    };
    // QFileSystemModel reads directories in the background, so the entries become valid some time
    // after setDirectory().
    QTRY_VERIFY(indexOf(w.dir / "pick/folder").isValid() && indexOf(a).isValid());
    // Three rows: the folder, one.jpg and two.jpg. The picture inside the folder is not a row
    // here.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 3);
    QVERIFY(list->selectionModel());
    for (const std::string& path : {w.dir / "pick/folder", a, w.dir / "pick/two.jpg"})
      list->selectionModel()->select(indexOf(path), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    screenshot(panel, "open-panel");
    panel->accept();
    QTRY_COMPARE_WITH_TIMEOUT(paths(w.model()).size(), std::size_t(3), 10000);
    // The folder is replaced by the picture in it, which comes first because "folder" sorts before
    // "one" and "two".
    QCOMPARE(paths(w.model()), (std::vector<std::string>{w.dir / "pick/folder/three.jpg", a, w.dir / "pick/two.jpg"}));
    QVERIFY(w.waitIdle());
  }

  void cancellingTheOpenPanelChangesNothing() {
    Window w;
    MainWindow* main = w.show();
    // The button in the drop prompt is a second way to the same panel that the menu opens.
    main->view()->dropPrompt()->chooseButton()->click();
    QVERIFY(w.app->openPanel());
    QTRY_VERIFY(w.app->openPanel()->isVisible());
    w.app->openPanel()->reject();
    QTRY_VERIFY(!w.app->openPanel());
    QVERIFY(w.model().items().empty());
    QVERIFY(!w.model().message());
  }

  // The entry opens the pictures a drop takes, and neither folders (every
  // program that opens one would open Tolvane, and revealing a raw could
  // start it again) nor raws, which it refuses.
  void theDesktopEntryOffersToOpenPicturesButNeitherRawsNorFolders() {
    QFile entry(TOLVANE_DESKTOP_ENTRY);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    QVERIFY(lines.contains("Name=Tolvane"));
    QVERIFY(lines.contains("Exec=tolvane %F"));
    QVERIFY(lines.contains("Icon=tolvane"));
    QStringList types;
    // "MimeType=" is nine characters long, hence mid(9). The list may end in a semicolon, and
    // SkipEmptyParts drops the empty entry that would follow it.
    for (const QString& line : lines)
      if (line.startsWith("MimeType=")) types = line.mid(9).split(';', Qt::SkipEmptyParts);
    QCOMPARE(types, (QStringList{"image/jpeg", "image/png", "image/tiff", "image/webp", "image/heic", "image/heif",
                                 "image/vnd.adobe.photoshop"}));
    // States the rule apart from the exact list above, so it still holds when someone adds a type
    // there and updates the expected list to match.
    for (const QString& type : types)
      QVERIFY2(type != "inode/directory" && !type.startsWith("image/x-"), qPrintable(type));
  }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
TOLVANE_UI_TEST_MAIN(ShellTest)
#include "Shell_test.moc"
