#pragma once

#include <optional>
#include <string>

#include "store/Drive.h"
#include "store/PhotoIndex.h"

namespace tolvane::SelfCheck {

// Where the checks work: the temporary folder, the self-check's own samples
// written into it, and the folder of samples the user gave, if any.
struct Setup {
  std::string temp;
  std::string own;                    // temp + "/own"
  std::optional<std::string> folder;  // FOLDER of `tolvane --smoke FOLDER`

  // The samples the headers and the scan are checked on.
  const std::string& samples() const { return folder ? *folder : own; }
};

// A check's result: the reason it failed, or nothing when it passed. Checks
// may also raise; the runner reports what they raise as the reason. Each
// writes only inside `setup.temp`, but `userIndex`, which opens the user's
// index as the application does.
using Verdict = std::optional<std::string>;

// The folder as a connected local drive `id`, as a search is given it.
Drive folderDrive(const std::string& folder, const std::string& id);
// Records `drive` in `index` and reads it; the reason when the read does not
// end done with every folder read.
Verdict read(const Drive& drive, PhotoIndex& index);

// Headers of the samples read as expected: the own samples give the facts
// written into them; in a given folder every photograph opens and at least
// one gives a capture time.
Verdict headers(const Setup& setup);
// Frame keys and days of known names.
Verdict keys();
// An index in the temporary folder, made in the oldest layout, brought up to
// date on opening, saved into, looked up and opened again.
Verdict index(const Setup& setup);
// The own exported JPEG finds its raw, sure, after a read of the own samples.
Verdict find(const Setup& setup);
// A read of the samples' folder ends done and indexes every raw and HEIC at
// its top.
Verdict scan(const Setup& setup);
// The live drives include the startup drive.
Verdict drives();
// The user's index opens.
Verdict userIndex();

}  // namespace tolvane::SelfCheck
