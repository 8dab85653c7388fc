/*
 * Tries the opening film at three levels: the film with its jingle alone, the overlay that shows
 * it, and the main window that the overlay covers. The overlay tests count calls of the callback
 * they hand in, which has to come once, whether the film ended, was clicked away or never began.
 * The tests share a home folder and the support folder in it, where they lay jingle files that are
 * removed after each test. Playing depends on the machine's media backend, so tests that need more
 * than it gives are skipped rather than failed.
 */
#include "ui/Film.h"

#include <QAccessible>
#include <QAction>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>

#include "UiTest.h"
#include "platform/linux/MediaPlayback.h"
#include "store/IndexFile.h"
#include "ui/FilmView.h"
#include "ui/MainWindow.h"
#include "ui/Splash.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Creates or empties the file; its folder must exist. The content can't be played, which is enough
// where only the choice of file matters.
void touch(const std::string& path) { std::ofstream(path) << "not really sound"; }

}  // namespace

class FilmTest : public QObject {
  Q_OBJECT

  TempDir home;
  std::string support;

 private slots:
  // A skip here skips the whole class. HOME has to be set before the support folder is asked for,
  // or the tests would write jingles into the real one.
  void initTestCase() {
    if (!MediaPlayback::works()) QSKIP("the media backend cannot play films here (GStreamer's base plugins missing)");
    // The support folder, where a user's own jingle lies, under a home of
    // the test's own.
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    support = IndexFile::folder();
    std::filesystem::create_directories(support);
  }

  // Runs after each test, failed ones too. Removing a file that isn't there is no error, so it
  // doesn't matter which ones a test made.
  void cleanup() {
    for (const char* name : {"jingle.wav", "jingle.m4a", "jingle.mp3"}) std::filesystem::remove(support + "/" + name);
  }

  void withoutTheFilmTheOverlayGoesAtOnce() {
    int done = 0;
    Splash splash(
        true, false, [&] { ++done; }, nullptr, ":/no/such/film.mp4");
    splash.resize(400, 300);
    splash.show();
    // Checked straight after show() with no waiting: the callback has to come from within it.
    QCOMPARE(done, 1);
    QVERIFY(splash.film()->player().source().isEmpty());
    QVERIFY(splash.film()->player().playbackState() != QMediaPlayer::PlayingState);
  }

  // A jingle is laid out and sound is on, so it is the second argument, the wish for stillness,
  // that keeps both players from starting.
  void whereTheDesktopKeepsStillNothingPlays() {
    touch(support + "/jingle.wav");
    int done = 0;
    Splash splash(true, true, [&] { ++done; });
    splash.show();
    QCOMPARE(done, 1);
    QVERIFY(splash.film()->player().playbackState() != QMediaPlayer::PlayingState);
    QVERIFY(!splash.film()->jingle());
  }

  void aClickEndsItAtOnceAndStopsBothPlayers() {
    int done = 0;
    Splash splash(true, false, [&] { ++done; });
    splash.resize(400, 300);
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton);
    QCOMPARE(done, 1);
    QVERIFY(splash.film()->player().playbackState() != QMediaPlayer::PlayingState);
    // There may be no jingle player at all, which is as good as a stopped one.
    if (QMediaPlayer* jingle = splash.film()->jingle()) QVERIFY(jingle->playbackState() != QMediaPlayer::PlayingState);
    // It goes once only, whatever comes after.
    QTest::mouseClick(&splash, Qt::LeftButton);
    QCOMPARE(done, 1);
  }

  void theFilmPlaysThenFadesOut() {
    int done = 0;
    Splash splash(false, false, [&] { ++done; });
    // Watches from before show(), so that the start of playing can't be missed.
    QSignalSpy played(&splash.film()->player(), &QMediaPlayer::playbackStateChanged);
    splash.resize(480, 300);
    splash.show();
    QTRY_VERIFY_WITH_TIMEOUT(done == 1, 15000);
    // The callback also comes when the film wasn't ready in time. No change of state then means it
    // never played, and there is no fade to check.
    if (played.isEmpty()) QSKIP("no media backend here had the film ready within its waits");
    QVERIFY(splash.clear() > 0.9);
    QVERIFY(!splash.film()->jingle());
  }

  // The film is started by its player's word that it is ready: one stopped
  // before that word (the overlay gone while the film still loads) never
  // starts, and its end is never told.
  void aFilmStoppedBeforeItIsReadyNeverStarts() {
    // As in the overlay, the film goes before its view.
    auto film = std::make_unique<Film>();
    FilmView view(film->player());  // Qt's backend wants a picture to go to
    int told = 0;
    film->start(false, [&](bool) { ++told; });
    if (told > 0) QSKIP("the film was ready at once here");
    film->stop();
    // The spy is set up after stop(), so it records only what happens later, such as a late start.
    QSignalSpy played(&film->player(), &QMediaPlayer::playbackStateChanged);
    QTest::qWait(2000);  // past the time the film is given to be ready
    QCOMPARE(told, 0);
    QVERIFY(played.isEmpty());
    QVERIFY(film->player().playbackState() != QMediaPlayer::PlayingState);
    // Locals are destroyed in reverse order, which would take the view first, so the film is let
    // go by hand.
    film.reset();
  }

  // The files are added from the least preferred to the most, so each new one has to win over
  // those already there. With none, the built-in jingle is used.
  void theUsersJingleComesFirstWavBeforeM4aBeforeMp3() {
    QCOMPARE(Film::jingleFile(support), QUrl("qrc:/jingle.wav"));
    touch(support + "/jingle.mp3");
    QVERIFY(Film::jingleFile(support).toLocalFile().endsWith("/jingle.mp3"));
    touch(support + "/jingle.m4a");
    QVERIFY(Film::jingleFile(support).toLocalFile().endsWith("/jingle.m4a"));
    touch(support + "/jingle.wav");
    QVERIFY(Film::jingleFile(support).toLocalFile().endsWith("/jingle.wav"));
  }

  void theJingleIsLookedForOnlyWithSound() {
    touch(support + "/jingle.m4a");
    Film silent;
    silent.start(false, [](bool) {});
    QVERIFY(!silent.jingle());
    Film loud;
    loud.start(true, [](bool) {});
    QVERIFY(loud.jingle());
    QVERIFY(loud.jingle()->source().toLocalFile().endsWith("/jingle.m4a"));
  }

  void playingTheOpeningCoversTheWindowUntilItGoes() {
    Window w;
    MainWindow* main = w.show();
    QVERIFY(main);
    QVERIFY(!main->splash());
    main->action("Play the Opening")->trigger();
    QVERIFY(w.app->playing());
    QVERIFY(main->splash());
    QCOMPARE(main->splash()->geometry(), main->rect());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(main->splash());
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::Button);
    QCOMPARE(spoken->text(QAccessible::Name), QString("Tolvane"));
    // Assistive technology meets a single button, with no film view inside it.
    QCOMPARE(spoken->childCount(), 0);
    // Where the film plays, a picture from its middle.
    const bool far =
        QTest::qWaitFor([&] { return !main->splash() || main->splash()->film()->player().position() > 1500; }, 5000);
    // The film may not play here or may be over already, so the picture is taken only if the
    // overlay is still up.
    if (far && main->splash()) screenshot(main, "opening");
    if (main->splash()) QTest::mouseClick(main->splash(), Qt::LeftButton);
    QTRY_VERIFY(!main->splash());
    QVERIFY(!w.app->playing());
  }
};

TOLVANE_UI_TEST_MAIN(FilmTest)
#include "Film_test.moc"
