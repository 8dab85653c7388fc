#include <QLabel>
#include <QListWidget>
#include <QTextDocument>

#include "UiTest.h"
#include "ui/HelpView.h"
#include "ui/MainWindow.h"
#include "ui/Symbols.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The texts of the detail column as they are laid out, title first.
QStringList shown(const HelpView& view) {
  QStringList out;
  if (!view.detail()) return out;
  for (QLabel* label : view.detail()->findChildren<QLabel*>()) {
    QTextDocument laid;
    laid.setHtml(label->text());
    out << laid.toPlainText();
  }
  return out;
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  void theNineTopicsAreInOrderWithTheirSymbols() {
    const QStringList ids{"Find a raw",
                          "What the answers mean",
                          "When nothing is found",
                          "Drives and NAS",
                          "If a drive won't open",
                          "Copying raws",
                          "Your photographs are safe",
                          "Shortcuts",
                          "The opening"};
    const QStringList icons{"photo.on.rectangle.angled",
                            "checkmark.circle",
                            "magnifyingglass",
                            "externaldrive",
                            "lock",
                            "doc.on.doc",
                            "hand.raised",
                            "keyboard",
                            "lightbulb"};
    const auto& topics = HelpView::topics();
    QCOMPARE(topics.size(), std::size_t(9));
    HelpView view;
    for (int k = 0; k < 9; ++k) {
      QCOMPARE(topics[k].id, ids[k]);
      QCOMPARE(topics[k].icon, icons[k]);
      QVERIFY(Symbols::has(icons[k]));
      QCOMPARE(view.sidebar()->item(k)->text(), ids[k]);
      QVERIFY(!view.sidebar()->item(k)->icon().isNull());
    }
  }

  // The keys as the keyboard of the platform the tests run on has them,
  // the same ones the menus show.
  void theShortcutsAreThisPlatformsKeysWrittenWithThreeSpaces() {
    HelpView view;
    view.setPick("Shortcuts");
#ifdef Q_OS_MACOS
    const QStringList lines{"⌘O   Open a JPEG, several, or a folder",
                            "⇧⌘O   Add JPEGs to the list (or hold Ctrl or Shift as you drop them)",
                            "Return   Show the raw in Finder",
                            "⌘S   Copy the raws to a folder",
                            "⌘V   Find the raws of a list of names, or open the files, on the clipboard",
                            "⌘R   Look through the drives again",
                            "⌘?   This help"};
#else
    const QStringList lines{"Ctrl+O   Open a JPEG, several, or a folder",
                            "Ctrl+Shift+O   Add JPEGs to the list (or hold Ctrl or Shift as you drop them)",
                            "Return   Show the raw in Files",
                            "Ctrl+S   Copy the raws to a folder",
                            "Ctrl+V   Find the raws of a list of names, or open the files, on the clipboard",
                            "Ctrl+R   Look through the drives again",
                            "F1   This help"};
#endif
    QCOMPARE(shown(view), QStringList{"Shortcuts"} + lines);
    for (const QString& line : lines) {
      const QStringList parts = line.split("   ");
      QCOMPARE(parts.size(), 2);
      QVERIFY(!parts[0].endsWith(' ') && !parts[1].startsWith(' '));
    }

    Window w;
    MainWindow* main = w.show();
    QVERIFY(main);
    for (const auto& [item, key] :
         {std::pair("Open…", 0), std::pair("Add JPEGs…", 1), std::pair("Copy Raws to a Folder…", 3),
          std::pair("Look Through the Drives Again", 5), std::pair("Tolvane Help", 6)})
      QCOMPARE(main->action(item)->shortcut().toString(QKeySequence::NativeText), lines[key].section("   ", 0, 0));
  }

  // Linux has no Finder, no privacy page and no Keychain: the help says
  // what is true there, and it covers Look by Picture.
  void theHelpSaysWhatIsTrueOnLinux() {
#ifdef Q_OS_MACOS
    QSKIP("the Mac's words are the Mac build's");
#endif
    HelpView view;
    const auto linesOf = [&](const char* id) {
      view.setPick(id);
      return shown(view).mid(1);
    };
    const QString all = [&] {
      QStringList every;
      for (const HelpView::Topic& topic : HelpView::topics()) every << topic.lines;
      return every.join('\n');
    }();
    for (const char* mac : {"Finder", "macOS", "Mac", "Keychain", "Control-click", "Open Settings", "⌘"})
      QVERIFY2(!all.contains(mac), mac);
    QCOMPARE(linesOf("Drives and NAS").at(3),
             QString("Untick a drive in Drives to leave it out. To remove an old drive, "
                     "right-click it and choose Forget This Drive."));
    QCOMPARE(linesOf("Your photographs are safe").at(2),
             QString("NAS passwords stay with GVfs, in your desktop's keyring."));
    QVERIFY(linesOf("If a drive won't open").join(' ').contains("permissions"));
    const QStringList nothingFound = linesOf("When nothing is found");
    QVERIFY(nothingFound.at(3).startsWith("4. Click Look by Picture."));
    QVERIFY(nothingFound.at(4).contains("it can still be found by its name or by its picture"));
  }

  void escapeAndCtrlWCloseTheHelpWindow() {
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
      HelpWindow window;
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      QTest::keySequence(&window, key);
      QTRY_VERIFY2(!window.isVisible(), qPrintable(key.toString()));
    }
  }

  void aTopicShowsEveryLineAsWritten() {
    HelpView view;
    QCOMPARE(view.pick(), QString("Find a raw"));
    QCOMPARE(shown(view), (QStringList{
                              "Find a raw",
                              "1. Drop a JPEG on the window. You can also drop several, or a whole folder.",
                              "2. The JPEG shows on the left and its raw on the right.",
                              "3. Press Return, or click Show in Files, to go to the raw.",
                              "The list at the bottom shows every copy and the drive it's on. You can drag the "
                              "raw straight from the window into another app.",
                              "A client sent back a list of names instead? Paste it on the window, or choose File, "
                              "Find from a List. The file names or frame numbers can come from a mail or from the "
                              "gallery's CSV file. The raws of the shoot that holds most of the names come first, as "
                              "probably these; the others only share a frame number, so check them by eye.",
                          }));
    view.setPick("Copying raws");
    QCOMPARE(
        shown(view).at(2),
        QString("Nothing is overwritten. If a different file has the same name, the new copy gets _b2 on the end."));
    QCOMPARE(view.topics()[1].lines.size(), 5);
    QCOMPARE(view.topics()[2].lines.size(), 5);
    QCOMPARE(view.topics()[3].lines.size(), 5);
    QCOMPARE(view.topics()[4].lines.size(), 4);
    QCOMPARE(view.topics()[6].lines.size(), 3);
    QCOMPARE(view.topics()[8].lines.size(), 2);
    // Every paragraph can be selected and copied.
    for (QLabel* label : view.detail()->findChildren<QLabel*>())
      QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  }

  void choosingInTheSidebarShowsThatTopicAndNothingEmptiesTheDetail() {
    HelpWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    HelpView* view = window.view();
    QCOMPARE(view->sidebar()->width(), 230);
    screenshot(&window, "help");
    view->sidebar()->setCurrentRow(7);
    QCOMPARE(view->pick(), QString("Shortcuts"));
    QCOMPARE(shown(*view).front(), QString("Shortcuts"));
    screenshot(&window, "help-shortcuts");
    view->sidebar()->clearSelection();
    QVERIFY(!view->pick());
    QVERIFY(!view->detail());
    QVERIFY(shown(*view).isEmpty());
    screenshot(&window, "help-empty");
  }
};

TOLVANE_UI_TEST_MAIN(HelpTest)
#include "Help_test.moc"
