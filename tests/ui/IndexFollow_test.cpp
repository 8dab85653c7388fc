// The window beside `tolvane-cli scan`, as a photographer runs them: the CLI
// reads new raws of the home folder into the window's index, and the window
// follows without Ctrl+R: the drive bar counts them and the open answer
// finds its raw.
#include <QLabel>
#include <QTest>

#include "UiTest.h"
#include "model/Model.h"
#include "support/PhotoDrive.h"
#include "support/Run.h"
#include "ui/DriveBar.h"
#include "ui/ElidedLabel.h"
#include "ui/MainView.h"
#include "ui/ResultView.h"

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The id of This Mac as tolvane-cli sees it, from `drives`, so that the
// window's scripted desktop names it by the same id.
std::string startupId(const std::string& index, const std::string& home) {
  const Ran drives = run({TOLVANE_CLI, "drives", "--index", index}, {"HOME=" + home});
  for (const std::string& line : lines(drives.out)) {
    if (line.find("\"name\":\"This Mac\"") == std::string::npos) continue;
    const std::size_t at = line.find("\"id\":\"") + 6;
    return line.substr(at, line.find('"', at) - at);
  }
  return "startup";
}

Volume startupDisk(const std::string& id) {
  Volume root;
  root.path = "/";
  root.rootFileSystem = true;
  if (id != "startup") root.uuid = id;
  return root;
}

}  // namespace

class IndexFollowTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowFollowsAScanByTheCommandLine() {
    TempDir home;
    const std::string taken = "2024:05:06 07:08:09";
    writeFile(home / "Pictures/older/DSCF0001.RAF", raw("2023:01:02 03:04:05"));
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    TempDir place;
    const std::string id = startupId(place / "index.db", home.path());
    Window w({startupDisk(id)});
    // The window's own index is the one the command line was pointed at.
    w.app.reset();
    w.app = std::make_unique<App>(w.platform, place / "index.db");
    MainWindow* main = w.show();
    QVERIFY(main);
    DriveBar* bar = main->view()->driveBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->status()->fullText(), QString("1 raw known. 1 drive connected."), 20000);

    writeFile(w.dir / "export/Holiday.jpg", exported(taken, "DSCF7522.RAF"));
    QVERIFY(w.drop({w.dir / "export/Holiday.jpg"}));
    ResultView* result = main->view()->resultView();
    QVERIFY(result->headline()->text() != "Found it");
    const int discoveries = w.platform.discoveries();

    writeFile(home / "Pictures/2024/DSCF7522.RAF", raw(taken));
    writeFile(home / "Pictures/2024/DSCF7523.RAF", raw("2024:05:06 07:08:15"));
    // Only This Mac: other drives mounted on this machine are not the window's.
    const Ran scan =
        run({TOLVANE_CLI, "scan", "--force", "--drive", id, "--index", place / "index.db"}, {"HOME=" + home.path()});
    QCOMPARE(scan.status, 0);

    QTRY_COMPARE_WITH_TIMEOUT(bar->status()->fullText(), QString("3 raws known. 1 drive connected."), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(result->headline()->text(), QString("Found it"), 10000);
    QCOMPARE(w.platform.discoveries(), discoveries);  // no look through the drives again
    screenshot(main, "followed-a-scan-by-the-command-line");
  }
};

TOLVANE_UI_TEST_MAIN(IndexFollowTest)
#include "IndexFollow_test.moc"
