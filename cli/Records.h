#pragma once

#include <string>

#include "headers/Shot.h"
#include "match/Match.h"
#include "model/Item.h"

namespace tolvane::cli {

// The JSON forms of the records the commands print, one object each, with
// the field names scripts rely on.
std::string shotJson(const Shot& shot);
std::string matchJson(const Match& match);
// {"path", "state", "shot", "others", "matches", "cameraJpeg"}
std::string itemJson(const Item& item);
// The same item as a few lines a person reads.
std::string itemText(const Item& item);

}  // namespace tolvane::cli
