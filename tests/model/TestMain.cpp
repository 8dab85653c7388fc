// The model lives on a Qt event loop; its tests run inside a
// QGuiApplication (offscreen, so no display is needed) that they drive with
// QCoreApplication::processEvents or QTest::qWaitFor.
#include <gtest/gtest.h>

#include <QGuiApplication>

// The x265 encoder behind the HEIC fixtures keeps a little memory for good
// per encoded picture; that is its own, not the model's. Exiv2 copies each
// XMP namespace it registers and frees the copies only when its XMP toolkit
// is shut down, which nothing does: loaded with the picture libraries'
// module after the leak check was set up, its table is destroyed before the
// check runs, and the copies show as lost.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libx265.so\nleak:Exiv2::XmpProperties::registerNs\n";
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
