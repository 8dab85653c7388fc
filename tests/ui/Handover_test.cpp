// The hand-over of a second start's files, as another local user and a
// second desktop session of the same user meet it: the socket of another
// user is never spoken to, a connection of another user is never listened
// to, and only a window of the same session (runtime folder and display)
// takes the files; a window of another session opens the same index beside
// it. The users are root (the tests) and nobody.
#include "ui/Handover.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QSignalSpy>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "UiTest.h"
#include "support/Commits.h"
#include "support/IndexSql.h"
#include "support/NobodySocket.h"
#include "support/PhotoDrive.h"
#include "support/Run.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

constexpr uid_t nobody = 65534;

// A folder of the user's own (or of `owner`) with `mode`.
std::string folder(const std::string& path, mode_t mode, uid_t owner = getuid()) {
  std::filesystem::create_directories(path);
  chmod(path.c_str(), mode);
  if (chown(path.c_str(), owner, owner) != 0) qWarning("can't give %s away", path.c_str());
  return path;
}

bool waitForFile(const std::string& path, int ms = 20000) {
  return QTest::qWaitFor([&] { return std::filesystem::exists(std::filesystem::symlink_status(path)); }, ms);
}

// A folder that nobody may enter and write, in a folder nobody may pass.
std::string openFolder(const TempDir& dir) {
  chmod(dir.path().c_str(), 0711);
  const std::string open = dir / "open";
  std::filesystem::create_directory(open);
  chmod(open.c_str(), 0777);
  return open;
}

// What a start hands over: the paths as the window reads them.
std::string message(const std::vector<std::string>& paths) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  QList<QByteArray> list;
  for (const std::string& path : paths) list.append(QByteArray::fromStdString(path));
  out << list;
  return bytes.toStdString();
}

// The photographer's desktop: a home with a few raws, settings without the
// opening, a temporary folder anyone may write, and where runtime folders go.
struct Desktop {
  Desktop() {
    for (int k = 0; k < 5; ++k)
      writeFile(dir / ("home/Pictures/DSCF75" + std::to_string(10 + k) + ".RAF"),
                raw("2024:05:06 07:08:1" + std::to_string(k)));
    writeFile(dir / "config/Tolvane/Tolvane.conf", "[General]\nsplash=false\njingle=false\n");
    std::filesystem::create_directory(dir / "tmp");
    chmod((dir / "tmp").c_str(), 01777);
    chmod(dir.path().c_str(), 0755);
  }

  // A start of `tolvane` in a session of `runtime` (empty: none) and `display`.
  std::unique_ptr<Running> start(const std::string& runtime, const std::string& display,
                                 const std::vector<std::string>& files = {}) {
    std::vector<std::string> argv{TOLVANE_APP};
    argv.insert(argv.end(), files.begin(), files.end());
    return std::make_unique<Running>(
        argv, std::vector<std::string>{"HOME=" + dir / "home", "XDG_CONFIG_HOME=" + dir / "config",
                                       "TMPDIR=" + dir / "tmp", "XDG_RUNTIME_DIR=" + runtime, "DISPLAY=" + display,
                                       "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=offscreen"});
  }

  std::string own() const { return dir / ("tmp/tolvane-" + std::to_string(getuid())); }

  TempDir dir;
};

// Ends a window that should still be running; its output.
Ran stop(Running& window) {
  window.signal(SIGTERM);
  return window.wait();
}

}  // namespace

class HandoverTest : public QObject {
  Q_OBJECT

 private slots:
  void aListenerOfAnotherUserIsSentNothing_data() {
    QTest::addColumn<bool>("fileOfOurs");
    QTest::newRow("its socket file") << false;
    QTest::newRow("its process behind a socket file of ours") << true;
  }
  void aListenerOfAnotherUserIsSentNothing() {
    QFETCH(bool, fileOfOurs);
    if (geteuid() != 0) QSKIP("another user's listener needs root");
    TempDir dir;
    const std::string path = openFolder(dir) + "/tolvane-:27";
    NobodyListener nobodys(path);
    QVERIFY(nobodys.ok());
    if (fileOfOurs) QCOMPARE(lchown(path.c_str(), getuid(), getgid()), 0);

    std::string why;
    QCOMPARE(Handover::send(QString::fromStdString(path), {dir / "secret-client-photo.jpg"}, false, why),
             Handover::Sent::refused);
    QVERIFY2(why.find(fileOfOurs ? "runs as another user" : "belongs to user 65534") != std::string::npos, why.c_str());
    QTest::qWait(300);
    QCOMPARE(nobodys.received(), std::string());
  }

