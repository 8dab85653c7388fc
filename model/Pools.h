#pragma once

#include "base/WorkerPool.h"

namespace tolvane::Pools {

// The process's shared pool for work the user is waiting for: walking
// dropped folders, copying out, looking harder, making previews.
WorkerPool& userInitiated();

// The process's shared pool for long work the user is not waiting for: one
// job per drive being read.
WorkerPool& utility();

}  // namespace tolvane::Pools
