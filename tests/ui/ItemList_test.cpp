// Building a list of pictures: drops that add, Delete, "Not found only",
// and the marks of answers that are not a raw yet.
#include "ui/ItemList.h"

#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>

#include "ModelStage.h"
#include "UiTest.h"
#include "model/Model.h"
#include "ui/ItemRows.h"
#include "ui/MainView.h"
#include "ui/Mark.h"
#include "ui/Symbols.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A match with its one copy on the card, as the staged drives have it.
Match matchOf(const std::string& name, Sureness sureness) {
  Match m;
  m.name = name;
  m.size = 25'000'000;
  m.sureness = sureness;
  Copy copy;
  copy.drive = copy.driveID = "Card";
  copy.relative = "DCIM/" + name;
  copy.path = "/media/Card/DCIM/" + name;
  m.copies.push_back(copy);
  return m;
}

Answer answerOf(std::optional<Sureness> sureness, bool cameraJpeg = false) {
  Answer a;
  if (sureness) a.matches.push_back(matchOf("DSCF0001.RAF", *sureness));
  if (cameraJpeg) a.cameraJpeg = matchOf("DSCF0001.JPG", Sureness::sure);
  return a;
}

std::vector<std::string> names(const Model& model) {
  std::vector<std::string> out;
  for (const Item& item : model.items()) out.push_back(item.name());
  return out;
}

}  // namespace

class ItemListTest : public QObject, StagedWindow {
  Q_OBJECT

  ItemList* list() { return main->view()->itemList(); }
  QAbstractItemModel* rows() { return list()->view()->model(); }

