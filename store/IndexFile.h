#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/IndexPlace.h"
#include "store/PhotoIndex.h"

namespace tolvane {

// The index's file: where it lives (store/IndexPlace.h: folder(), path(),
// oldFolder()), its folder made and an old one moved, and the index opened
// as the program opens it. Stateless; any thread.
namespace IndexFile {

// Creates folder() with any missing folders above it; a folder that is
// already there is success. When folder() holds no index but oldFolder()
// does, moves it there with its "-wal" and "-shm" files (the journal first,
// the index last, so that a move cut short is finished by the next one), and
// removes the old folders the move left empty. Never makes oldFolder().
// Raises Failure "Can't create the folder PATH: " or "Can't move the index
// from OLD to NEW: " and the system's reason.
void makeFolder();

// Why no file may be made in `folder` (the system's reason, such as
// "Permission denied" or "Read-only file system"), found by making and
// removing a hidden file there; nothing when one can, or when the folder
// fails for another reason (it is missing, say).
std::optional<std::string> unwritable(const std::string& folder);

// What is wrong with an index, as facts for the front ends to put in words.
struct Problem {
  enum class Kind {
    newer,     // a newer version of the program made it
    full,      // the disk it is on is full
    folder,    // its folder `path` can't be written: `reason`, the system's
    file,      // its file `path` can't be written: `reason`
    notIndex,  // `path` is no index, nor any SQLite file; it was left as it is
    stuck,     // it is damaged, and `path` can't be set aside: `reason`
  };
  Kind kind = Kind::newer;
  std::string path;
  std::string reason;
  // Of an index only read: the journal whose last changes can't be read
  // from it ("PATH-wal"); empty when it was read.
  std::string unreadJournal;
  bool operator==(const Problem&) const = default;
};

// The index as the program opens it, and what the user is to be told of it.
struct Opened {
  enum class Notice {
    none,
    readOnly,  // only read, for `problem`: its file or folder can't be written, the disk is full, or it is newer
    replaced,  // it was damaged: set aside as `aside`, and a fresh one made
  };
  std::shared_ptr<PhotoIndex> index;
  Notice notice = Notice::none;
  Problem problem{};
  std::string aside{};
};

// Raised by `open` when the index can't be had for one of its problems.
// The description is for developers; the front ends say `problem`.
struct Refused : DBError {
  explicit Refused(Problem problem)
      : DBError("the index at " + problem.path + " can't be opened (problem " +
                std::to_string(static_cast<int>(problem.kind)) + ")"),
        problem(std::move(problem)) {}
  Problem problem;
};

// Opens the index at `path` as the program does. An index that can't be
// written (its file or its folder), or that a newer version of the program
// made, is opened only for reading. A damaged one (SQLite finds it
// malformed, or it is shorter than its own header says) is renamed beside
// itself, with the date and time in its new name, never deleted, with its
// journal files; a fresh index is made in its place. A file that is not an
// SQLite file at all is taken for damaged only at the program's own place,
// `path()`; anywhere else it is refused and left as it is. Raises Refused
// for those problems, DBError (or the Failure of the checks) for others,
// when no index can be had.
Opened open(const std::string& path);

}  // namespace IndexFile

}  // namespace tolvane
