#include "platform/core/FileFlags.h"

namespace tolvane::FileFlags {

// Linux has no dataless flag: no file system here marks a file as a
// placeholder whose contents are held only in the cloud, so there is nothing
// to ask and every file counts as on the disk.
bool onlyInCloud(const std::string&) { return false; }

}  // namespace tolvane::FileFlags
