/*
 * Runs SQLite's passive checkpoints on a background thread. Callers set a flag under the lock and
 * wake the loop, which clears the flag and then copies unlocked, so requests made during a copy
 * merge into one further round. Destruction sets a second flag, joins the thread, then closes the
 * connection.
 */
#include "store/Checkpointer.h"

#include <sqlite3.h>

#include <system_error>

#include "base/Log.h"

namespace tolvane {

Checkpointer::~Checkpointer() {
  std::thread running;
  {
    Held held(lock);
    stopping = true;
    // Taken out so that the join runs without the lock, which the loop needs to see `stopping`.
    running.swap(thread);
  }
  if (!running.joinable()) return;
  cond.notifyAll();
  running.join();
  Held held(lock);
  sqlite3_close(h);
}

bool Checkpointer::nudge() {
  {
    Held held(lock);
    if (!thread.joinable() && !start()) return false;
    asked = true;
  }
  cond.notifyAll();
  return true;
}

bool Checkpointer::start() {
  if (failed || stopping) return false;
  if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
      sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK) {
    try {
      thread = std::thread([this] { loop(); });
      return true;
    } catch (const std::system_error&) {
    }
  }
  Log::failure("checkpointer of " + path + " (commits copy the journal themselves)",
               h ? sqlite3_errmsg(h) : "no thread");
  // A failed open can still leave a handle to release; closing null does nothing.
  sqlite3_close(h);
  h = nullptr;
  failed = true;
  return false;
}

void Checkpointer::loop() {
  for (;;) {
    sqlite3* connection;
    {
      Held held(lock);
      while (!asked && !stopping) cond.wait(lock);
      // Tested before `asked` is acted on, so a request pending at shutdown is dropped.
      if (stopping) return;
      asked = false;
      connection = h;
    }
    // Outside the lock, so that commits asking for the next copy never wait for this one.
    if (const int result = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        result != SQLITE_OK && result != SQLITE_BUSY)
      Log::failure("checkpoint of " + path + " (left to the next one)", sqlite3_errmsg(connection));
  }
}

}  // namespace tolvane
