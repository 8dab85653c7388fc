// The window on a system whose media backend cannot play: GStreamer with
// none of its plugins, as on a Debian without the base plugins. Making a
// player there crashes inside the backend.
#include <QAction>

#include "UiTest.h"
#include "model/Model.h"
#include "platform/linux/MediaPlayback.h"
#include "ui/MainWindow.h"
#include "ui/Splash.h"

using namespace tolvane;
using namespace tolvane::test;

class NoMediaTest : public QObject {
  Q_OBJECT

  TempDir plugins;

 private slots:
  void initTestCase() {
    // Read when GStreamer starts, which no test has made it do yet.
    const QByteArray empty = QByteArray::fromStdString(plugins.path());
    qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", empty);
    qputenv("GST_PLUGIN_PATH_1_0", empty);
    qputenv("GST_REGISTRY_1_0", QByteArray::fromStdString(plugins / "registry.bin"));
  }

  void theBackendIsKnownNotToWork() { QVERIFY(!MediaPlayback::works()); }

  void theOpeningGoesAtOnceWithoutAPlayer() {
    int done = 0;
    Splash splash(true, false, [&] { ++done; });
    splash.resize(400, 300);
    splash.show();
    QCOMPARE(done, 1);
    QVERIFY(!splash.film());
  }

  void playingTheOpeningLeavesTheWindowAsItWas() {
    Window w;
    MainWindow* main = w.show();
    QVERIFY(main);
    main->action("Play the Opening")->trigger();
    QTRY_VERIFY(!main->splash());
    QVERIFY(!w.app->playing());
    QVERIFY(w.drop({w.picture("DSCF0001.jpg")}));
    QCOMPARE(w.model().items().size(), std::size_t{1});
  }
};

TOLVANE_UI_TEST_MAIN(NoMediaTest)
#include "NoMedia_test.moc"
