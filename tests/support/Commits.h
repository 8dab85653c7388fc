#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace tolvane::test {

// Watches the transactions that other connections commit to an SQLite file
// in WAL mode, from construction on. It empties the write-ahead log and then
// holds a read transaction open, which keeps SQLite from copying the log back
// into the file, so every later commit stays in the log. `after` rebuilds the
// file as it stood right after each of those commits, from a copy of the file
// and of the log cut there, and runs a query on it. Use from one thread; the
// writers must still have the file open when `after` is called.
class Commits {
 public:
  explicit Commits(const std::string& dbPath);
  ~Commits();
  Commits(const Commits&) = delete;
  Commits& operator=(const Commits&) = delete;

  // For each commit since construction, in order: the rows of `sql` on the
  // file as it stood right after it, columns joined by "|", rows by "\n".
  std::vector<std::string> after(const std::string& sql) const;

 private:
  std::string path;
  sqlite3* reader = nullptr;
};

// The rows of `sql` on the file at `dbPath` as it stands, in the form `after` gives.
std::string query(const std::string& dbPath, const std::string& sql);

}  // namespace tolvane::test
