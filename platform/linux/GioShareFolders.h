#pragma once

#include "platform/Platform.h"

namespace tolvane {

// The folders of GVfs's shares listed through GIO: a path in GVfs's FUSE
// folder is GVfs's own file to GIO, whose listing of a folder carries every
// name's type, size and time from the server in one answer, where the FUSE
// folder asks the server about each name on its own. A share GIO does not
// take for GVfs's (no session bus, GVfs not running, a mount of another
// kind) is not served, and the file system lists it as before. Lines on
// Qt's category "tolvane.shares" (quiet unless switched on) say which
// shares are listed this way and which folders failed.
class GioShareFolders : public ShareFolders {
 public:
  bool serves(const std::string& mount) const override;
  std::optional<std::vector<FolderEntry>> list(const std::string& path) const override;
};

}  // namespace tolvane
