#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Path.h"
#include "capture/Shot.h"
#include "match/Reason.h"
#include "store/FileRow.h"

namespace tolvane {

// How sure the finder is that a file is the JPEG's original, ordered
// name < likely < sure. `name` means only the frame number agrees and the
// pictures have to be compared by eye.
enum class Sureness { name = 1, likely = 2, sure = 3 };

// The sureness with the given raw value, or nothing for any other integer.
inline std::optional<Sureness> surenessFrom(std::int64_t value) {
  if (value < 1 || value > 3) return std::nullopt;
  return static_cast<Sureness>(value);
}

// One file holding a match, on one drive, as it was at search time. Plain
// value; identified by `id`, the index's file row id.
struct Copy {
  std::int64_t id = 0;
  std::string drive;  // the drive's name; empty when the search was not given its drive
  std::string driveID;
  std::string relative;             // path from the drive's mount point
  std::optional<std::string> path;  // full path; absent when the drive was not connected
  bool network = false;
  bool startup = false;  // the drive is the startup disk's home folder
  // A file a copy-out made (PhotoIndex::delivered): a copy handed on, never
  // the raw it was copied from, so it comes after every other copy.
  bool delivered = false;
  // The names of the editors' sidecars that lie beside the file (copying/
  // Sidecars.h), looked for by the search only for copies in reach.
  std::vector<std::string> sidecars{};

  // The folder of the file within its drive; empty at the drive's top.
  std::string folder() const { return Path::parent(relative); }

  bool operator==(const Copy&) const = default;
};

// One distinct file found for a JPEG, with every copy of it, ordered with
// reachable copies first. Plain value; identified by its first copy's id.
struct Match {
  std::string name;
  std::int64_t size = 0;
  Kind kind = Kind::raw;
  std::string captured;  // EXIF capture text when any copy has one, else empty
  Sureness sureness = Sureness::name;
  Reason reason = Reason::noTime;  // the evidence for `sureness`
  bool sameName = false;           // found through its frame number, not by capture time alone
  std::vector<Copy> copies;
  std::int64_t hours = 0;  // how far the camera's clock was moved, for Reason::clockMoved
  // A DNG under 4,000,000 bytes, an editor's reduced copy: never the full
  // raw, so never more than likely.
  bool smallDng = false;

  // Only the frame number agrees, and the file is a raw that the JPEG's
  // camera maker does not write: it comes after every other candidate.
  bool otherMaker() const { return reason == Reason::otherMaker; }

  // The first copy's id; 0 without copies.
  std::int64_t id() const { return copies.empty() ? 0 : copies.front().id; }
  // The path of the first reachable copy; absent when none is reachable.
  std::optional<std::string> path() const {
    for (const Copy& copy : copies)
      if (copy.path) return copy.path;
    return std::nullopt;
  }

  bool operator==(const Match&) const = default;
};

// The result of one search for one JPEG: what its header said, the
// candidates best first, how many other files of its frame numbers were
// looked at (same name and size counted once), and the camera's own JPEG when
// no candidate reached `likely`. `Answer()` is the empty answer; the fields
// may be given in order, each one left out taking its default. Like Copy and
// Match, a plain value with no shared state, safe to hand between threads.
struct Answer {
  Answer() = default;
  explicit Answer(Shot shot, std::vector<Match> matches = {}, std::int64_t others = 0,
                  std::optional<Match> cameraJpeg = std::nullopt)
      : shot(std::move(shot)), matches(std::move(matches)), others(others), cameraJpeg(std::move(cameraJpeg)) {}

  Shot shot;
  std::vector<Match> matches;
  std::int64_t others = 0;
  std::optional<Match> cameraJpeg;

  // The first match; absent when there are none.
  std::optional<Match> best() const {
    if (matches.empty()) return std::nullopt;
    return matches.front();
  }

  bool operator==(const Answer&) const = default;
};

}  // namespace tolvane
