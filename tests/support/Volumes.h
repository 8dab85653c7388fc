#pragma once

#include <string>

#include "platform/Platform.h"

namespace tolvane::test {

// A plugged-in local drive as the desktop lists it: mounted at `path` (the
// folder is made), with `uuid` as its id and name, browsable, not the system's.
Volume localVolume(const std::string& path, const std::string& uuid);

}  // namespace tolvane::test
