#pragma once

#include <optional>
#include <string>

#include "store/Database.h"

namespace tolvane {

// The layouts of the index file, numbered by its user_version, and the steps
// from each to the next. Version 0 is a file from before versioning, 1 the
// layout with capture times and camera models as text, 2 today's: capture
// times as integer seconds and camera models by their number in `models`,
// which takes about half the bytes a dated file took. Stateless; every
// function runs on the Database it is given, inside the caller's
// transaction for the steps.
namespace IndexLayout {

constexpr int compact = 2;  // capture times as seconds, models by number
constexpr int current = compact;

// The files table and the camera models it names, as made in today's layout.
// `captured` has no type, so it keeps what it is given: NULL for a file never
// read, 0 for one read without a time, the UTC seconds of a valid capture
// text, or, from an older file, a text that is no valid time, kept as it was.
extern const char* const filesTable;
extern const char* const modelsTable;

// The file's user_version. Throws DBError.
int version(Database& db);

// Brings a file at `from` up to today's layout one version at a time, each
// step setting the version it reaches. The tables of today's layout must
// exist (as made for a new file, or as an older file has them). Throws
// DBError; inside a transaction nothing of a failed step stays.
void stepUp(Database& db, int from);

// A capture text as the compact layout stores it, and back from a column.
Val storedTime(const std::string& captured);
std::optional<std::string> capturedAt(const Database::Row& row, int column);

}  // namespace IndexLayout

}  // namespace tolvane
