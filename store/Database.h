#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/Failure.h"
#include "base/ThreadSafety.h"
#include "store/Checkpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tolvane {

// The index store's only error: one readable sentence, and what kind of
// trouble it is where that changes what the program does about it. Raised by
// every Database call that fails.
struct DBError : Failure {
  enum class Cause {
    other,
    full,        // the disk the index is on is full
    unwritable,  // the index file, or its folder, can't be written
    damaged,     // the file is not a sound SQLite file
    newer,       // a newer version of the program made the index
  };
  explicit DBError(std::string text, Cause cause = Cause::other) : Failure(std::move(text)), cause(cause) {}
  Cause cause;
};

// One bound parameter: a 64-bit integer, a double, UTF-8 text or NULL.
// `Val::text` binds text where it lies, without a copy: for many rows bound
// at once from strings that outlive the call.
class Val {
 public:
  static Val text(std::string_view v) { return Val(Unowned{v}); }

  Val(std::int64_t v) : v_(v) {}
  Val(int v) : v_(std::int64_t{v}) {}
  Val(bool v) : v_(std::int64_t{v ? 1 : 0}) {}
  Val(double v) : v_(v) {}
  Val(std::string v) : v_(std::move(v)) {}
  Val(const char* v) : v_(std::string(v)) {}
  Val(std::nullptr_t) : v_(std::monostate{}) {}

  // Text bound by `text`, which the caller keeps alive.
  struct Unowned {
    std::string_view text;
  };
  using Value = std::variant<std::int64_t, double, std::string, Unowned, std::monostate>;
  const Value& value() const { return v_; }

 private:
  explicit Val(Unowned v) : v_(v) {}
  Value v_;
};

// The one connection to one SQLite file. Every call takes one recursive lock,
// so any thread may use a shared Database and a thread inside `transaction`
// may run statements again. Prepared statements are kept for the life of the
// connection under their exact SQL text, so callers pass fixed texts with "?"
// parameters. Every SQLite failure is raised as a DBError; afterwards the
// connection stays usable. Once the journal holds 1000 pages, a
// Checkpointer copies it back into the file on its own thread; a commit does
// that itself only when the journal passes 10,000 pages (40 MiB), unless it
// is one that leaves even that to the Checkpointer (`Commit::copiedLater`).
//
// Thread safety: the connection and the statement cache are guarded by
// `lock`, recursive because `transaction`'s body runs statements on the
// thread that holds it.
class Database {
 public:
  // The statement that has just stepped onto a row; valid only inside the
  // reader call that receives it.
  class Row {
   public:
    explicit Row(sqlite3_stmt* st) : st(st) {}
    std::int64_t int64(int column) const;
    double dbl(int column) const;
    std::string str(int column) const;  // NULL reads as ""
    bool isNull(int column) const;
    bool isInteger(int column) const;

   private:
    sqlite3_stmt* st;
  };

  // Run on the new connection before anything is changed in the file; what
  // it throws ends the constructor.
  using Check = std::function<void(Database&)>;
  // Opens or creates the file at `path` (its folder must exist), runs
  // `check`, then sets WAL, NORMAL synchronisation and the full page cache,
  // and leaves the journal's checkpoints to a Checkpointer. A path that is
  // there but is not a regular file (a device, a folder) is refused before
  // SQLite sees it, so nothing is made beside it; a file SQLite could only
  // open for reading is refused with Cause::unwritable.
  // `readOnly` opens an existing file only for reading (for a file or folder
  // that cannot be written); every write then fails. The commits a writer
  // left in the write-ahead journal beside the file are read with it; only
  // when they cannot be (the journal's index is missing and cannot be made)
  // is the file read as it stands, taken as unchanging, and `journalUnread`
  // is true.
  // Throws DBError "Can't open the index at PATH", or a pragma's error.
  explicit Database(const std::string& path, const Check& check = {}, bool readOnly = false);
  ~Database();
  Database(const Database&) = delete;

  // Opened read-only, and the journal beside the file could not be read.
  bool journalUnread() const { return journalUnread_; }
  Database& operator=(const Database&) = delete;

  // Runs `sql` with `args` bound to ?1, ?2... and returns what `reader` made of
  // each row, in SQLite's order. Throws DBError; no partial result is returned.
  template <class Reader>
  auto rows(const std::string& sql, const std::vector<Val>& args, Reader reader) {
    std::vector<std::invoke_result_t<Reader&, const Row&>> out;
    Held held(lock);
    step(sql, args, [&](const Row& r) { out.push_back(reader(r)); });
    return out;
  }

  // Runs `sql` to completion, discarding rows, and returns the connection's
  // last inserted row id (meaningful only right after an INSERT that inserted).
  std::int64_t run(const std::string& sql, const std::vector<Val>& args = {});

  // The version of the file the statement running right now reads, as
  // SQLite counts it: it moves on with every change by any connection,
  // this one included. Meaningful only inside a reader call of `rows`.
  std::uint32_t dataVersion();

  // The page cache's size, which also bounds what one sort (an index built
  // in one go) holds in memory before it goes on in a temporary file: `full`,
  // 64 MiB, as opened, for lookups; `lean`, 8 MiB, for a fill that writes
  // each page once and reads few back. Throws DBError.
  enum class PageCache { full, lean };
  void pageCache(PageCache size);

  // Runs `body` between BEGIN IMMEDIATE and COMMIT, holding the lock all the
  // way. On any error the work is rolled back and the first error is rethrown
  // (never an error of the rollback itself). `Commit::copiedLater` is for one
  // large commit that no others follow at once (the lookup indexes built at
  // the end of a first fill): its journal is copied back on the
  // checkpointer's thread even past the commit's limit, so the commit does
  // not wait for the copy and the disk; the commits after it copy it
  // themselves if it is still past the limit then.
  enum class Commit { copiedAtLimit, copiedLater };
  void transaction(const std::function<void()>& body, Commit commit = Commit::copiedAtLimit);

 private:
  void step(const std::string& sql, const std::vector<Val>& args, const std::function<void(const Row&)>& each)
      REQUIRES(lock);
  std::int64_t runHeld(const std::string& sql, const std::vector<Val>& args = {}) REQUIRES(lock);
  DBError failure(const std::string& sql) const REQUIRES(lock);
  void walJournal() REQUIRES(lock);
  // Opens `name` (a path, or a file: URI) with `flags`; `path` names the file in the error.
  void open(const std::string& name, int flags, const std::string& path) REQUIRES(lock);
  void openReadOnly(const std::string& path, const Check& check) REQUIRES(lock);
  void close() REQUIRES(lock);
  void backgroundCheckpoints() REQUIRES(lock);

  RecursiveMutex lock;
  sqlite3* h GUARDED_BY(lock) = nullptr;
  // Moves the journal back into the file off the committing thread; absent
  // for a file opened read-only.
  std::unique_ptr<Checkpointer> checkpointer;
  // The commit running now leaves even a journal past the limit to the checkpointer.
  bool copyLater GUARDED_BY(lock) = false;
  bool journalUnread_ = false;
  // A prepared statement and whether a call is running it right now.
  struct Cached {
    sqlite3_stmt* st;
    bool busy = false;
  };
  std::unordered_map<std::string, Cached> cache GUARDED_BY(lock);
};

}  // namespace tolvane
