/*
 * Runs a SQLite wrapper against real files, since journals, locks and failed commits only show
 * there. Tests built on the fixture each get a new database with one table, write through `run`,
 * read back through `rows` with a lambda that turns each row into a value, and group writes with
 * `transaction`. Failures arrive as `DBError`, and several tests match its whole text, so the
 * wording is part of what is held fixed. The journal tests look at the size of the main file from
 * outside the connection, and the last tests open databases themselves to check what opening does.
 */
#include "store/Database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>

#include "support/TempDir.h"

namespace tolvane {
namespace {

class DatabaseTest : public testing::Test {
 protected:
  // `INTEGER PRIMARY KEY` makes id the row id, so ids follow the order of insertion and `run` can
  // be checked against 1, 2 and so on. UNIQUE on name gives the upsert and rollback tests a
  // constraint to hit.
  void SetUp() override { db.run("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, n INTEGER)"); }

  std::vector<std::string> names() {
    return db.rows("SELECT name FROM t ORDER BY id", {}, [](const Database::Row& r) { return r.str(0); });
  }

  // Must stay above `db`: members are built in this order and destroyed in reverse, so the folder
  // is there before the database opens and the connection is gone before the folder's object is.
  test::TempDir dir;
  Database db{dir / "index.db"};
};

TEST_F(DatabaseTest, RowsComeBackInOrderAndEmptyQueriesGiveNothing) {
  EXPECT_TRUE(names().empty());
  db.run("INSERT INTO t (name,n) VALUES (?,?)", {"b", 2});
  // "a" goes in second, so a result sorted by name would differ from one sorted by id.
  db.run("INSERT INTO t (name,n) VALUES (?,?)", {"a", 1});
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
  auto ns = db.rows("SELECT n FROM t WHERE n>=? ORDER BY n", {std::int64_t{2}},
                    [](const Database::Row& r) { return r.int64(0); });
  EXPECT_EQ(ns, std::vector<std::int64_t>{2});
}

TEST_F(DatabaseTest, BindsEveryKindOfValueAndReadsNullAsEmptyText) {
  db.run("CREATE TABLE v (i INTEGER, d REAL, s TEXT, z TEXT)");
  // 1 << 40 does not fit in 32 bits, so a narrowed bind or read would show. 2.5 is exact in
  // binary, which lets the test compare doubles with ==.
  db.run("INSERT INTO v VALUES (?,?,?,?)", {std::int64_t{1} << 40, 2.5, "naïve ✓", nullptr});
  struct Got {
    std::int64_t i;
    double d;
    std::string s, z;
    bool sNull, zNull;
  };
  auto got = db.rows("SELECT i,d,s,z FROM v", {}, [](const Database::Row& r) {
    return Got{r.int64(0), r.dbl(1), r.str(2), r.str(3), r.isNull(2), r.isNull(3)};
  });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].i, std::int64_t{1} << 40);
  EXPECT_EQ(got[0].d, 2.5);
  EXPECT_EQ(got[0].s, "naïve ✓");
  // A NULL column reads as the same text as an empty one, so `isNull` is what tells them apart.
  EXPECT_EQ(got[0].z, "");
  EXPECT_FALSE(got[0].sNull);
  EXPECT_TRUE(got[0].zNull);
}

TEST_F(DatabaseTest, TextBoundWhereItLiesIsStoredAsTextAndAnEmptyViewIsNotNull) {
  db.run("CREATE TABLE w (s TEXT, e TEXT, n TEXT)");
  const std::string name = "DSC_0001.NEF";
  const std::string empty;
  // A default `string_view` has a null data pointer, and SQLite binds NULL when it is handed a
  // null text pointer. The wrapper has to keep that from happening: both empty values must answer
  // 0 to IS NULL.
  db.run("INSERT INTO w VALUES (?,?,?)", {Val::text(name), Val::text(empty), Val::text(std::string_view())});
  auto got = db.rows("SELECT s, e IS NULL, n IS NULL, typeof(e) FROM w", {},
                     [](const Database::Row& r) { return std::tuple(r.str(0), r.int64(1), r.int64(2), r.str(3)); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::tuple(name, std::int64_t{0}, std::int64_t{0}, std::string("text")));
}

// Eleven thousand pages of 3,000 bytes in one commit, past the journal's limit.
void fillPastTheLimit(Database& db, Database::Commit commit) {
  // With pages of 4096 bytes two rows of 3000 cannot share one, so 11000 rows need at least 11000
  // pages. That is what lets the callers expect 11000 * 4096 = 45,056,000 bytes in the file. The
  // caller picks through `commit` when the journal is copied.
  db.transaction(
      [&] {
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<11000) "
            "INSERT INTO b SELECT randomblob(3000) FROM n");
      },
      commit);
}

