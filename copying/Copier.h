#pragma once

#include <functional>
#include <stdexcept>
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

// Asked between blocks while a file is copied and compared: true ends the
// copy of that file at once. Called on the copying thread.
using Stop = std::function<bool()>;

// Thrown by `copy` when `stop` said so; the partial copy has been removed.
struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stopped") {}
};

// Why one file was not copied, as facts for the front ends to put in words:
// the step that failed, the file's name, the folder or name the step was
// about, and the system's errno (0 for `notRegular` and `mismatch`). To add
// a step, give it words and a code in both front ends (ui/Words, cli/Words).
struct Fault {
  enum class Step {
    lookThrough,   // the target folder `place` could not be looked through
    open,          // the source could not be opened
    read,          // the source could not be read
    notRegular,    // the source is not a regular file
    make,          // the copy could not be made in the folder `place`
    copyInto,      // the bytes could not be copied into the folder `place`
    attributes,    // the copy's permissions and times could not be set
    writeOut,      // the copy could not be flushed to the disk in the folder `place`
    mismatch,      // the copy read back differs from the source, so it was thrown away
    rename,        // the verified copy could not be given the name `place`
    notAnswering,  // the share `place` it lies on isn't answering (the copy-out's, not `copy`'s)
    taken,         // the name `place` it was to have holds a different file (`copyAs`)
  };
  Step step;
  std::string name;
  std::string place;
  int error = 0;
  bool operator==(const Fault&) const = default;
};

// Thrown by `copy` for a file that could not be copied.
struct Failed : std::runtime_error {
  explicit Failed(Fault fault) : std::runtime_error("the copy of " + fault.name + " failed"), fault(std::move(fault)) {}
  Fault fault;
};

// Copies the file at `source` into `folder` (both absolute paths) without
// ever replacing a file. The copy takes the source's name N or, while the
// name holds a different file, stem_b2.ext, stem_b3.ext... (the extension as
// written in N); a name met on the way that already holds the same bytes
// gives `already`. The copy is written to a hidden ".UUID.part" file in the
// folder with the source's permissions and times, flushed to the disk, read
// back and compared byte by byte, and only then moved to its name, in one
// step that fails when the name is taken: a copy-out beside this one that
// took the name meanwhile makes this one go on to the next free name, or
// give `already` when it placed the same bytes there. A source
// that is not a regular file (a FIFO, a device) is refused without waiting
// on it.
//
// Blocking; safe from any thread. Throws Failed with the fault, which for a
// copy that did not match is Step::mismatch. After a failure no temporary
// file is left behind, unless it could not be removed.
Result copy(const std::string& source, const std::string& folder, const Stop& stop = {});

// Makes `folder` when nothing is there yet, as a file manager makes a
// folder whose name was typed: the folder itself, inside one that is there.
// Anything already at the path is left as it is. Returns 0, or the system's
// errno when it cannot be made. Blocking; any thread.
int makeFolder(const std::string& folder);

// Copies the file at `source` into `folder` under exactly the name `name`,
// as `copy` does but for the name: while `name` holds a different file,
// nothing is written and Failed is thrown with Step::taken. For a file that
// belongs beside another under that one's new name (an editor's sidecar
// beside its raw). Blocking; safe from any thread.
Result copyAs(const std::string& source, const std::string& folder, const std::string& name, const Stop& stop = {});

// Removes the hidden partial files that copies killed part way left in
// `folder`: only names of the exact form ".UUID.part" (upper-case UUID) that
// are regular files no running copy holds. Failures are passed over.
// Blocking; safe from any thread.
void removeLeftovers(const std::string& folder);

// Removes the partial file of every copy running in this process. Safe to
// call from a signal handler (it only calls unlink), so that a process ended
// by a signal leaves no partial file behind.
void removePartials() noexcept;

// The last step of `copy`: gives the file at `temporary` the name `target`
// in the same folder, and fails if anything exists at `target`, even a file
// that appeared after the name was chosen. Throws std::system_error with the
// system's error (EEXIST for a taken name); the temporary file then stays.
void place(const std::string& temporary, const std::string& target);

}  // namespace tolvane::Copier
