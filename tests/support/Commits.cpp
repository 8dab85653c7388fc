/*
 * Reads the write-ahead log of an SQLite file directly to find what a query would have given after
 * each commit. The constructor pins the log with an open read transaction, `after` walks its
 * frames and passes each rebuilt copy to `query`, and the destructor ends the transaction. A
 * failure to open a file or prepare a statement is reported to the running test, not thrown.
 */
#include "support/Commits.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>

#include "support/TempDir.h"

namespace tolvane::test {

namespace {

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Without the cast, a byte of 0x80 or more could be sign-extended and overwrite the higher bits.
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::string rowsOf(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    return {};
  }
  std::string out;
  for (bool first = true; sqlite3_step(st) == SQLITE_ROW; first = false) {
    if (!first) out += "\n";
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      if (c) out += "|";
      // A NULL column gives a null pointer and is left empty, so it looks the same as an empty
      // string.
      if (const unsigned char* text = sqlite3_column_text(st, c)) out += reinterpret_cast<const char*>(text);
    }
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace

Commits::Commits(const std::string& dbPath) : path(dbPath) {
  if (sqlite3_open(path.c_str(), &reader) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
  // A connection knows the file is in WAL mode only once it has read it.
  rowsOf(reader, "SELECT count(*) FROM sqlite_master");
  int log = -1, copied = -1;
  // Outside WAL mode the call can succeed but leaves log at -1, so testing for 0 catches that too.
  if (sqlite3_wal_checkpoint_v2(reader, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log, &copied) != SQLITE_OK || log != 0)
    ADD_FAILURE() << "cannot empty the log of " << path << ": " << sqlite3_errmsg(reader);
  rowsOf(reader, "BEGIN");
  // BEGIN alone takes no snapshot; the read transaction starts with this first SELECT.
  rowsOf(reader, "SELECT count(*) FROM sqlite_master");
}

Commits::~Commits() {
  rowsOf(reader, "COMMIT");
  sqlite3_close(reader);
}

std::vector<std::string> Commits::after(const std::string& sql) const {
  // The log: a 32-byte header, then frames of a 24-byte header and a page.
  // A frame whose second word is not zero ends a commit.
  const std::string log = readFile(path + "-wal");
  if (log.size() < 32) return {};
  // The header's third word is the page size: with 4096-byte pages a frame takes 4120 bytes.
  const std::size_t frame = 24 + bigEndian(log, 8);
  const std::string file = readFile(path);
  std::vector<std::string> out;
  TempDir scratch;
  for (std::size_t at = 32; at + frame <= log.size(); at += frame) {
    // Each frame repeats the header's two salt words; others mark leftovers from before the log
    // was restarted.
    if (bigEndian(log, at + 8) != bigEndian(log, 16) || bigEndian(log, at + 12) != bigEndian(log, 20)) break;
    if (bigEndian(log, at + 4) == 0) continue;
    const std::string copy = scratch / (std::to_string(out.size()) + ".db");
    writeFile(copy, file);
    writeFile(copy + "-wal", log.substr(0, at + frame));
    out.push_back(query(copy, sql));
  }
  return out;
}

std::string query(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK) out = rowsOf(db, sql);
  else ADD_FAILURE() << "cannot open " << dbPath;
  sqlite3_close(db);
  return out;
}

}  // namespace tolvane::test
