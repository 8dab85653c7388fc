#pragma once

#include <cstdio>

namespace tolvane::SelfCheck {

// The self-check mode, `tolvane --smoke [FOLDER]`: a fixed list of checks of
// the headers, frame keys, the index, the finder, the folder scanner, the
// live drives and the user's own index, run without a window or a display.
// Each check prints one line to `out`, "PASS name" or "FAIL name: reason",
// and the last line is the verdict "N passed, N failed".
//
// FOLDER is a folder of sample photographs; without it the checks write
// their own samples. Everything is written in a temporary folder that is
// removed at the end; the only file outside it that is touched is the
// user's index, which is opened as the application opens it.
//
// Call from the main thread before anything else of the program runs.

// Whether the program's arguments ask for the self-check: the first is "--smoke".
bool asked(int argc, char** argv);

// Runs the checks with the arguments after "--smoke" and returns the exit
// status: 0 when every check passed, 1 otherwise, and 1 with a usage line on
// `err` when more than one argument follows.
int run(int argc, char** argv, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace tolvane::SelfCheck