  // Drops the files on the window as the desktop does, with `modifiers` held.
  void dropOn(const std::vector<std::string>& paths, Qt::KeyboardModifiers modifiers) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(main->view(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(main->view(), &drop);
  }

  // Four answered items: found, not found, check by eye, the camera's JPEG.
  std::vector<QUuid> four() {
    const std::vector<QUuid> ids =
        stage->items({w->picture("a.jpg"), w->picture("b.jpg"), w->picture("c.jpg"), w->picture("d.jpg")},
                     Item::State::done, answerOf(Sureness::sure));
    stage->answer(ids[1], Item::State::done, answerOf(std::nullopt));
    stage->answer(ids[2], Item::State::done, answerOf(Sureness::name));
    stage->answer(ids[3], Item::State::done, answerOf(std::nullopt, true));
    return ids;
  }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void init() { QVERIFY(open()); }
  void cleanup() { close(); }

  // Ctrl or Shift held while dropping adds to the list, without a picture
  // twice; a plain drop replaces it, as always.
  void aDropWithCtrlOrShiftAddsAndAPlainDropReplaces_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("plain") << int(Qt::NoModifier) << QStringList{"b.jpg", "c.jpg"};
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << QStringList{"a.jpg", "b.jpg", "c.jpg"};
    QTest::newRow("shift") << int(Qt::ShiftModifier) << QStringList{"a.jpg", "b.jpg", "c.jpg"};
  }
  void aDropWithCtrlOrShiftAddsAndAPlainDropReplaces() {
    QFETCH(int, modifiers);
    QFETCH(QStringList, after);
    dropOn({w->picture("a.jpg"), w->picture("b.jpg")}, Qt::NoModifier);
    QTRY_COMPARE(names(w->model()).size(), std::size_t(2));
    QVERIFY(w->waitIdle());
    const QUuid kept = w->model().items().front().id;
    dropOn({w->picture("c.jpg"), w->picture("b.jpg")}, Qt::KeyboardModifiers(modifiers));
    QStringList shown;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          shown.clear();
          for (const std::string& name : names(w->model())) shown << QString::fromStdString(name);
          return shown == after;
        }(),
        10000);
    QVERIFY(w->waitIdle());
    // An added drop keeps the items that were there, and selects the first
    // of its own (b.jpg, which was listed already).
    if (modifiers != Qt::NoModifier) {
      QCOMPARE(w->model().items().front().id, kept);
      QCOMPARE(w->model().current()->name(), std::string("b.jpg"));
      QCOMPARE(list()->header()->text(), QString("0 of 3 found"));
    }
  }

  // Delete takes every selected item out and selects the one after the
  // selected one; the count follows. Taking the last one out empties the list.
  void deleteTakesTheSelectedItemsOut() {
    const std::vector<QUuid> ids = four();
    QItemSelectionModel* selection = list()->view()->selectionModel();
    selection->select(rows()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(rows()->index(1, 0), QItemSelectionModel::Select);
    QCOMPARE(w->model().selected(), ids[1]);
    list()->view()->setFocus();
    QTest::keyClick(list()->view(), Qt::Key_Delete);
    QCOMPARE(names(w->model()), (std::vector<std::string>{"a.jpg", "d.jpg"}));
    QCOMPARE(w->model().selected(), ids[3]);
    QCOMPARE(list()->header()->text(), QString("1 of 2 found"));
    QCOMPARE(rows()->rowCount(), 2);
    screenshot(main, "list-after-delete");

    selection->select(rows()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    selection->select(rows()->index(1, 0), QItemSelectionModel::Select);
    QTest::keyClick(list()->view(), Qt::Key_Backspace);
    QVERIFY(w->model().items().empty());
    QVERIFY(main->view()->dropPrompt());
  }

  // "Not found only (N)" counts the answered items not found, and while on
  // shows only those; answers that come in change both.
  void notFoundOnlyShowsWhatStillNeedsAttention() {
    const std::vector<QUuid> ids = four();
    QPushButton* only = list()->notFoundOnly();
    QVERIFY(only->isVisible());
    QCOMPARE(only->text(), QString("Not found only (3)"));
    only->click();
    QVERIFY(only->isChecked());
    const std::vector<bool> hidden{true, false, false, false};
    for (int row = 0; row < 4; ++row) QCOMPARE(list()->view()->isRowHidden(row), hidden[row]);
    // The found one was shown: the first one left in the list is now.
    QCOMPARE(w->model().selected(), ids[1]);
    screenshot(main, "list-not-found-only");

    stage->answer(ids[1], Item::State::done, answerOf(Sureness::likely));
    QCOMPARE(only->text(), QString("Not found only (2)"));
    QVERIFY(list()->view()->isRowHidden(1));
    // Off again: every row shows.
    only->click();
    for (int row = 0; row < 4; ++row) QVERIFY(!list()->view()->isRowHidden(row));
    // With everything found there is nothing to leave out: the toggle goes.
    for (const QUuid& id : ids) stage->answer(id, Item::State::done, answerOf(Sureness::sure));
    QVERIFY(!only->isVisible());
  }

  // The camera's JPEG has a mark of its own, neither the cross of nothing
  // found nor a raw's.
  void theCameraJpegHasItsOwnMark() {
    four();
    QCOMPARE(rows()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QString("b.jpg, Not found"));
    QCOMPARE(rows()->index(3, 0).data(Qt::AccessibleTextRole).toString(), QString("d.jpg, Only the camera's JPEG"));
    QVERIFY(rows()->index(3, 0).data(ItemRows::CameraJpegRole).toBool());
    QVERIFY(!rows()->index(1, 0).data(ItemRows::CameraJpegRole).toBool());
    QCOMPARE(Mark::symbol(std::nullopt, true), QString("camera.circle"));
    QVERIFY(Mark::symbol(std::nullopt, true) != Mark::symbol(std::nullopt));
    QVERIFY(Symbols::has("camera.circle"));
    screenshot(main, "list-camera-jpeg");
  }

  // While a drive is read for the first time, items without a raw found
  // show the spinner, as their answer may still come; found ones keep their
  // mark. Once the read ends the marks show.
  void duringTheFirstReadItemsWithoutARawSpin() {
    Drive card = stagedDrive("Card", true);
    card.scanned.reset();
    stage->drives({card});
    stage->scans({{"Card", Scanner::Progress{120, 3000, 0, "DCIM"}}});
    four();
    QVERIFY(w->model().firstReading());
    const std::vector<bool> spinning{false, true, true, true};
    for (int row = 0; row < 4; ++row)
      QCOMPARE(rows()->index(row, 0).data(ItemRows::LookingRole).toBool(), spinning[row]);
    QCOMPARE(rows()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QString("b.jpg, Looking"));
    screenshot(main, "list-first-read");

    // A drive read before, being read again, is no first read.
    card.scanned = 1.0;
    stage->drives({card});
    QVERIFY(!w->model().firstReading());
    QCOMPARE(rows()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QString("b.jpg, Not found"));
  }
};

TOLVANE_UI_TEST_MAIN(ItemListTest)
#include "ItemList_test.moc"