  void aConnectionOfAnotherUserIsClosedUnread() {
    if (geteuid() != 0) QSKIP("another user's connection needs root");
    TempDir dir;
    const QString path = QString::fromStdString(openFolder(dir) + "/tolvane-:27");
    Handover handover;
    QVERIFY(handover.listen(path));
    // The socket is made for its user only; here anyone may connect, so
    // that what stops another user is the check of who connected.
    QCOMPARE(chmod(path.toStdString().c_str(), 0777), 0);
    QSignalSpy received(&handover, &Handover::received);
    auto nobodys = std::async(std::launch::async,
                              [&] { return sendAsNobody(path.toStdString(), message({dir / "planted.jpg"})); });
    QVERIFY(
        QTest::qWaitFor([&] { return nobodys.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000));
    const std::optional<std::string> back = nobodys.get();
    QVERIFY(back);  // it could connect, and was answered nothing
    QCOMPARE(*back, std::string());
    QCOMPARE(received.count(), 0);

    // The same user is listened to.
    std::string why;
    auto mine = std::async(std::launch::async, [&] { return Handover::send(path, {dir / "a.jpg"}, false, why); });
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(mine.get(), Handover::Sent::taken);
  }

  // As the issue found it: nobody made the folder of the user's sockets
  // first and listens in it. The photographer's start opens its own window,
  // says why it takes no files from later starts, and sends nothing.
  void aFolderMadeFirstByAnotherUserGetsNothingAndTheWindowOpensOnItsOwn() {
    if (geteuid() != 0) QSKIP("another user's folder needs root");
    Desktop desktop;
    folder(desktop.own(), 0700, nobody);
    NobodyListener nobodys(desktop.own() + "/tolvane-:27");
    QVERIFY(nobodys.ok());

    const std::string secret = desktop.dir / "exports/secret-client-photo.jpg";
    writeFile(secret, exported("2024:05:06 07:08:10"));
    auto window = desktop.start("", ":27", {secret});
    QTest::qWait(4000);  // a start that handed its files over would have ended by now
    const Ran ran = stop(*window);
    QCOMPARE(ran.signal, SIGTERM);
    const std::string said = "tolvane: The folder " + desktop.own() +
                             " belongs to user 65534; this window takes no files from later starts\n";
    QVERIFY2(ran.err.find(said) != std::string::npos, ran.err.c_str());
    QCOMPARE(nobodys.received(), std::string());
  }

  // A runtime folder that is not the user's own is passed over for a folder
  // of the user's own, made 0700; later starts of the session find the
  // window there.
  void aRuntimeFolderOfAnotherUserIsPassedOverForOneOfTheUsersOwn() {
    if (geteuid() != 0) QSKIP("another user's folder needs root");
    Desktop desktop;
    const std::string theirs = folder(desktop.dir / "theirs", 0700, nobody);
    NobodyListener nobodys(theirs + "/tolvane-:27");
    QVERIFY(nobodys.ok());

    auto window = desktop.start(theirs, ":27");
    QVERIFY(waitForFile(desktop.own() + "/tolvane-:27"));
    struct stat st {};
    QCOMPARE(lstat(desktop.own().c_str(), &st), 0);
    QCOMPARE(st.st_uid, getuid());
    QCOMPARE(st.st_mode & 07777, mode_t(0700));

    const std::string picture = desktop.dir / "exports/a.jpg";
    writeFile(picture, exported("2024:05:06 07:08:10"));
    const Ran second = desktop.start(theirs, ":27", {picture})->wait();
    QCOMPARE(second.status, 0);
    QCOMPARE(nobodys.received(), std::string());
    QCOMPARE(stop(*window).signal, SIGTERM);
  }

  // One window per session: a start in the same session (":27.0" is screen
  // 0 of ":27") hands over and ends; one on another display opens a window
  // of its own on the same index, and both read the home into it without
  // harm.
  void aWindowOfAnotherSessionOpensTheSameIndexBeside() {
    Desktop desktop;
    const std::string run = folder(desktop.dir / "run", 0700);
    auto first = desktop.start(run, ":27");
    QVERIFY(waitForFile(run + "/tolvane-:27"));

    const std::string picture = desktop.dir / "exports/a.jpg";
    writeFile(picture, exported("2024:05:06 07:08:10"));
    const Ran same = desktop.start(run, ":27.0", {picture})->wait();
    QCOMPARE(same.status, 0);

    auto other = desktop.start(run, ":28", {picture});
    QVERIFY(waitForFile(run + "/tolvane-:28"));
    const double otherUp = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Each reads the home as the first start of its run; the later read ends
    // after the second window was up.
    const std::string index = desktop.dir / "home/.local/share/Tolvane/index.db";
    QVERIFY(QTest::qWaitFor(
        [&] {
          const std::string scanned = query(index, IndexSql::startupScanned);
          return !scanned.empty() && std::stod(scanned) >= otherUp;
        },
        30000));
    const Ran firstRan = stop(*first), otherRan = stop(*other);
    QCOMPARE(firstRan.signal, SIGTERM);
    QCOMPARE(otherRan.signal, SIGTERM);

    QCOMPARE(query(index, IndexSql::integrityCheck), std::string("ok"));
    for (int k = 0; k < 5; ++k)
      QCOMPARE(query(index, IndexSql::fileCountNamed("DSCF75" + std::to_string(10 + k) + ".RAF")), std::string("1"));
  }
};

TOLVANE_UI_TEST_MAIN(HandoverTest)
#include "Handover_test.moc"