// Polls the size of the main file alone; pages still in the journal do not count. It gives up
// after 30 seconds by the steady clock, which a change of the system time does not move, and
// measures once more at the end so that growth during the last sleep still counts.
bool fileReaches(const std::string& file, std::uintmax_t bytes) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::filesystem::file_size(file) < bytes && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return std::filesystem::file_size(file) >= bytes;
}

TEST_F(DatabaseTest, ACommitThatFillsTheJournalIsCopiedIntoTheFileWithoutAnotherCall) {
  // Two thousand pages in one commit: the journal passes 1000 pages, and its
  // pages reach the file itself while the connection is left alone.
  db.run("CREATE TABLE b (data BLOB)");
  db.run(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
      "INSERT INTO b SELECT randomblob(3000) FROM n");
  // 2000 rows at one page each make 8,192,000 bytes. The wait comes before the count below,
  // because a further call on `db` could itself set off the copy and hide a missing one.
  EXPECT_TRUE(fileReaches(dir / "index.db", 2000u * 4096));
  EXPECT_EQ(db.rows("SELECT count(*) FROM b", {}, [](const Database::Row& r) { return r.int64(0); }),
            std::vector<std::int64_t>{2000});
}

TEST_F(DatabaseTest, ACommitThatTakesTheJournalPastItsLimitCopiesItIntoTheFileBeforeItReturns) {
  db.run("CREATE TABLE b (data BLOB)");
  db.run(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<11000) "
      "INSERT INTO b SELECT randomblob(3000) FROM n");
  // Measured at once, with no polling: `run` may not return until the pages are in the file.
  EXPECT_GE(std::filesystem::file_size(dir / "index.db"), 11000u * 4096);
}

TEST_F(DatabaseTest, ACommitPastTheLimitLeftForLaterStillReachesTheFileWithoutAnotherCall) {
  db.run("CREATE TABLE b (data BLOB)");
  // The same amount of data as the test above, but here the copy may come after `transaction`
  // returns, so the size is waited for.
  fillPastTheLimit(db, Database::Commit::copiedLater);
  EXPECT_TRUE(fileReaches(dir / "index.db", 11000u * 4096)) << "the checkpointer never copied the journal";
  EXPECT_EQ(db.rows("SELECT count(*) FROM b", {}, [](const Database::Row& r) { return r.int64(0); }),
            std::vector<std::int64_t>{11000});
}

// Killed right after such a commit, before its journal could be copied, the
// file still holds it: the journal beside it is read on the next open.
TEST_F(DatabaseTest, AProcessKilledRightAfterACommitLeftForLaterLosesNothingOfIt) {
  db.run("CREATE TABLE b (data BLOB)");
  const std::string file = dir / "index.db";
  // An SQLite connection must not be used across a fork, so the child opens its own on the same
  // path and leaves the inherited `db` alone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Database own(file);
    fillPastTheLimit(own, Database::Commit::copiedLater);
    // SIGKILL cannot be caught, so no destructor runs and `own` gets no chance to finish the copy
    // or close in order.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Database reopened(file);
  // integrity_check gives the single row "ok" when it finds no damage. The count after it shows
  // that the commit is there whole, since a sound but empty table would pass the first check too.
  EXPECT_EQ(reopened.rows("PRAGMA integrity_check", {}, [](const Database::Row& r) { return r.str(0); }),
            std::vector<std::string>{"ok"});
  EXPECT_EQ(reopened.rows("SELECT count(*) FROM b", {}, [](const Database::Row& r) { return r.int64(0); }),
            std::vector<std::int64_t>{11000});
}

TEST_F(DatabaseTest, RunDiscardsRowsAndGivesTheInsertedRowId) {
  EXPECT_NO_THROW(db.run("PRAGMA journal_mode=WAL"));
  EXPECT_EQ(db.run("INSERT INTO t (name) VALUES (?)", {"a"}), 1);
  EXPECT_EQ(db.run("INSERT INTO t (name) VALUES (?)", {"b"}), 2);
  // An upsert that updates does not report the updated row's id.
  EXPECT_EQ(db.run("INSERT INTO t (name,n) VALUES (?,?) ON CONFLICT(name) DO UPDATE SET n=excluded.n", {"a", 7}), 2);
}

