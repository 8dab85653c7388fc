// The window in German, as a photographer whose desktop speaks German sees
// it: a card of raws whose previews show their pictures, two exports of them
// found and one that is not, the help's shortcuts and an alert. Each main
// state leaves a screenshot ("-de").
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "ModelStage.h"
#include "UiTest.h"
#include "model/Model.h"
#include "samples/PhotoBytes.h"
#include "support/pictures/Lookalikes.h"
#include "support/pictures/Pictures.h"
#include "ui/DriveBar.h"
#include "ui/ElidedLabel.h"
#include "ui/FolderPanel.h"
#include "ui/Frame.h"
#include "ui/HelpView.h"
#include "ui/ItemList.h"
#include "ui/MainView.h"
#include "ui/ResultView.h"
#include "ui/Thumb.h"
#include "ui/Translations.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

namespace pb = PhotoBytes;

// A JPEG of scene `seed`, `width` pixels wide, with this camera, moment and
// software in its Exif.
std::string withExif(unsigned seed, int width, const std::string& captured, const std::string& software) {
  const std::string jpeg = encoded(sceneOriginal(seed).scaledToWidth(width, Qt::SmoothTransformation), "JPG", 80);
  return jpeg.substr(0, 2) + pb::exifSegment({"FUJIFILM", "X-T5", software, "", captured, "40"}) + jpeg.substr(2);
}

}  // namespace

class GermanTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Window> w;
  MainWindow* main = nullptr;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(Translations::install(QLocale()), QString("de"));
  }

  void init() {
    w = std::make_unique<Window>();
    main = w->show();
    QVERIFY(main);
  }
  void cleanup() { w.reset(); }

  void theDropPromptAndTheMenusAreGerman() {
    QStringList labels;
    for (QLabel* label : main->findChildren<QLabel*>()) labels << label->text();
    QVERIFY2(labels.contains("Legen Sie ein JPEG ab"), qPrintable(labels.join(" | ")));
    QVERIFY(labels.contains("Finden Sie das Original auf jedem Ihrer Laufwerke."));
    QCOMPARE(main->menuBar()->actions().front()->text(), QString("&Datei"));
    QAction* open = main->action("Öffnen…");
    QVERIFY(open);
    // Qt's own German names the keys.
    QCOMPARE(open->shortcut().toString(QKeySequence::NativeText), QString("Strg+O"));
    QVERIFY(main->action("Raw-Dateien in einen Ordner kopieren…"));
    QCOMPARE(main->view()->driveBar()->status()->fullText(),
             QString("0 Raw-Dateien bekannt. 0 Laufwerke angeschlossen."));
    screenshot(main, "drop-prompt-de");
  }

  void foundAndNotFoundReadAsAGermanPhotographerWouldSayThem() {
    const std::string card = w->dir / "SD-Karte";
    w->platform.setVolumes({localVolume(card, "SD-Karte")});
    const std::string taken[] = {"2023:08:15 18:30:00", "2023:08:15 18:41:07", "2023:08:15 19:02:33"};
    for (unsigned k = 0; k < 3; ++k)
      writeFile(card + "/DCIM/100_FUJI/DSCF200" + std::to_string(k) + ".RAF",
                pb::raf(withExif(k, 640, taken[k], "Digital Camera X-T5 Ver2.00")));
    const std::string lightroom = "Adobe Photoshop Lightroom Classic 12.0 (Macintosh)";
    std::vector<std::string> exports;
    for (unsigned k = 0; k < 2; ++k) {
      exports.push_back(w->dir / ("Export/DSCF200" + std::to_string(k) + "-Bearbeitet.jpg"));
      writeFile(exports.back(), withExif(k, 900, taken[k], lightroom));
    }
    exports.push_back(w->dir / "Export/Sonnenuntergang.jpg");
    writeFile(exports.back(), withExif(5, 900, "2023:08:16 20:15:00", lightroom));
    w->model().refresh(true);
    QVERIFY(w->waitIdle());
    QVERIFY(w->drop(exports));

    ResultView* result = main->view()->resultView();
    QVERIFY(result);
    QTRY_COMPARE(result->headline()->text(), QString("Gefunden"));
    QCOMPARE(seen(result->detail()->text()),
             QString("Gleiche Bildnummer, gleiche Aufnahmezeit. Aufgenommen am 15. August 2023, 18:30:00"));
    QCOMPARE(result->showButton()->text(), QString("In Dateien zeigen"));
    ItemList* list = main->view()->itemList();
    QCOMPARE(list->header()->text(), QString("2 von 3 gefunden"));
    QCOMPARE(list->copyButton()->text(), QString("2 in einen Ordner kopieren…"));
    QVERIFY(main->view()->driveBar()->status()->fullText().startsWith(
        "3 Raw-Dateien bekannt. 1 Laufwerk angeschlossen. Um "));
    QTRY_VERIFY_WITH_TIMEOUT(result->raw()->thumb()->done() && result->jpeg()->thumb()->done(), 10000);
    screenshot(main, "found-de");

    const QUuid sunset = w->model().items().back().id;
    w->model().setSelected(sunset);
    QTRY_VERIFY(main->view()->resultView() && main->view()->resultView()->item() == sunset);
    result = main->view()->resultView();
    QCOMPARE(result->headline()->text(), QString("Keine Raw-Datei gefunden"));
    QCOMPARE(seen(result->detail()->text()), QString("Aufgenommen am 16. August 2023, 20:15:00 mit X-T5"));
    QTRY_VERIFY(result->panel());
    const QString panel = result->panel()->findChildren<QLabel*>().front()->text();
    QCOMPARE(panel, QString("Auf 1 angeschlossenen Laufwerk gesucht."));
    QTRY_VERIFY_WITH_TIMEOUT(result->jpeg()->thumb()->done(), 10000);
    screenshot(main, "not-found-de");
  }

  void theHelpNamesTheKeysTheGermanKeyboardHas() {
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.windowTitle(), QString("Tolvane-Hilfe"));
    help.view()->setPick("Shortcuts");
    QStringList lines;
    for (QLabel* label : help.view()->detail()->findChildren<QLabel*>()) lines << label->accessibleName();
    QCOMPARE(lines.front(), QString("Tastenkürzel"));
    QCOMPARE(lines.at(1), QString("Strg+O   Ein JPEG, mehrere oder einen Ordner öffnen"));
    QCOMPARE(lines.at(2), QString("Strg+Umschalt+O   JPEGs zur Liste hinzufügen (oder beim Ablegen Strg oder Umschalt "
                                  "gedrückt halten)"));
    QCOMPARE(lines.at(3).section("   ", 1), QString("Die Raw-Datei in Dateien zeigen"));
    QCOMPARE(lines.at(5), QString("Strg+V   Die Raw-Dateien einer Liste von Namen finden oder die Dateien öffnen, "
                                  "die in der Zwischenablage liegen"));
    QCOMPARE(lines.at(7), QString("F1   Diese Hilfe"));
    screenshot(&help, "help-de");
  }

  void theAlertAndTheFolderChooserSpeakGerman() {
    w->model().setMessage(Message::of(Message::Kind::noPictures));
    QTRY_VERIFY(main->view()->alert() && main->view()->alert()->isVisible());
    QCOMPARE(main->view()->alert()->text(), QString("Darin sind keine Bilder. Legen Sie ein JPEG ab."));
    screenshot(main->view()->alert(), "alert-de");
    main->view()->alert()->close();

    FolderPanel chooser(2, main);
    QCOMPARE(chooser.windowTitle(), QString("Wählen Sie einen Ordner für 2 Raw-Dateien. Nichts wird überschrieben."));
    QCOMPARE(chooser.labelText(QFileDialog::Accept), QString("Hierher kopieren"));
    QCOMPARE(FolderPanel(1, main).windowTitle(),
             QString("Wählen Sie einen Ordner für die Raw-Datei. Nichts wird überschrieben."));
  }
};

TOLVANE_UI_TEST_MAIN(GermanTest)
#include "German_test.moc"
