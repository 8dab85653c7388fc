/*
 * Checks where the index file lives, how an index in the old folder is moved to the new one, and
 * what opening makes of whatever lies at a path. The fixture points HOME into a temporary folder,
 * from which `IndexFile` derives its places, so the tests stay out of the user's data.
 * `makeFolder` does both the creating and the moving; `open` gives an index with a notice, or
 * throws `Refused` or `DBError`. Bytes read before a call are compared with those after it, to
 * show that a refused or read-only file was left as it was.
 */
#include "store/IndexFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "base/Failure.h"
#include "support/Nobody.h"
#include "support/TempDir.h"

namespace tolvane {
namespace {

// Points $HOME, and $XDG_DATA_HOME when a test says, somewhere else.
class IndexFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Saves only the variables that are set, so that `TearDown` can tell an unset one from an
    // empty one and put each back as it was. The environment belongs to the whole process and
    // would otherwise leak into later tests.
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
  // `symlink_status` does not follow links, so a link whose target is gone still counts as being
  // there.
  bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

  test::TempDir dir;
  std::map<std::string, std::string> saved;
};

TEST_F(IndexFileTest, LivesInTheDataFolderTheXdgRulesGive) {
  // Empty and relative values fall back to the folder under HOME. The last two rows guard the
  // joining of paths: a trailing slash is not doubled, and "/" gives "/Tolvane", not "//Tolvane".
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
    // The variable changes on each round, so the folder has to be worked out on each call; a value
    // kept from the first round would fail here.
    EXPECT_EQ(IndexFile::folder(), c.folder) << (c.data ? c.data : "unset");
    EXPECT_EQ(IndexFile::path(), c.folder + "/index.db") << (c.data ? c.data : "unset");
  }
  // The loop leaves XDG_DATA_HOME at "/", which shows that the old folder depends on HOME alone.
  EXPECT_EQ(IndexFile::oldFolder(), dir.path() + "/Library/Application Support/Tolvane");
}

TEST_F(IndexFileTest, MakeFolderCreatesTheMissingFoldersAndNoLibrary) {
  IndexFile::makeFolder();
  EXPECT_TRUE(std::filesystem::is_directory(IndexFile::folder()));
  // Calling again with the folders in place must be harmless. Looking for an old index must not
  // create the path to it either, hence the check for Library.
  EXPECT_NO_THROW(IndexFile::makeFolder());
  EXPECT_FALSE(exists(dir / "Library"));
}

