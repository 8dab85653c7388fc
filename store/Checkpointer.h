#pragma once

#include <string>
#include <thread>

#include "base/ThreadSafety.h"

struct sqlite3;

namespace tolvane {

// Copies what the write-ahead journal of an SQLite file holds back into the
// file, on a thread and a connection of its own, so that the thread that
// commits never waits for the copy or for the disk to sync it. `nudge` asks
// for one copy; asks that come while one runs make one more copy after it.
// Each copy is SQLite's passive checkpoint: it never waits for, nor holds up,
// readers and the writer, and it leaves the journal to be started again from
// its beginning by the next write. Failures are ignored: the journal keeps
// the data, and the next copy, or the last connection to close, moves it.
//
// Construction opens the connection and starts the thread; `started` says
// whether both worked (when not, the owner checkpoints the usual way).
// `nudge` may be called from any thread; destruction waits for a copy under
// way and closes the connection.
class Checkpointer {
 public:
  explicit Checkpointer(const std::string& path);
  ~Checkpointer() EXCLUDES(lock);
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  bool started() const { return thread.joinable(); }
  void nudge() EXCLUDES(lock);

 private:
  void loop() EXCLUDES(lock);

  sqlite3* h = nullptr;  // used by `thread` alone once it runs
  Mutex lock;
  CondVar cond;
  bool asked GUARDED_BY(lock) = false;
  bool stopping GUARDED_BY(lock) = false;
  std::thread thread;
};

}  // namespace tolvane