TEST_F(DatabaseTest, AFailedPrepareNamesTheErrorAndTheStartOfTheText) {
  try {
    db.run("SELEC 1");
    FAIL() << "no error";
  } catch (const DBError& e) {
    // The parts are a fixed prefix, SQLite's own message, and the start of the statement in
    // brackets.
    EXPECT_EQ(e.description, "Index error: near \"SELEC\": syntax error (SELEC 1)");
  }
  const std::string longText = "SELECT * FROM nowhere WHERE aaaaaaaaaa=1 AND bbbbbbbbbbbbbb=2 AND cccccccccc=3";
  try {
    db.run(longText);
    FAIL() << "no error";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "Index error: no such table: nowhere (" + longText.substr(0, 60) + ")");
  }
  // Sixty characters, not bytes: an accented letter is never cut in half.
  std::string accents;
  for (int n = 0; n < 70; ++n) accents += "é";
  try {
    db.run("SELECT '" + accents + "' FROM nowhere");
    FAIL() << "no error";
  } catch (const DBError& e) {
    // `SELECT '` takes 8 of the sixty characters and leaves 52 accents. Each is two bytes in
    // UTF-8, hence 52 * 2 for `substr`, which counts bytes.
    EXPECT_EQ(e.description, "Index error: no such table: nowhere (SELECT '" + accents.substr(0, 52 * 2) + ")");
  }
}

TEST_F(DatabaseTest, AStepThatFailsPartWayDropsItsRowsAndTheStatementWorksAgain) {
  for (int n = 1; n <= 5; ++n) db.run("INSERT INTO t (name,n) VALUES (?,?)", {std::to_string(n), n});
  // abs() of the smallest integer overflows: the third row fails.
  const std::string sql = "SELECT CASE WHEN n=? THEN abs(-9223372036854775807-1) ELSE n END FROM t ORDER BY n";
  auto reader = [](const Database::Row& r) { return r.int64(0); };
  try {
    // Binding 3 picks the row that fails; 99 further down matches no row, so the same text then
    // runs to its end. A statement left half stepped, or with its old value still bound, would
    // spoil that second run.
    db.rows(sql, {3}, reader);
    FAIL() << "no error";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "Index error: integer overflow (" + sql.substr(0, 60) + ")");
  }
  EXPECT_EQ(db.rows(sql, {99}, reader), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(DatabaseTest, ATextOfOnlyACommentRunsAsNothing) {
  // SQLite compiles such a text to no statement at all and reports no error, so there is nothing
  // to step and the reader must not be called.
  EXPECT_TRUE(db.rows("  -- nothing", {}, [](const Database::Row& r) { return r.int64(0); }).empty());
}

TEST_F(DatabaseTest, TheSameTextMayRunAgainFromInsideItsOwnReader) {
  for (int n = 1; n <= 3; ++n) db.run("INSERT INTO t (name,n) VALUES (?,?)", {std::to_string(n), n});
  const std::string sql = "SELECT n FROM t WHERE n>=? ORDER BY n";
  std::vector<std::int64_t> inner;
  auto outer = db.rows(sql, {2}, [&](const Database::Row& r) {
    // The inner query starts while the outer one is between rows. If both used one prepared
    // statement, binding 3 would disturb the outer run. The outer rows are 2 and 3, and each adds
    // one 3 to `inner`, which gives {3, 3}.
    for (auto v : db.rows(sql, {3}, [](const Database::Row& r2) { return r2.int64(0); })) inner.push_back(v);
    return r.int64(0);
  });
  EXPECT_EQ(outer, (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(inner, (std::vector<std::int64_t>{3, 3}));
  EXPECT_EQ(db.rows(sql, {1}, [](const Database::Row& r) { return r.int64(0); }), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(DatabaseTest, ATransactionWhoseBodyThrowsLeavesNothingAndRaisesTheBodysError) {
  db.run("INSERT INTO t (name) VALUES ('kept')");
  try {
    db.transaction([&] {
      db.run("INSERT INTO t (name) VALUES ('lost')");
      // Undoing only inserts would not be enough: the row deleted here has to come back as well.
      db.run("DELETE FROM t WHERE name='kept'");
      throw DBError("the body gave up");
    });
    FAIL() << "no error";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "the body gave up");
  }
  EXPECT_EQ(names(), std::vector<std::string>{"kept"});

  // A failing statement inside the body rolls back the statements before it.
  EXPECT_THROW(db.transaction([&] {
    db.run("INSERT INTO t (name) VALUES ('lost')");
    db.run("INSERT INTO t (name) VALUES ('kept')");  // UNIQUE fails
  }),
               DBError);
  EXPECT_EQ(names(), std::vector<std::string>{"kept"});

  // And the connection goes on working.
  db.transaction([&] { db.run("INSERT INTO t (name) VALUES ('new')"); });
  EXPECT_EQ(names(), (std::vector<std::string>{"kept", "new"}));
}

TEST_F(DatabaseTest, ACommitThatFailsRollsBackAndRaisesItsOwnError) {
  db.run("PRAGMA foreign_keys=ON");
  db.run("CREATE TABLE child (parent INTEGER REFERENCES t(id) DEFERRABLE INITIALLY DEFERRED)");
  try {
    db.transaction([&] {
      db.run("INSERT INTO t (name) VALUES ('lost')");
      db.run("INSERT INTO child VALUES (42)");  // checked only at COMMIT
    });
    FAIL() << "committed";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "Index error: FOREIGN KEY constraint failed (COMMIT)");
  }
  EXPECT_TRUE(names().empty());
  db.transaction([&] { db.run("INSERT INTO t (name) VALUES ('new')"); });
  EXPECT_EQ(names(), std::vector<std::string>{"new"});
}

TEST_F(DatabaseTest, ATransactionThatCannotBeginDoesNotRunItsBody) {
  bool ran = false;
  try {
    db.transaction([&] {
      db.run("INSERT INTO t (name) VALUES ('outer')");
      // Called on the thread that already holds the outer transaction, so it must get as far as
      // BEGIN and fail there instead of waiting for itself. The error then leaves the outer body
      // too, which is why 'outer' is rolled back.
      db.transaction([&] { ran = true; });
    });
    FAIL() << "no error";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "Index error: cannot start a transaction within a transaction (BEGIN IMMEDIATE)");
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(names().empty());
}

TEST_F(DatabaseTest, TransactionsFromManyThreadsDoNotInterleave) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 50; ++k) {
        db.transaction([&] {
          // Read, then write what was read plus one: lost updates would show.
          auto n = db.rows("SELECT count(*) FROM t", {}, [](const Database::Row& r) { return r.int64(0); });
          // If two threads both counted 10 rows, both would write 11. The names, such as "3-17",
          // are distinct, so the UNIQUE column does not get in the way.
          db.run("INSERT INTO t (name,n) VALUES (?,?)", {std::to_string(t) + "-" + std::to_string(k), n.front() + 1});
        });
      }
    });
  }
  for (auto& th : threads) th.join();
  auto ns = db.rows("SELECT n FROM t ORDER BY id", {}, [](const Database::Row& r) { return r.int64(0); });
  ASSERT_EQ(ns.size(), 400u);
  // 8 threads of 50 transactions make 400 rows, and in order of id they must hold 1 to 400 without
  // a gap or a repeat.
  for (std::size_t i = 0; i < ns.size(); ++i) EXPECT_EQ(ns[i], static_cast<std::int64_t>(i) + 1);
}

