#include "store/Checkpointer.h"

#include <sqlite3.h>

#include <system_error>

namespace tolvane {

Checkpointer::Checkpointer(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    h = nullptr;
    return;
  }
  try {
    thread = std::thread([this] { loop(); });
  } catch (const std::system_error&) {
    sqlite3_close(h);
    h = nullptr;
  }
}

Checkpointer::~Checkpointer() {
  if (!thread.joinable()) return;
  {
    Held held(lock);
    stopping = true;
  }
  cond.notifyAll();
  thread.join();
  sqlite3_close(h);
}

void Checkpointer::nudge() {
  {
    Held held(lock);
    asked = true;
  }
  cond.notifyAll();
}

void Checkpointer::loop() {
  for (;;) {
    {
      Held held(lock);
      while (!asked && !stopping) cond.wait(lock);
      if (stopping) return;
      asked = false;
    }
    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

}  // namespace tolvane
