/*
 * Checks what a row of the picture list is made of. The first tests fix the mark of each sureness,
 * the palette and the drawing of the symbols, both alone and beside text. The last two drive the
 * row model: take() hands it a whole list and update() one item, and signal spies tell whether
 * rows were redrawn in place or the model was reset. Items are told apart by their id, so the
 * tests change copies of the same items to mean the same drop and make new ones to mean another.
 */
#include "ui/ItemRows.h"

#include <QSignalSpy>

#include "UiTest.h"
#include "ui/Mark.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/Type.h"

using namespace tolvane;

namespace {

// Each call makes a new id, so two items with the same path still count as different ones. The
// state stays at its default, which the row model counts as looking.
Item item(const std::string& path) {
  Item made;
  made.id = QUuid::createUuid();
  made.path = path;
  return made;
}

// Works on a copy that keeps its id, so the result can stand in for the item it was made from.
// With nullopt the item is done but has no match, which is how "Not found" looks.
Item answered(Item made, std::optional<Sureness> sure) {
  made.state = Item::State::done;
  made.answer = Answer();
  if (sure) {
    Match match;
    match.name = "DSCF0001.RAF";
    match.sureness = *sure;
    made.answer.matches.push_back(match);
  }
  return made;
}

}  // namespace

class ItemRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // The column is a plain int, with 0 for no sureness at all, since the test turns 0 into nullopt
  // and casts the others.
  void marksHaveTheirSymbolColourAndLabel_data() {
    QTest::addColumn<int>("sure");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("label");
    QTest::newRow("sure") << 3 << "checkmark.circle.fill" << Look::good() << "Found";
    QTest::newRow("likely") << 2 << "checkmark.circle" << Look::maybe() << "Probably found";
    QTest::newRow("name") << 1 << "questionmark.circle" << Look::maybe() << "Check by eye";
    QTest::newRow("none") << 0 << "xmark.circle" << Look::dim() << "Not found";
  }
  void marksHaveTheirSymbolColourAndLabel() {
    QFETCH(int, sure);
    QFETCH(QString, symbol);
    QFETCH(QColor, colour);
    QFETCH(QString, label);
    const std::optional<Sureness> s = sure ? std::optional(static_cast<Sureness>(sure)) : std::nullopt;
    QCOMPARE(Mark::symbol(s), symbol);
    QCOMPARE(Mark::colour(s), colour);
    QCOMPARE(Mark::label(s), label);
    Mark mark(s);
    QCOMPARE(mark.accessibleName(), label);
    QVERIFY(Symbols::has(symbol));
  }

  // QColor compares its channels exactly, at 16 bits each. The expected colours are therefore
  // built from the same fractions: 0.11 is not quite equal to 28 of 255.
  void thePaletteHasItsColours() {
    QCOMPARE(Look::back(), QColor::fromRgbF(0.11, 0.11, 0.11));
    QCOMPARE(Look::panel(), QColor::fromRgbF(0.16, 0.16, 0.16));
    QCOMPARE(Look::line(), QColor::fromRgbF(0.27, 0.27, 0.27));
    QCOMPARE(Look::dim(), QColor::fromRgbF(0.66, 0.66, 0.66));
    QCOMPARE(Look::safe(), QColor::fromRgbF(0.95, 0.33, 0.24));
    QCOMPARE(Look::good(), QColor::fromRgbF(0.45, 0.82, 0.55));
    QCOMPARE(Look::maybe(), QColor::fromRgbF(0.98, 0.76, 0.35));
  }

  void everySymbolOfTheInterfaceIsCarriedAndDraws() {
    for (const char* name : {"photo.on.rectangle.angled", "checkmark.circle", "checkmark.circle.fill",
                             "questionmark.circle", "questionmark", "xmark.circle", "magnifyingglass", "externaldrive",
                             "externaldrive.badge.xmark", "network", "desktopcomputer", "exclamationmark.triangle",
                             "lock", "doc.on.doc", "hand.raised", "keyboard", "lightbulb"}) {
      const QPixmap drawn = Symbols::pixmap(name, 24, Look::good());
      QVERIFY2(!drawn.isNull(), name);
      // Drawn in the colour asked for, on a clear ground.
      const QImage image = drawn.toImage();
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // Soft edges are partly clear and are passed over; just the solid pixels must have the
          // exact colour.
          if (c.alpha() == 255) {
            ++inked;
            QCOMPARE(c.rgb(), Look::good().rgb());
          }
        }
      // Of the 576 pixels of a 24 by 24 drawing, 11 to 565 must be solid, so neither a blank nor a
      // filled square passes.
      QVERIFY2(inked > 10, name);
      QVERIFY2(inked < 24 * 24 - 10, name);
    }
    QVERIFY(Symbols::pixmap("no.such.symbol", 24, Look::dim()).isNull());
  }

  // A symbol beside text is drawn at every paint for the pixel ratio it is
  // painted at, as on a screen of twice the scale: the drawing of the symbol
  // at that ratio, not one of the normal ratio stretched.
  void aSymbolBesideTextIsDrawnForTheScreensScale() {
    SymbolLabel label("network", Look::good(), 16);
    label.resize(label.sizeHint());
    const int side = Type::px(16);
    QCOMPARE(label.size(), QSize(side, side));
    for (const qreal ratio : {1.0, 2.0}) {
      // At ratio 2 the pixmap has twice the pixels each way but the same size to the label, as on
      // a dense screen.
      QPixmap painted(label.size() * ratio);
      painted.setDevicePixelRatio(ratio);
      painted.fill(Qt::transparent);
      // DrawChildren alone leaves out the window background, which would cover the clear ground
      // and spoil the comparison.
      label.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
      // Equality of QImage takes in the format too, hence the conversion.
      QCOMPARE(painted.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
               Symbols::pixmap("network", side, Look::good(), ratio).toImage());
    }
    QVERIFY(Symbols::icon("no.such.symbol", Look::dim()).isNull());
  }

  void anAnswerRedrawsOnlyItsRow() {
    std::vector<Item> items{item("/p/a.jpg"), item("/p/b.jpg"), item("/p/c.jpg")};
    ItemRows rows;
    rows.take(items);
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.looking(), 3);
    // The spies start after the first take(), so their counts leave out the filling of the model.
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy looking(&rows, &ItemRows::lookingChanged);

    items[1] = answered(items[1], Sureness::likely);
    rows.update(items[1]);
    QCOMPARE(changed.count(), 1);
    // The signal carries the first and last row changed; both being 1 means no neighbour is
    // redrawn.
    QCOMPARE(changed.front().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.front().at(1).toModelIndex().row(), 1);
    QCOMPARE(rows.looking(), 2);
    QCOMPARE(looking.count(), 1);

    // The whole list told again, with nothing new: nothing redraws.
    rows.take(items);
    QCOMPARE(changed.count(), 1);
    // Everything back to looking, as using a drive again does: each row once.
    items[1].state = Item::State::looking;
    items[1].answer = Answer();
    items[2] = answered(items[2], std::nullopt);
    rows.take(items);
    // The count runs on from 1: rows 1 and 2 changed, row 0 did not, which makes 3.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(rows.looking(), 2);
    // A role without a value would also read as 0, so the next check makes sure the row is
    // answered.
    QCOMPARE(rows.index(2).data(ItemRows::SurenessRole).toInt(), 0);
    QVERIFY(!rows.index(2).data(ItemRows::LookingRole).toBool());

    // An answer for an item of an earlier drop is ignored.
    rows.update(answered(item("/p/old.jpg"), Sureness::sure));
    QCOMPARE(changed.count(), 3);
  }

  void aNewDropRebuildsTheRows() {
    ItemRows rows;
    rows.take({item("/p/a.jpg"), item("/p/b.jpg")});
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    // Kept in a variable because its new id is needed for the checks below.
    const std::vector<Item> next{item("/q/c.jpg")};
    rows.take(next);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.idAt(0), next[0].id);
    QCOMPARE(rows.rowOf(next[0].id), 0);
    QCOMPARE(rows.index(0).data().toString(), QString("c.jpg"));
    rows.take({});
    QCOMPARE(rows.rowCount(), 0);
    // With no rows left, asking for row 0 gives the null id instead of reading past the end.
    QCOMPARE(rows.idAt(0), QUuid());
  }
};

TOLVANE_UI_TEST_MAIN(ItemRowsTest)
#include "ItemRows_test.moc"
