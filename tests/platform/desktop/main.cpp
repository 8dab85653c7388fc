// The desktop platform's tests: a Qt application (Qt D-Bus wants one) on a
// desktop session of their own. Run as `--opened FILE URI...`, the program
// is instead the session's application for folders and records the URIs.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "DesktopSession.h"

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--opened") == 0) {
    std::ofstream record(argv[2], std::ios::app);
    for (int i = 3; i < argc; ++i) record << argv[i] << "\n";
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  tolvane::test::DesktopSession session(std::filesystem::read_symlink("/proc/self/exe").string());
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
