#include "store/IndexFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "base/Failure.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Points $HOME somewhere else for one test.
class IndexFileTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = getenv("HOME")) saved = home;
    setenv("HOME", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved) setenv("HOME", saved->c_str(), 1);
    else unsetenv("HOME");
  }
  test::TempDir dir;
  std::optional<std::string> saved;
};

TEST_F(IndexFileTest, LivesInTheSupportFolderUnderHome) {
  EXPECT_EQ(IndexFile::folder(), dir.path() + "/Library/Application Support/Tolvane");
  EXPECT_EQ(IndexFile::path(), dir.path() + "/Library/Application Support/Tolvane/index.db");
}

TEST_F(IndexFileTest, MakeFolderCreatesTheMissingFoldersAndAcceptsAnExistingOne) {
  IndexFile::makeFolder();
  EXPECT_TRUE(std::filesystem::is_directory(IndexFile::folder()));
  EXPECT_NO_THROW(IndexFile::makeFolder());
}

TEST_F(IndexFileTest, AFileInTheWayIsAnError) {
  test::writeFile(dir / "Library", "not a folder");
  try {
    IndexFile::makeFolder();
    FAIL() << "no error";
  } catch (const Failure& e) {
    EXPECT_EQ(e.description.rfind("Can't create the folder " + IndexFile::folder() + ": ", 0), 0u) << e.description;
  }
}

}  // namespace
}  // namespace tolvane
