// The model lives on a Qt event loop; its tests run inside a
// QGuiApplication (offscreen, so no display is needed) that they drive with
// QCoreApplication::processEvents or QTest::qWaitFor.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
