#pragma once

#include <string>

#include "capture/Shot.h"
#include "match/Match.h"
#include "store/Drive.h"

namespace tolvane::cli {

// The JSON forms of the records the commands print, one object each, with
// the field names scripts rely on.
std::string shotJson(const Shot& shot);
// Every field of a drive, `scanned` as seconds since 1970 or null.
std::string driveJson(const Drive& drive);
std::string matchJson(const Match& match);
// {"path", "state", "shot", "others", "matches", "cameraJpeg"} of one picture
// searched for: `done` once answered, else still looking. For a name of a
// list, `field` "name" takes the place of "path".
std::string answerJson(const std::string& path, bool done, const Answer& answer, const char* field = "path");
// The same as a few lines a person reads.
std::string answerText(const std::string& path, bool done, const Answer& answer);

}  // namespace tolvane::cli
