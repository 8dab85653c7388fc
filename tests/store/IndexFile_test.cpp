#include "store/IndexFile.h"

#include <gtest/gtest.h>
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

Drive card() {
  Drive d;
  d.id = "card";
  d.name = "Card";
  d.mount = "/media/card";
  return d;
}

// An index holding one drive, at `path`.
void madeWithADrive(const std::string& path) {
  PhotoIndex index(path);
  index.saveDrive(card());
}

// Overwrites `count` bytes of the file at `at`.
void spoil(const std::string& path, std::size_t at, std::size_t count) {
  std::string bytes = test::readFile(path);
  ASSERT_GE(bytes.size(), at + count);
  for (std::size_t i = at; i < at + count; ++i) bytes[i] = static_cast<char>(0xA5);
  test::writeFile(path, bytes);
}

// Files in `folder` other than `name` and its journal files.
std::vector<std::string> besides(const std::string& folder, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string other = entry.path().filename();
    if (other.rfind(name, 0) != 0) out.push_back(other);
  }
  return out;
}

// What the program makes of whatever lies at the index's path.
TEST_F(IndexFileTest, WhatLiesAtThePathDecidesHowTheIndexOpens) {
  enum Expect { opens, refused, replaced, readOnly };
  struct Case {
    const char* name;
    std::function<std::string()> make;  // gives the path to open
    Expect expect;
    const char* says;  // part of the error or notice
  };
  const std::string own = IndexFile::folder() + "/index.db";
  const auto atOwnPlace = [&](const std::function<void(const std::string&)>& make) {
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
         test::writeFile(dir / "notes.db", std::string(8192, 'z'));
         return dir / "notes.db";
       },
       refused, "is not an index, nor any SQLite file; it was left as it is"},
      {"a truncated index", atOwnPlace([](const std::string& path) {
         madeWithADrive(path);
         std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4096);
       }),
       replaced, "The index was damaged, so it was set aside as "},
      {"an index with bad bytes in its pages", atOwnPlace([](const std::string& path) {
         madeWithADrive(path);
         spoil(path, 100, 3000);
       }),
       replaced, "nothing is lost but the time that takes"},
      {"an index whose header is gone", atOwnPlace([](const std::string& path) {
         madeWithADrive(path);
         spoil(path, 0, 100);
       }),
       replaced, "a fresh one was started"},
      {"an index a newer version made",
       [&] {
         madeWithADrive(dir / "newer.db");
         Database(dir / "newer.db").run("PRAGMA user_version=7");
         return dir / "newer.db";
       },
       readOnly, "made by a newer version of Tolvane, so this one only reads it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    const bool file = std::filesystem::is_regular_file(path);
    const bool journalThere = std::filesystem::exists(path + "-journal");
    const std::string before = file ? test::readFile(path) : "";
    try {
      IndexFile::Opened opened = IndexFile::open(path);
      ASSERT_NE(c.expect, refused) << "opened";
      EXPECT_NE(opened.text.find(c.says), std::string::npos) << opened.text;
      if (c.expect == opens) {
        EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::none);
        EXPECT_NO_THROW(opened.index->saveDrive(card()));
      } else if (c.expect == readOnly) {
        EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::readOnly);
        EXPECT_EQ(opened.index->drives().size(), 1u);
        EXPECT_THROW(opened.index->saveDrive(card()), DBError);
        EXPECT_EQ(test::readFile(path), before);
      } else {
        EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::replaced);
        EXPECT_TRUE(opened.index->drives().empty());
        opened.index.reset();
        // Set aside beside it under a dated name, byte for byte, with nothing else made.
        const std::string folder = IndexFile::folder();
        const std::vector<std::string> others = besides(folder, "index.db");
        ASSERT_EQ(others.size(), 1u);
        EXPECT_EQ(others[0].rfind("index-damaged-2", 0), 0u) << others[0];
        EXPECT_NE(opened.text.find(folder + "/" + others[0]), std::string::npos) << opened.text;
        EXPECT_EQ(test::readFile(folder + "/" + others[0]), before);
        std::filesystem::remove_all(folder);
      }
    } catch (const DBError& e) {
      EXPECT_EQ(c.expect, refused) << e.description;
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
    ASSERT_EQ(::chmod(where.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
      test::AsNobody nobody;
      if (!nobody.ok()) GTEST_SKIP() << "the tests cannot open files as another user";
      const IndexFile::Opened opened = IndexFile::open(path);
      EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::readOnly);
      EXPECT_EQ(opened.index->drives().size(), c.journalIndexKept ? 1u : 0u);
      EXPECT_EQ(opened.text.find(path + "-wal, can't be read") != std::string::npos, !c.journalIndexKept)
          << opened.text;
    }
    ::chmod(folder.c_str(), 0755);
  }
}

TEST_F(IndexFileTest, AFileThatCannotBeWrittenInAFolderThatCanIsOnlyRead) {
  const std::string path = dir / "index.db";
  madeWithADrive(path);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  test::AsNobody nobody;
  if (!nobody.ok()) GTEST_SKIP() << "the tests cannot open files as another user";
  const IndexFile::Opened opened = IndexFile::open(path);
  EXPECT_EQ(opened.notice, IndexFile::Opened::Notice::readOnly);
  EXPECT_EQ(opened.text, "The index can only be read: the file " + path +
                             " can't be written (Permission denied). Searches use it as it is; drives aren't read "
                             "into it.");
  EXPECT_EQ(opened.index->drives().size(), 1u);
  EXPECT_THROW(opened.index->saveDrive(card()), DBError);
}

}  // namespace
}  // namespace tolvane
