#pragma once

#include <optional>
#include <string>

#include "store/Database.h"

namespace tolvane {

// The layouts of the index file, numbered by its user_version, and the steps
// from each to the next, one function each (docs/index-format.md):
//   0  a file from before versioning;
//   1  capture times and camera models as text (from 0: every folder is
//      listed again and every drive read to the end again);
//   2  capture times as integer seconds and camera models by their number in
//      `models`, about half the bytes a dated file took (from 1: the files
//      table written anew);
//   3  the columns that later writes rely on, which every open used to add
//      where they were missing: the reconnect address, the raw counts kept
//      by every write, and when each folder's listing began (from 2: each
//      added where missing, the counts counted once from the rows);
//   4  each folder's own size when it was listed (from 3: NULL, unknown,
//      so every folder is listed once more);
//   5  the files that copy-outs made, by drive, folder and name, so that a
//      delivered copy is never taken for the raw it was copied from (from
//      4: the table added, empty: earlier copy-outs were not remembered);
//   6  prints of the photo's own shape (from 5: every print but a NEF's and
//      a DNG's goes, to be made again without a thumbnail's black bands).
// A file is brought from its version to today's one step at a time; a new
// file is made at 0 in today's tables and takes every step, which change
// nothing in it but the columns steps 3 and 4 add. Stateless; every function runs
// on the Database it is given, inside the caller's transaction.
namespace IndexLayout {

constexpr int compact = 2;    // capture times as seconds, models by number
constexpr int kept = 3;       // addresses, raw counts and listing starts are columns of every file
constexpr int sized = 4;      // folders keep their own size
constexpr int delivered = 5;  // the files copy-outs made are remembered
constexpr int reprinted = 6;  // no print keeps a thumbnail's black bands
constexpr int current = reprinted;

// The files table and the camera models it names, as made in today's layout.
// `captured` has no type, so it keeps what it is given: NULL for a file never
// read, 0 for one read without a time, the UTC seconds of a valid capture
// text, or, from an older file, a text that is no valid time, kept as it was.
extern const char* const filesTable;
extern const char* const modelsTable;
// The index of each folder's files.
extern const char* const folderIndex;
// The files copy-outs made: the drive and the folder on it that a copy-out
// wrote into, and the name it gave each file there.
extern const char* const deliveredTable;

// The file's user_version. Throws DBError.
int version(Database& db);

// Brings a file at `from` up to today's layout one version at a time, each
// step setting the version it reaches. The tables of today's layout must
// exist (as made for a new file, or as an older file has them). Throws
// DBError; inside a transaction nothing of a failed step stays.
void stepUp(Database& db, int from);

// Whether `table` has a column named `column`. Throws DBError.
bool hasColumn(Database& db, const char* table, const char* column);

// A capture text as the compact layout stores it, and back from a column.
Val storedTime(const std::string& captured);
std::optional<std::string> capturedAt(const Database::Row& row, int column);

}  // namespace IndexLayout

}  // namespace tolvane
