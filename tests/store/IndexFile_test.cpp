#include "store/IndexFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>

#include "base/Failure.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Points $HOME, and $XDG_DATA_HOME when a test says, somewhere else.
class IndexFileTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
      if (const char* value = getenv(name)) saved[name] = value;
    setenv("HOME", dir.path().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      if (saved.count(name)) setenv(name, saved[name].c_str(), 1);
      else unsetenv(name);
    }
  }
  bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

  test::TempDir dir;
  std::map<std::string, std::string> saved;
};

TEST_F(IndexFileTest, LivesInTheDataFolderTheXdgRulesGive) {
  const struct {
    const char* data;  // XDG_DATA_HOME; null: unset
    std::string folder;
  } cases[] = {
      {nullptr, dir.path() + "/.local/share/Tolvane"},
      {"", dir.path() + "/.local/share/Tolvane"},
      {"relative/share", dir.path() + "/.local/share/Tolvane"},  // only an absolute path counts
      {"/srv/data", "/srv/data/Tolvane"},
      {"/srv/data/", "/srv/data/Tolvane"},
      {"/", "/Tolvane"},
  };
  for (const auto& c : cases) {
    if (c.data) setenv("XDG_DATA_HOME", c.data, 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(IndexFile::folder(), c.folder) << (c.data ? c.data : "unset");
    EXPECT_EQ(IndexFile::path(), c.folder + "/index.db") << (c.data ? c.data : "unset");
  }
  EXPECT_EQ(IndexFile::oldFolder(), dir.path() + "/Library/Application Support/Tolvane");
}

TEST_F(IndexFileTest, MakeFolderCreatesTheMissingFoldersAndNoLibrary) {
  IndexFile::makeFolder();
  EXPECT_TRUE(std::filesystem::is_directory(IndexFile::folder()));
  EXPECT_NO_THROW(IndexFile::makeFolder());
  EXPECT_FALSE(exists(dir / "Library"));
}

TEST_F(IndexFileTest, AFileInTheWayIsAnError) {
  test::writeFile(dir / ".local", "not a folder");
  try {
    IndexFile::makeFolder();
    FAIL() << "no error";
  } catch (const Failure& e) {
    EXPECT_EQ(e.description.rfind("Can't create the folder " + IndexFile::folder() + ": ", 0), 0u) << e.description;
  }
}

// An index left where earlier versions kept it, by a program that ended
// with rows still in its journal, moves with the journal and keeps them.
TEST_F(IndexFileTest, AnOldIndexMovesOnceWithItsJournalAndItsRows) {
  const std::string old = IndexFile::oldFolder();
  std::filesystem::create_directories(old);
  const std::string written = dir / "written.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(written.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('kept in the journal');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The files as a program killed now leaves them.
  for (const char* part : {"", "-wal", "-shm"}) std::filesystem::copy_file(written + part, old + "/index.db" + part);
  sqlite3_close(db);
  ASSERT_GT(std::filesystem::file_size(old + "/index.db-wal"), 0u);

  IndexFile::makeFolder();
  for (const char* part : {"", "-wal", "-shm"}) {
    EXPECT_TRUE(exists(IndexFile::path() + part)) << part;
    EXPECT_FALSE(exists(old + "/index.db" + part)) << part;
  }
  // The folders the old version made go, once empty.
  EXPECT_FALSE(exists(dir / "Library"));

  ASSERT_EQ(sqlite3_open(IndexFile::path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "kept in the journal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(IndexFileTest, AnIndexInTheNewPlaceStaysAndTheOldOneIsLeftAlone) {
  const std::string old = IndexFile::oldFolder();
  test::writeFile(old + "/index.db", "old");
  test::writeFile(old + "/other", "someone's");
  test::writeFile(IndexFile::path(), "new");
  IndexFile::makeFolder();
  EXPECT_EQ(test::readFile(IndexFile::path()), "new");
  EXPECT_EQ(test::readFile(old + "/index.db"), "old");

  // A folder the old index shared with other files stays with them.
  std::filesystem::remove(IndexFile::path());
  IndexFile::makeFolder();
  EXPECT_EQ(test::readFile(IndexFile::path()), "old");
  EXPECT_EQ(test::readFile(old + "/other"), "someone's");
}

// A move cut short after the journal went is finished by the next one.
TEST_F(IndexFileTest, AMoveCutShortIsFinishedNextTime) {
  const std::string old = IndexFile::oldFolder();
  test::writeFile(old + "/index.db", "rows");
  test::writeFile(IndexFile::path() + "-wal", "journal");
  IndexFile::makeFolder();
  EXPECT_EQ(test::readFile(IndexFile::path()), "rows");
  EXPECT_EQ(test::readFile(IndexFile::path() + "-wal"), "journal");
  EXPECT_FALSE(exists(old));
}

}  // namespace
}  // namespace tolvane
