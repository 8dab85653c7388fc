#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "copying/Copier.h"
#include "store/Database.h"
#include "store/IndexFile.h"

namespace tolvane {

// What one copy-out did: files newly copied and checked, files that were
// already in the folder, the editors' sidecars copied beside them (or
// already there), the fault of each file that failed, in the order
// the files were copied (a raw only on a share that isn't answering is one,
// of Step::notAnswering), the files not copied because the copy-out was
// stopped, each file that is in the folder under another name, and the raws
// it could not reach. Plain value; any thread.
struct CopyReport {
  struct Renamed {
    std::string name;    // the raw's own name
    std::string landed;  // the name it has in the folder
    bool operator==(const Renamed&) const = default;
  };
  // Found raws that lie only on one drive that is away: its name, whether
  // it is a share, and how many.
  struct Away {
    std::string drive;
    bool network = false;
    int raws = 0;
    bool operator==(const Away&) const = default;
  };

  int copied = 0;
  int already = 0;
  std::vector<Copier::Fault> failures;
  int notReached = 0;
  std::vector<Renamed> renamed;
  std::vector<Away> away{};
  int sidecars = 0;

  bool operator==(const CopyReport&) const = default;
};

// How far a running copy-out has come: it is copying the `at`th file of
// `total`, counting from 1.
struct CopyProgress {
  std::int64_t at = 1;
  std::int64_t total = 0;
  bool operator==(const CopyProgress&) const = default;
};

// Why the index may not hold every raw on the connected drives, so that
// answers may miss some: it can only be read, a drive's last read could not
// be stored in it (`drive`, its name; `cause`, and `detail`, the index's
// description), or a drive hasn't been read to its end (`drive`). Plain
// value; any thread.
struct Behind {
  enum class Kind { readOnly, notStored, unread, notAnswering };
  Kind kind = Kind::readOnly;
  std::string drive;
  DBError::Cause cause = DBError::Cause::other;
  std::string detail;
  bool operator==(const Behind&) const = default;
};

// One message for the user, which the window shows in an alert and a front
// end without a window prints: a kind and the few names and numbers it
// needs, never words; each front end says it in its own (ui/Words,
// cli/Words). `error()` says whether something went wrong (an index or a
// folder that would not open, a share that would not connect, a copy-out
// with failures) or the user is only told something. To add a kind: add it
// at the end of `Kind`, say which fields it fills and whether it is an
// error, and give it words in both front ends. Plain value; any thread.
struct Message {
  enum class Kind {
    indexWontOpen,        // the index would not open: `index`, its problem, or else `detail`, its description
    indexReadOnly,        // the index is only read, for `index`, its problem; searches use it as it is,
                          // and drives aren't read into it
    indexReplaced,        // the index was damaged: set aside as `path`, and a fresh one started
    failed,               // a search, look harder or look by picture failed: `detail`, the index's description
    copied,               // a copy-out ended: `report`
    nothingToCopy,        // no found raw can be read now: `report`, with only the raws on drives away and on
                          // shares that aren't answering
    gone,                 // a file to show isn't there any more; the drives are looked at again
    allChecked,           // look harder ended without being stopped: `count` raws read folder by folder
    nothingAlike,         // look by picture ended, and nothing looks like the pictures; with `behind`, a
                          // share that wasn't answering, whose previews weren't read
    wontConnect,          // the share `name` (drive id `drive`) would not mount: `detail`, the desktop's reason
    alreadyRaw,           // the drop held raws but no picture
    noPictures,           // the drop held no picture
    leftOut,              // a drop was cut at 2,000 pictures: `count` more were left out
    notAnswering,         // the share `name` (drive id `drive`, when it is known) isn't answering
    droppedNotAnswering,  // the same, so what was dropped from it was left out; the rest was taken
    cannotRead,           // a path given can't be read: `path`, and `detail`, the system's reason
    notStored,            // the index couldn't take what a drive's read found: `behind`
    checkedPartly,        // look harder ended, but the index may not hold every raw: `behind`, `count` raws read
  };

  Kind kind = Kind::failed;
  std::string name;
  std::string drive;
  std::string path;
  std::string detail;
  std::int64_t count = 0;
  std::optional<CopyReport> report;  // present for `copied` and `nothingToCopy`
  std::optional<IndexFile::Problem> index{};
  std::optional<Behind> behind{};

  // Whether something went wrong, rather than the user only being told.
  bool error() const {
    switch (kind) {
      case Kind::copied:
      case Kind::nothingToCopy:
        return report && !report->failures.empty();
      case Kind::gone:
      case Kind::nothingAlike:
        return behind.has_value();
      case Kind::allChecked:
      case Kind::leftOut:
      case Kind::indexReplaced:
        return false;
      default:
        return true;
    }
  }

  static Message of(Kind kind) {
    Message m;
    m.kind = kind;
    return m;
  }
  static Message failure(Kind kind, std::string detail) {
    Message m = of(kind);
    m.detail = std::move(detail);
    return m;
  }
  static Message copiedOut(CopyReport report, Kind kind = Kind::copied) {
    Message m = of(kind);
    m.report = std::move(report);
    return m;
  }

  // What the user is told of the index as `IndexFile::open` opened it
  // (indexReadOnly, indexReplaced); none when it opened as it should.
  static std::optional<Message> notice(const IndexFile::Opened& opened) {
    if (opened.notice == IndexFile::Opened::Notice::none) return std::nullopt;
    Message m = of(opened.notice == IndexFile::Opened::Notice::readOnly ? Kind::indexReadOnly : Kind::indexReplaced);
    if (m.kind == Kind::indexReadOnly) m.index = opened.problem;
    else m.path = opened.aside;
    return m;
  }

  bool operator==(const Message&) const = default;
};

}  // namespace tolvane
