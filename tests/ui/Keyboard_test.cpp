// The window by keyboard alone: Tab goes round every control and back to
// the list, each stop shows that it has the focus, and Return in a dialog
// stays in the dialog.
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "ModelStage.h"
#include "UiTest.h"
#include "model/Model.h"
#include "ui/DriveBar.h"
#include "ui/FolderPanel.h"
#include "ui/ItemList.h"
#include "ui/MainView.h"
#include "ui/ResultView.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

Match found(const std::string& path) {
  Match m;
  m.name = "DSCF0001.RAF";
  m.size = 25'000'000;
  m.sureness = Sureness::sure;
  m.reason = Reason::sameTime;
  Copy c;
  c.id = 1;
  c.drive = "Card";
  c.driveID = "Card";
  c.relative = "DCIM/DSCF0001.RAF";
  c.path = path;
  m.copies = {c};
  return m;
}

}  // namespace

class KeyboardTest : public QObject, StagedWindow {
  Q_OBJECT

  // Two found items, the window active with the list focused.
  void twoFound() {
    const std::string raw = w->picture("card/DSCF0001.jpg");
    Answer answer;
    answer.matches = {found(raw)};
    stage->items({w->picture("a.jpg"), w->picture("b.jpg")}, Item::State::done, answer);
    QVERIFY(QTest::qWaitFor([&] { return main->view()->resultView() && main->view()->resultView()->isVisible(); }));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->view()->itemList()->view()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), main->view()->itemList()->view());
  }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() { QVERIFY(open()); }
  void cleanup() { close(); }

  // Tab visits every control the window shows, each once, and comes back
  // to the list; Shift+Tab goes the other way round.
  void tabGoesRoundEveryControlAndBackToTheList() {
    twoFound();
    QWidget* list = main->view()->itemList()->view();
    QList<QWidget*> visited;
    for (int k = 0; k < 40; ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      QVERIFY(now);
      if (now == list) break;
      QVERIFY2(!visited.contains(now), qPrintable(now->metaObject()->className() + QString(" twice")));
      visited << now;
    }
    QCOMPARE(QApplication::focusWidget(), list);
    // Every button shown is among the stops.
    for (QPushButton* button : main->findChildren<QPushButton*>())
      if (button->isVisible() && button->isEnabled()) QVERIFY2(visited.contains(button), qPrintable(button->text()));
    QTest::keyClick(list, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), visited.back());
  }

  // A control with the focus looks different from the same control without
  // it: the ring can be seen on the dark theme.
  void theFocusedControlShowsARing() {
    twoFound();
    ResultView* result = main->view()->resultView();
    for (QPushButton* button :
         {result->copyButton(), result->showButton(), main->view()->driveBar()->findChild<QPushButton*>()}) {
      if (!button || !button->isVisible()) continue;
      button->clearFocus();
      QTest::qWait(20);
      const QImage without = button->grab().toImage();
      button->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(button->hasFocus());
      QTest::qWait(20);
      const QImage with = button->grab().toImage();
      QVERIFY2(with != without, qPrintable(button->text()));
    }
    result->copyButton()->setFocus(Qt::TabFocusReason);
    screenshot(main, "keyboard-focus-ring");
  }

  // Return in the alert closes it, and in the folder panel chooses the
  // folder: neither reaches "Show in Files" behind them.
  void returnInADialogStaysInTheDialog() {
    twoFound();
    w->model().setMessage(Message::of(Message::Kind::gone));
    QTRY_VERIFY(main->view()->alert() && main->view()->alert()->isVisible());
    QMessageBox* alert = main->view()->alert();
    alert->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(alert));
    // While it is open, the window's Return does nothing.
    QTest::keyClick(main, Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(w->platform.revealed().size(), size_t(0));
    QTest::keyClick(alert, Qt::Key_Return);
    QTRY_VERIFY(!main->view()->alert());
    // A Return held down: its repeats come to the window once the alert has gone.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    QTest::qWait(100);
    QCOMPARE(w->platform.revealed().size(), size_t(0));

    main->view()->resultView()->copyButton()->click();
    QTRY_VERIFY(w->app->folderPanel() && w->app->folderPanel()->isVisible());
    FolderPanel* panel = w->app->folderPanel();
    auto* name = panel->findChild<QLineEdit*>();
    QVERIFY(name);
    name->setText(QString::fromStdString(w->dir / "out"));
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!w->app->folderPanel());
    QTRY_VERIFY_WITH_TIMEOUT(!w->model().copying(), 10000);
    QTest::qWait(100);
    // What the copy-out shows is its copies; the raw itself was not shown.
    const std::string raw = w->model().current()->copySource().value();
    for (const std::vector<std::string>& shown : w->platform.revealed())
      QVERIFY(std::find(shown.begin(), shown.end(), raw) == shown.end());
    if (QMessageBox* report = main->view()->alert()) report->close();
    QTRY_VERIFY(!main->view()->alert());
    // The window's own Return still shows the raw.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    const std::size_t before = w->platform.revealed().size();
    QTest::keyClick(main, Qt::Key_Return);
    QTRY_COMPARE(w->platform.revealed().size(), before + 1);
    QCOMPARE(w->platform.revealed().back(), std::vector<std::string>{raw});
  }
};

TOLVANE_UI_TEST_MAIN(KeyboardTest)
#include "Keyboard_test.moc"
