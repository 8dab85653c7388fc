#pragma once

#include "platform/Platform.h"

namespace tolvane {

// The files of GVfs's shares read through GIO: a path in GVfs's FUSE folder
// is GVfs's own file to GIO, which reads it from the share's SMB backend in
// a few round trips, where the FUSE folder's look-ups, opening and reads of
// the same file take several times as many, one file after another. A path
// GIO takes for a local file (no session bus, GVfs not running, another
// mount) is not opened here.
class GioShareFiles : public ShareFiles {
 public:
  std::unique_ptr<ShareFile> open(const std::string& path) const override;
};

}  // namespace tolvane