TEST_F(IndexFileTest, AFileInTheWayIsAnError) {
  // A plain file where a parent folder belongs makes the creation fail partway down the path. The
  // error still names the whole folder that was wanted.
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
  // With automatic checkpoints off, the table and its row stay in the -wal file and do not reach
  // the main one.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('kept in the journal');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The files as a program killed now leaves them.
  for (const char* part : {"", "-wal", "-shm"}) std::filesystem::copy_file(written + part, old + "/index.db" + part);
  // Closed only after the copies are made: when the last connection closes, SQLite writes the
  // journal back into the file and deletes it.
  sqlite3_close(db);
  // Guards the test itself. With an empty journal the rows would be in the main file, and the move
  // would prove nothing about the journal.
  ASSERT_GT(std::filesystem::file_size(old + "/index.db-wal"), 0u);

  IndexFile::makeFolder();
  // SQLite finds a journal only by the database's name plus the suffix, so the three files have to
  // arrive under matching names.
  for (const char* part : {"", "-wal", "-shm"}) {
    EXPECT_TRUE(exists(IndexFile::path() + part)) << part;
    EXPECT_FALSE(exists(old + "/index.db" + part)) << part;
  }
  // The folders the old version made go, once empty.
  EXPECT_FALSE(exists(dir / "Library"));

  ASSERT_EQ(sqlite3_open(IndexFile::path().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // The table was created in the journal too, so if that had been lost this prepare would already
  // fail.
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
  // With a file in both places the new one wins, and the old one is neither merged nor removed.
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
  // The state between two renames: the journal has arrived and the index has not. Moving the
  // journal first means that a cut leaves no index at the new path without its last commits, and
  // the missing index there is what lets the next call carry on.
  test::writeFile(IndexFile::path() + "-wal", "journal");
  IndexFile::makeFolder();
  EXPECT_EQ(test::readFile(IndexFile::path()), "rows");
  EXPECT_EQ(test::readFile(IndexFile::path() + "-wal"), "journal");
  EXPECT_FALSE(exists(old));
}

Drive card() {
  Drive d;
  d.id = "card";
  d.name = "Card";
  d.mount = "/media/card";
  return d;
}

// An index holding one drive, at `path`.
void madeWithADrive(const std::string& path) {
  // Destroyed before the helper returns, so the tests that damage the file do so with no index
  // object still holding it.
  PhotoIndex index(path);
  index.saveDrive(card());
}

// Overwrites `count` bytes of the file at `at`.
void spoil(const std::string& path, std::size_t at, std::size_t count) {
  std::string bytes = test::readFile(path);
  // A failed ASSERT returns from this helper only, not from the test that called it. It keeps the
  // loop below inside the string.
  ASSERT_GE(bytes.size(), at + count);
  for (std::size_t i = at; i < at + count; ++i) bytes[i] = static_cast<char>(0xA5);
  test::writeFile(path, bytes);
}

// Files in `folder` other than `name` and its journal files.
std::vector<std::string> besides(const std::string& folder, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string other = entry.path().filename();
    // Compares the start of the name, so index.db-wal and index.db-shm are passed over together
    // with index.db, while a name that starts with "index-" is listed.
    if (other.rfind(name, 0) != 0) out.push_back(other);
  }
  return out;
}

// What the program makes of whatever lies at the index's path.
TEST_F(IndexFileTest, WhatLiesAtThePathDecidesHowTheIndexOpens) {
  // `opens` means writable and without a notice, `refused` an exception, `replaced` the old file
  // set aside and an empty index in its place, `readOnly` an index that can be read but rejects
  // writes.
  enum Expect { opens, refused, replaced, readOnly };
  using Kind = IndexFile::Problem::Kind;
  struct Case {
    const char* name;
    std::function<std::string()> make;  // gives the path to open
    Expect expect;
    const char* says;                            // part of the error, or empty
    // For a refused case this also picks the exception: a kind means `Refused` carrying it, none
    // means a plain `DBError` whose text contains `says`.
    std::optional<Kind> problem = std::nullopt;  // of the refusal, or of the index only read
  };
  const std::string own = IndexFile::folder() + "/index.db";
  const auto atOwnPlace = [&](const std::function<void(const std::string&)>& make) {
    // `make` is captured by value because the parameter refers to a temporary that is gone when
    // the returned lambda runs in the loop. `own` lives as long as the cases do and may be held by
    // reference. The folder is made anew each time, since a replaced case deletes it at its end.
    return [&, make] {
      IndexFile::makeFolder();
      make(own);
      return own;
    };
  };
  const std::vector<Case> cases{
      {"a new file in a folder that is there", [&] { return dir / "new.db"; }, opens, ""},
      {"a folder that is not there", [&] { return dir / "nowhere/index.db"; }, refused, "Can't open the index at "},
      {"the null device", [] { return std::string("/dev/null"); }, refused, "it isn't a file"},
      {"the zero device", [] { return std::string("/dev/zero"); }, refused, "it isn't a file"},
      {"the full device", [] { return std::string("/dev/full"); }, refused, "it isn't a file"},
      {"a folder",
       [&] {
         std::filesystem::create_directory(dir / "folder.db");
         return dir / "folder.db";
       },
       refused, "it isn't a file"},
      {"a pipe",
       [&] {
         EXPECT_EQ(mkfifo((dir / "pipe.db").c_str(), 0600), 0);
         return dir / "pipe.db";
       },
       refused, "it isn't a file"},
      {"someone's file that is no SQLite file",
       [&] {
         // Like the index whose header is gone, this has no SQLite header, but it lies in another
         // folder under another name. It has to be refused and left alone, where the damaged index
         // in the program's own place is replaced.
         test::writeFile(dir / "notes.db", std::string(8192, 'z'));
         return dir / "notes.db";
       },
       refused, "", Kind::notIndex},
      {"a truncated index", atOwnPlace([](const std::string& path) {
         madeWithADrive(path);
         // Takes 4096 bytes off the end and leaves the start, so the header still looks like that
         // of a sound database.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4096);
       }),
       replaced, ""},
      {"an index with bad bytes in its pages", atOwnPlace([](const std::string& path) {
         madeWithADrive(path);
         // An SQLite header is the first 100 bytes. Spoiling 100 to 3099 keeps it and ruins the
         // content of the first page; the next case spoils 0 to 99 and does the opposite.
         spoil(path, 100, 3000);
       }),
       replaced, ""},
      {"an index whose header is gone", atOwnPlace([](const std::string& path) {
         madeWithADrive(path);
         spoil(path, 0, 100);
       }),
       replaced, ""},
      {"an index a newer version made",
       [&] {
         madeWithADrive(dir / "newer.db");
         // The temporary `Database` is gone at the end of this statement, so the path is returned
         // with the number written and no connection left from here.
         Database(dir / "newer.db").run("PRAGMA user_version=7");
         return dir / "newer.db";
       },
       readOnly, "", Kind::newer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    // Only regular files are read for comparison: reading /dev/zero would not end, and reading the
    // pipe would wait for a writer.
    const bool file = std::filesystem::is_regular_file(path);
    // Noted beforehand, so that the check at the end of the round asks whether a journal appeared,
    // not whether there is one.
    const bool journalThere = std::filesystem::exists(path + "-journal");
    const std::string before = file ? test::readFile(path) : "";
    try {
      IndexFile::Opened opened = IndexFile::open(path);
      ASSERT_NE(c.expect, refused) << "opened";
      if (c.expect == opens) {
        EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::none);
        EXPECT_NO_THROW(opened.index->saveDrive(card()));
      } else if (c.expect == readOnly) {
        EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::readOnly);
        EXPECT_EQ(opened.problem.kind, *c.problem);
        EXPECT_EQ(opened.index->drives().size(), 1u);
        // The drive can be listed but not saved, and the bytes compared next show that neither the
        // opening nor the failed save changed the file.
        EXPECT_THROW(opened.index->saveDrive(card()), DBError);
        EXPECT_EQ(test::readFile(path), before);
      } else {
        EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::replaced);
        EXPECT_TRUE(opened.index->drives().empty());
        // Lets go of the new index before its folder is listed and, further down, deleted.
        opened.index.reset();
        // Set aside beside it under a dated name, byte for byte, with nothing else made.
        const std::string folder = IndexFile::folder();
        const std::vector<std::string> others = besides(folder, "index.db");
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(others[0].rfind("index-damaged-2", 0), 0u) << others[0];
        EXPECT_EQ(opened.aside, folder + "/" + others[0]);
        EXPECT_EQ(test::readFile(folder + "/" + others[0]), before);
        // Clears the set-aside file as well, so the next case in this place again finds exactly
        // one.
        std::filesystem::remove_all(folder);
      }
    } catch (const IndexFile::Refused& e) {
      EXPECT_EQ(c.expect, refused);
      EXPECT_EQ(e.problem.kind, c.problem);
      EXPECT_EQ(e.problem.path, path);
      if (file) {
        EXPECT_EQ(test::readFile(path), before);
      }
    } catch (const DBError& e) {
      EXPECT_EQ(c.expect, refused) << e.description;
      EXPECT_FALSE(c.problem) << e.description;
      EXPECT_NE(e.description.find(c.says), std::string::npos) << e.description;
      if (file) {
        EXPECT_EQ(test::readFile(path), before);
      }
    }
    // SQLite made no journal beside what it was refused.
    if (c.expect == refused) {
      EXPECT_EQ(std::filesystem::exists(path + "-journal"), journalThere);
    }
  }
}

