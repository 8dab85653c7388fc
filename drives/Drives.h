#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "store/Drive.h"
#include "store/PhotoIndex.h"

namespace tolvane {

// Finds the drives mounted now and merges them with the drives the index
// remembers. A drive keeps its identity across unplugging and remounting:
// the file system's UUID for a local drive ("startup" for a startup disk
// without one), "net:" + host + path in lower case for a network share, and
// "vol:" + folder name + ":" + capacity for a local drive without a UUID.
// Stateless functions; any thread (the model calls them on its "drives" queue).
// None of them reports an error.
namespace Drives {

// The drives mounted now, in the platform's order, each connected, not
// skipped, never read, with no raws, with the mount the platform found it
// on. The startup disk is "This Mac" mounted at the home folder, so only the
// home folder of it is read (and its mount is not told: the home folder is
// always there).
std::vector<Drive> connected(const Platform& platform);

// Stores every connected drive in `index` and returns every drive the index
// knows, with `connected`, `raws` and the mount of each connected one filled in: connected ones first, the
// startup disk first among them, local drives before network shares, then
// by name whatever its letter case. A failed save leaves a new drive out; a
// failed read of the index gives an empty list.
std::vector<Drive> merge(const std::vector<Drive>& connected, PhotoIndex& index);

}  // namespace Drives

}  // namespace tolvane
