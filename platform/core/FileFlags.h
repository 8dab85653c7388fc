#pragma once

#include <string>

namespace tolvane::FileFlags {

// Whether the file at `path` is a placeholder whose data lives only in cloud
// storage, so that reading it would start a download. Never reads the file's
// contents; false when it cannot tell. Safe from any thread.
bool onlyInCloud(const std::string& path);

}  // namespace tolvane::FileFlags
