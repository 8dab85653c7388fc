#pragma once

#include <string>
#include <thread>

#include "base/ThreadSafety.h"

struct sqlite3;

namespace tolvane {

// Copies what the write-ahead journal of an SQLite file holds back into the
// file, on a thread and a connection of its own, so that the thread that
// commits never waits for the copy or for the disk to sync it. Each copy is
// SQLite's passive checkpoint: it never waits for, nor holds up, readers and
// the writer, and it leaves the journal to be started again from its
// beginning by the next write. A failed copy is left to the next one: the
// journal keeps the data, and the last connection to close moves it.
//
// The thread and its connection start on the first `nudge`, so that a
// connection that never fills its journal runs no thread. `nudge` asks for
// one copy (asks that come while one runs make one more after it) and says
// whether the thread will make it: false when the thread or its connection
// could not start, and the caller should checkpoint the usual way. Any
// thread; destruction waits for a copy under way and closes the connection.
class Checkpointer {
 public:
  explicit Checkpointer(std::string path) : path(std::move(path)) {}
  ~Checkpointer() EXCLUDES(lock);
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  bool nudge() EXCLUDES(lock);

 private:
  bool start() REQUIRES(lock);
  void loop() EXCLUDES(lock);

  const std::string path;
  Mutex lock;
  CondVar cond;
  bool failed GUARDED_BY(lock) = false;  // the thread or its connection could not start
  bool asked GUARDED_BY(lock) = false;
  bool stopping GUARDED_BY(lock) = false;
  // Opened by the first `nudge`, then used by `thread` alone.
  sqlite3* h GUARDED_BY(lock) = nullptr;
  std::thread thread GUARDED_BY(lock);
};

}  // namespace tolvane
