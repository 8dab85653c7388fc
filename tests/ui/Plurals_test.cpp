// Every counted text in the grammatical number of its count, for 0, 1 and 2,
// in English (in Qt's C locale, as a session without LANG runs, and in
// en_US) and in German, with the catalogue and the relative dates the
// window uses.
#include <QTranslator>

#include "ModelStage.h"
#include "UiTest.h"
#include "model/Model.h"
#include "ui/DriveBar.h"
#include "ui/DriveList.h"
#include "ui/Wording.h"
#include "ui/Words.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The texts with a count of `n`, in the language installed now.
QStringList countedTexts(Model& model, int n) {
  // A fixed instant goes in as the present for the texts that take one, so their relative times
  // follow from `n` and not from when the test runs.
  const double now = 1'700'000'000;
  std::vector<Drive> drives;
  for (int i = 0; i < n; ++i) {
    Drive d = stagedDrive("Card " + std::to_string(i), true);
    // One raw per drive makes the sum of the raws equal the number of drives. With `n` at 2 the
    // status reads "2 raws known. 2 drives connected."; the 1,234 raws that stagedDrive sets would
    // break that.
    d.raws = 1;
    drives.push_back(d);
  }
  ModelStage(model).drives(drives);

  Drive read = stagedDrive("Card", true);
  read.raws = n;
  read.unread = n;
  // Whole minutes here, while the call to Wording::ago below goes back `n` seconds. So `n` at 2
  // gives "looked 2 minutes ago" in one text and "2 seconds ago" in the other, and 0 gives "now"
  // in both.
  read.scanned = now - 60.0 * n;

  CopyReport report;
  report.copied = report.already = report.sidecars = n;
  return {DriveBar::statusOf(model), DriveList::noteOf(model, read, now), Wording::ago(now - n, now),
          Words::report(report), Wording::size(n)};
}

// The window's catalogue for `locale` in place of whatever was installed.
void speak(const QLocale& locale) {
  // Deleting a QTranslator also takes it out of the application, so catalogues don't pile up from
  // one row to the next.
  qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
  QLocale::setDefault(locale);
  Translations::install(locale);
}

// The index is the count, and the five texts stand in the order in which countedTexts returns
// them. For 0 the report leaves out what was already there and the sidecars, and the note leaves
// out the folders.
const QStringList english[3] = {
    {"0 raws known. 0 drives connected.", "0 raws, looked now", "now", "0 copied and checked.", "0 bytes"},
    {"1 raw known. 1 drive connected.", "1 raw, looked 1 minute ago. 1 folder wouldn't open", "1 second ago",
     "1 copied and checked. 1 already there. With 1 sidecar (edits and ratings).", "1 byte"},
    {"2 raws known. 2 drives connected.", "2 raws, looked 2 minutes ago. 2 folders wouldn't open", "2 seconds ago",
     "2 copied and checked. 2 already there. With 2 sidecars (edits and ratings).", "2 bytes"},
};

const QStringList german[3] = {
    {"0 Raw-Dateien bekannt. 0 Laufwerke angeschlossen.", "0 Raw-Dateien, durchgesehen jetzt", "jetzt",
     "0 kopiert und geprüft.", "0 Byte"},
    {"1 Raw-Datei bekannt. 1 Laufwerk angeschlossen.",
     "1 Raw-Datei, durchgesehen vor 1 Minute. 1 Ordner ließ sich nicht öffnen", "vor 1 Sekunde",
     "1 kopiert und geprüft. 1 war schon da. Mit 1 Begleitdatei (Bearbeitungen und Bewertungen).", "1 Byte"},
    {"2 Raw-Dateien bekannt. 2 Laufwerke angeschlossen.",
     "2 Raw-Dateien, durchgesehen vor 2 Minuten. 2 Ordner ließen sich nicht öffnen", "vor 2 Sekunden",
     "2 kopiert und geprüft. 2 waren schon da. Mit 2 Begleitdateien (Bearbeitungen und Bewertungen).", "2 Byte"},
};

}  // namespace

class PluralsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Window> w;

 private slots:
  void init() {
    w = std::make_unique<Window>();
    // Drives are staged on an idle model, so that work begun at start-up can't replace them before
    // the texts are read.
    QVERIFY(w->waitIdle());
  }
  void cleanup() { w.reset(); }

  void countedTextsTakeTheNumberOfTheirCount_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("expected");
    const std::pair<const char*, QLocale> languages[] = {{"C", QLocale::c()},
                                                         {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
                                                         {"de_DE", QLocale(QLocale::German, QLocale::Germany)}};
    // Makes nine rows, "C 0" to "de_DE 2". The C locale's language isn't German, so its rows
    // expect the English texts.
    for (const auto& [name, locale] : languages)
      for (int n = 0; n < 3; ++n)
        QTest::addRow("%s %d", name, n) << locale << n
                                        << (locale.language() == QLocale::German ? german[n] : english[n]);
  }
  void countedTextsTakeTheNumberOfTheirCount() {
    QFETCH(QLocale, locale);
    QFETCH(int, n);
    QFETCH(QStringList, expected);
    // The language has to be in place first, because the texts are put together when countedTexts
    // runs.
    speak(locale);
    QCOMPARE(countedTexts(w->model(), n), expected);
  }
};

TOLVANE_UI_TEST_MAIN(PluralsTest)
#include "Plurals_test.moc"
