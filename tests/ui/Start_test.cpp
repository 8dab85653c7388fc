// `tolvane` started from a terminal: --help and --version answer without a
// display, and where no window can open it says so in one line and exits 1
// instead of Qt's abort.
#include <QObject>
#include <QTest>

#include "UiTest.h"
#include "support/Run.h"

using namespace tolvane;
using namespace tolvane::test;

// Puts the vector into Qt's meta-type system, through which QTest's columns store a row's args and
// env and QFETCH reads them back.
Q_DECLARE_METATYPE(std::vector<std::string>)

class StartTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest finds this by its _data suffix and runs the test once per row; a row's values must
  // follow the order and types of the columns.
  void answersOnTheTerminal_data() {
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<std::vector<std::string>>("env");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // how stdout begins
    QTest::addColumn<QString>("err");  // all of stderr
    // An empty value counts as unset: the "no display" row passes these and expects to read that
    // neither variable is set.
    const std::vector<std::string> none{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
    QTest::newRow("--help") << std::vector<std::string>{"--help"} << none << 0
                            << "usage: tolvane [--add] [--] [FILE|FOLDER]...\n"
                            << "";
    QTest::newRow("-h among files") << std::vector<std::string>{"a.jpg", "-h"} << none << 0 << "usage: tolvane"
                                    << "";
    QTest::newRow("--version") << std::vector<std::string>{"--version"} << none << 0 << "tolvane " TOLVANE_VERSION "\n"
                               << "";
    QTest::newRow("no display") << std::vector<std::string>{"a.jpg"} << none << 1 << ""
                                << "tolvane: there is no display to open the window on (neither DISPLAY nor "
                                   "WAYLAND_DISPLAY is set)\n";
    QTest::newRow("a display that isn't there")
        << std::vector<std::string>{}
        << std::vector<std::string>{"DISPLAY=:127", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="} << 1 << ""
        << "tolvane: the display :127 can't be reached, so there is no window to open\n";
    // The text after the second colon is Qt's own wording, compared in full, so a Qt that words it
    // otherwise fails this row.
    QTest::newRow("a platform that won't load")
        << std::vector<std::string>{} << std::vector<std::string>{"QT_QPA_PLATFORM=nowhere"} << 1 << ""
        << "tolvane: the window can't open: Could not find the Qt platform plugin \"nowhere\" in \"\"\n";
    // Status 2 sets a mistake in the arguments apart from the 1 of a window that can't open;
    // offscreen rules out a missing display as the cause.
    QTest::newRow("an unknown option") << std::vector<std::string>{"--bogus"}
                                       << std::vector<std::string>{"QT_QPA_PLATFORM=offscreen"} << 2 << ""
                                       << "tolvane: unknown option --bogus (tolvane --help lists them)\n";
  }
  void answersOnTheTerminal() {
    QFETCH(std::vector<std::string>, args);
    QFETCH(std::vector<std::string>, env);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TempDir home;
    std::vector<std::string> argv{TOLVANE_APP};
    argv.insert(argv.end(), args.begin(), args.end());
    // Home, runtime and temporary files are pointed at a folder of this row's own, which lasts
    // until the checks are done.
    env.push_back("HOME=" + home.path());
    env.push_back("XDG_RUNTIME_DIR=" + home.path());
    env.push_back("TMPDIR=" + home.path());
    const Ran ran = run(argv, env);
    QCOMPARE(ran.status, status);
    // Just the beginning is compared, so the help may grow below its usage line.
    QVERIFY2(QString::fromStdString(ran.out).startsWith(out), ran.out.c_str());
    QCOMPARE(QString::fromStdString(ran.err), err);
  }
};

TOLVANE_UI_TEST_MAIN(StartTest)
#include "Start_test.moc"