TEST(DatabaseOpen, AMissingFolderGivesTheOpeningSentence) {
  test::TempDir dir;
  // SQLite creates a missing file but not a missing folder.
  const std::string path = dir / "no such folder/index.db";
  try {
    Database db(path);
    FAIL() << "opened";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "Can't open the index at " + path);
  }
}

TEST(DatabaseOpen, AFileThatIsNotADatabaseFailsInThePragmas) {
  test::TempDir dir;
  test::writeFile(dir / "index.db", std::string(4096, 'x'));
  try {
    Database db(dir / "index.db");
    FAIL() << "opened";
  } catch (const DBError& e) {
    EXPECT_EQ(e.description, "Index error: file is not a database (PRAGMA journal_mode=WAL)");
  }
}

TEST(DatabaseOpen, SetsWriteAheadJournal) {
  test::TempDir dir;
  Database db(dir / "index.db");
  EXPECT_EQ(db.rows("PRAGMA journal_mode", {}, [](const Database::Row& r) { return r.str(0); }),
            std::vector<std::string>{"wal"});
  // A negative cache_size counts KiB, so -65536 is 64 MiB. Unlike WAL mode it is not stored in the
  // file, so each connection has to set it.
  EXPECT_EQ(db.rows("PRAGMA cache_size", {}, [](const Database::Row& r) { return r.int64(0); }),
            std::vector<std::int64_t>{-65536});
}

}  // namespace
}  // namespace tolvane
