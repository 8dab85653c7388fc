#include "store/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tolvane {

namespace {

// SQLite's "static" destructor marker: bound text is used where it lies,
// without a copy. The arguments outlive every use, since a statement's
// bindings are cleared before the call that bound them returns.
const sqlite3_destructor_type unowned = SQLITE_STATIC;

// The journal's size, in pages, that sets off a checkpoint on the
// checkpointer's thread (SQLite's own default for the one at commit).
constexpr int journalPages = 1000;
// While commits keep coming, a checkpoint on another thread never catches up
// with them, and the journal, which starts again from its beginning only
// once all of it is copied, grows for as long as they come. Past this size
// (40 MiB in 4 KiB pages) the commit checkpoints itself, as SQLite would,
// so that the next one starts the journal again.
constexpr int journalLimit = 10 * journalPages;

// The first `count` characters of a UTF-8 text, never cutting a character.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return text.substr(0, i);
}

// The URI of the file at `path` with `query`. The path's bytes stay as they
// are, with those that mean something in a URI percent-encoded.
std::string fileUri(const std::string& path, const char* query) {
  // An absolute path follows an empty authority: file:///folder/index.db.
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '%' || byte == '?' || byte == '#' || byte < 0x21 || byte >= 0x7F) {
      static const char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[byte >> 4];
      uri += hex[byte & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// What kind of trouble SQLite's last failure on `h` is. A write that fails
// for want of room or of the right to write comes as an I/O error, with
// the system's error beside it.
DBError::Cause causeOf(sqlite3* h) {
  switch (sqlite3_errcode(h)) {
    case SQLITE_FULL:
      return DBError::Cause::full;
    case SQLITE_READONLY:
      return DBError::Cause::unwritable;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DBError::Cause::damaged;
    case SQLITE_IOERR:
      switch (sqlite3_system_errno(h)) {
        case ENOSPC:
        case EDQUOT:
          return DBError::Cause::full;
        case EROFS:
        case EACCES:
        case EPERM:
          return DBError::Cause::unwritable;
      }
      break;
  }
  return DBError::Cause::other;
}

}  // namespace

std::int64_t Database::Row::int64(int column) const { return sqlite3_column_int64(st, column); }

double Database::Row::dbl(int column) const { return sqlite3_column_double(st, column); }

std::string Database::Row::str(int column) const {
  const unsigned char* text = sqlite3_column_text(st, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
              : std::string();
}

bool Database::Row::isNull(int column) const { return sqlite3_column_type(st, column) == SQLITE_NULL; }

bool Database::Row::isInteger(int column) const { return sqlite3_column_type(st, column) == SQLITE_INTEGER; }

Database::Database(const std::string& path, const Check& check, bool readOnly) {
  // SQLite would take a device or a folder for a file and make its journal
  // beside it (/dev/null-journal).
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw DBError("Can't open the index at " + path + ": it isn't a file");
  Held held(lock);
  try {
    if (readOnly) {
      openReadOnly(path, check);
    } else {
      open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path);
      // SQLite opens a file it may not write for reading only, without a word.
      if (sqlite3_db_readonly(h, "main") == 1)
        throw DBError("Can't write the index at " + path, DBError::Cause::unwritable);
      if (check) check(*this);
      walJournal();
      run("PRAGMA synchronous=NORMAL");
      backgroundCheckpoints();
    }
    pageCache(PageCache::full);
  } catch (...) {
    // The destructor does not run for a constructor that throws.
    close();
    throw;
  }
}

void Database::open(const std::string& name, int flags, const std::string& path) {
  // Every use of the connection is under `lock`, so SQLite's own mutexes
  // would only be taken for nothing.
  if (sqlite3_open_v2(name.c_str(), &h, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    h = nullptr;
    throw DBError("Can't open the index at " + path);
  }
  sqlite3_busy_timeout(h, 5000);
}

void Database::openReadOnly(const std::string& path, const Check& check) {
  // A write-ahead journal beside the file holds the last commits of a
  // writer that was stopped before it could copy them back, which the
  // unchanging way of reading would pass over.
  if (exists(path + "-wal")) {
    try {
      open(fileUri(path, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path);
      if (check) check(*this);
      return;
    } catch (const DBError&) {
      // The journal's index is not there and cannot be made in a folder
      // that cannot be written.
      close();
      journalUnread_ = true;
    }
  }
  // As it stands, unchanging, so that SQLite makes no journal files beside it.
  open(fileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path);
  if (check) check(*this);
}

void Database::close() {
  for (auto& [text, cached] : cache) sqlite3_finalize(cached.st);
  cache.clear();
  sqlite3_close(h);
  h = nullptr;
}

void Database::walJournal() {
  // Switching a new file to the write-ahead journal needs the file to itself,
  // and SQLite gives up on that lock at once instead of waiting as the busy
  // timeout waits for others: wait here the same 5 seconds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    try {
      runHeld("PRAGMA journal_mode=WAL");
      return;
    } catch (const DBError&) {
      if ((sqlite3_errcode(h) & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Database::pageCache(PageCache size) {
  run(size == PageCache::lean ? "PRAGMA cache_size=-8192" : "PRAGMA cache_size=-65536");
}

void Database::backgroundCheckpoints() {
  // The file's full name, as SQLite resolved it when it opened the file.
  checkpointer = std::make_unique<Checkpointer>(sqlite3_db_filename(h, "main"));
  // Replaces SQLite's own checkpoint at commit, which would make the thread
  // that commits wait for the copy and for the disk; that stays only for a
  // journal past its limit, or where the checkpointer could not start.
  // Runs inside the commit, which holds the lock.
  sqlite3_wal_hook(
      h,
      [](void* to, sqlite3* db, const char* name, int pages) NO_THREAD_SAFETY_ANALYSIS {
        Database& self = *static_cast<Database*>(to);
        if ((pages >= journalLimit && !self.copyLater) || (pages >= journalPages && !self.checkpointer->nudge()))
          sqlite3_wal_checkpoint(db, name);
        return SQLITE_OK;
      },
      this);
}

Database::~Database() {
  // Before the connection closes, so that this, the last one, copies back
  // what is left in the journal and removes it.
  checkpointer.reset();
  for (auto& [text, cached] : cache) sqlite3_finalize(cached.st);
  sqlite3_close(h);
}

DBError Database::failure(const std::string& sql) const {
  return DBError("Index error: " + std::string(sqlite3_errmsg(h)) + " (" + firstCharacters(sql, 60) + ")", causeOf(h));
}

void Database::step(const std::string& sql, const std::vector<Val>& args, const std::function<void(const Row&)>& each) {
  // The cached statement belongs to this call while it runs; a reader that
  // runs the same text again on this thread gets a statement of its own,
  // which is finalized when that inner call ends.
  Cached* cached = nullptr;
  sqlite3_stmt* st = nullptr;
  if (auto found = cache.find(sql); found != cache.end() && !found->second.busy) {
    cached = &found->second;
    st = cached->st;
  } else {
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      DBError error = failure(sql);
      sqlite3_finalize(st);
      throw error;
    }
    if (!st) return;  // only white space or a comment
    if (found == cache.end()) cached = &cache.emplace(sql, Cached{st}).first->second;
  }

  struct PutBack {
    Cached* cached;
    sqlite3_stmt* st;
    // Runs at the end of `step`, which holds the lock.
    ~PutBack() NO_THREAD_SAFETY_ANALYSIS {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      if (cached) cached->busy = false;
      else sqlite3_finalize(st);
    }
  } putBack{cached, st};
  if (cached) cached->busy = true;

  int n = 1;
  for (const Val& arg : args) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(st, n, v);
          else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(st, n, v);
          else if constexpr (std::is_same_v<T, std::string>)
            sqlite3_bind_text(st, n, v.c_str(), static_cast<int>(v.size()), unowned);
          else if constexpr (std::is_same_v<T, Val::Unowned>)
            // An empty view may point nowhere, which would bind NULL, not "".
            sqlite3_bind_text(st, n, v.text.empty() ? "" : v.text.data(), static_cast<int>(v.text.size()), unowned);
          else sqlite3_bind_null(st, n);
        },
        arg.value());
    ++n;
  }

  int code;
  const Row row(st);
  while ((code = sqlite3_step(st)) == SQLITE_ROW) each(row);
  if (code != SQLITE_DONE) throw failure(sql);
}

std::int64_t Database::run(const std::string& sql, const std::vector<Val>& args) {
  Held held(lock);
  return runHeld(sql, args);
}

std::int64_t Database::runHeld(const std::string& sql, const std::vector<Val>& args) {
  step(sql, args, [](const Row&) {});
  return sqlite3_last_insert_rowid(h);
}

std::uint32_t Database::dataVersion() {
  Held held(lock);
  unsigned int version = 0;
  sqlite3_file_control(h, "main", SQLITE_FCNTL_DATA_VERSION, &version);
  return version;
}

void Database::transaction(const std::function<void()>& body, Commit commit) {
  Held held(lock);
  runHeld("BEGIN IMMEDIATE");
  try {
    body();
    struct Copied {
      bool& later;
      ~Copied() { later = false; }
    } copied{copyLater};
    copyLater = commit == Commit::copiedLater;
    runHeld("COMMIT");
  } catch (...) {
    try {
      runHeld("ROLLBACK");
    } catch (const DBError&) {
      // The error that caused the rollback is the one worth reporting.
    }
    throw;
  }
}

}  // namespace tolvane