// A writer killed before it copied its last commits back into the file
// leaves them in the write-ahead journal beside it; a reader that may not
// write reads them there, and says so when it cannot.
TEST_F(IndexFileTest, AnIndexThatCanOnlyBeReadIsReadWithTheJournalItsLastWriterLeft) {
  struct Case {
    const char* name;
    bool journalIndexKept;  // the -shm file that a reader needs where it may not make one
  };
  for (const Case c : {Case{"journal and its index", true}, Case{"journal alone", false}}) {
    SCOPED_TRACE(c.name);
    test::TempDir where;
    const std::string folder = where / "support";
    const std::string path = folder + "/index.db";
    std::filesystem::create_directory(folder);
    { PhotoIndex index(path); }
    // The block above created an empty index and closed it before the fork, so the child inherits
    // no connection. What the child saves is then the only thing left to the journal.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PhotoIndex index(path);
      index.saveDrive(card());
      _exit(0);  // as if killed: the journal stays
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    if (!c.journalIndexKept) std::filesystem::remove(path + "-shm");
    // Temporary folders are often closed to other users, so the outer one is opened for passing
    // through. The inner one loses its write permission, which keeps a reader from making a
    // missing -shm file.
    ASSERT_EQ(::chmod(where.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
      // Kept in a block of its own, so the guard is gone before the folder's mode is changed back.
      test::AsNobody nobody;
      if (!nobody.ok()) GTEST_SKIP() << "the tests cannot open files as another user";
      const IndexFile::Opened opened = IndexFile::open(path);
      EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::readOnly);
      // The drive is only in the journal. With the -shm file it is read and the count is 1;
      // without it the main file is read alone, which gives 0, and the problem names the -wal file
      // that was passed over.
      EXPECT_EQ(opened.index->drives().size(), c.journalIndexKept ? 1u : 0u);
      EXPECT_EQ(opened.problem.unreadJournal, c.journalIndexKept ? "" : path + "-wal");
    }
    ::chmod(folder.c_str(), 0755);
  }
}

TEST_F(IndexFileTest, AFileThatCannotBeWrittenInAFolderThatCanIsOnlyRead) {
  const std::string path = dir / "index.db";
  madeWithADrive(path);
  // The folder is open to everyone, so journal files could be made in it. That leaves the mode of
  // the file itself as the one obstacle, and the problem must be of kind `file` with the system's
  // reason.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  test::AsNobody nobody;
  if (!nobody.ok()) GTEST_SKIP() << "the tests cannot open files as another user";
  // Declared after `nobody`, so the index is destroyed first, while the guard is still in place.
  const IndexFile::Opened opened = IndexFile::open(path);
  EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::readOnly);
  EXPECT_EQ(opened.problem, (IndexFile::Problem{IndexFile::Problem::Kind::file, path, "Permission denied", ""}));
  EXPECT_EQ(opened.index->drives().size(), 1u);
  EXPECT_THROW(opened.index->saveDrive(card()), DBError);
}

}  // namespace
}  // namespace tolvane
