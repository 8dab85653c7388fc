#pragma once

#include <string>

namespace tolvane::Copier {

// What `copy` did, with the file's final path in the target folder: `copied`,
// a new copy was written there and verified; `already`, a file with the same
// contents was there and nothing was written.
struct Result {
  enum Case { copied, already };
  Case is;
  std::string path;

  bool operator==(const Result&) const = default;
};

// Copies the file at `source` into `folder` (both absolute paths) without
// ever replacing a file. The copy takes the source's name N or, while the
// name holds a different file, stem_b2.ext, stem_b3.ext... (the extension as
// written in N); a name met on the way that already holds the same bytes
// gives `already`. The copy is written to a hidden ".UUID.part" file in the
// folder with the source's permissions and times, flushed to the disk, read
// back and compared byte by byte, and only then moved to its name.
//
// Blocking; safe from any thread. Throws Failure whose description is the
// line to report: N, ": ", and why, which for a copy that did not match is
// exactly "the copy didn't match, so it was thrown away". After a failure no
// temporary file is left behind, unless it could not be removed.
Result copy(const std::string& source, const std::string& folder);

// The last step of `copy`: gives the file at `temporary` the name `target`
// in the same folder, and fails if anything exists at `target`, even a file
// that appeared after the name was chosen. Throws std::system_error with the
// system's error (EEXIST for a taken name); the temporary file then stays.
void place(const std::string& temporary, const std::string& target);

}  // namespace tolvane::Copier
