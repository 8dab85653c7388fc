#pragma once

#include "base/WorkerPool.h"

namespace tolvane::Pools {

// The process's shared pool for work the user is waiting for: walking
// dropped folders, copying out, making previews.
WorkerPool& userInitiated();

// The process's shared pool for long work the user is not waiting for, in
// the background (base/ThreadPriority.h): one job per drive being read,
// look harder and look by picture; the threads these start, and the
// parallel reading they ask for, stay in the background.
WorkerPool& background();

}  // namespace tolvane::Pools
