#pragma once

#include <string>

#include "platform/Platform.h"

namespace tolvane::test {

// A plugged-in local drive as the desktop lists it: mounted at `path` (the
// folder is made), with `uuid` as its id and name, browsable, not the system's.
Volume localVolume(const std::string& path, const std::string& uuid);

// A network share as the desktop lists it: mounted at `path` (the folder is
// made), named `name`, with smb://nas/NAME to mount it again from, so that
// its id is net:nas/NAME.
Volume shareVolume(const std::string& path, const std::string& name);

}  // namespace tolvane::test
