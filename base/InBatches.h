#pragma once

#include <cstddef>
#include <functional>

namespace tolvane {

// Runs `each` on every number below `count` on the shared worker pool at
// the calling thread's priority (WorkerPool::sharedForThisThread), in parallel, in batches of 96 taken in order, asking
// `cancelled` before each batch (the batches begun still end) and calling
// `done` after each has ended. Up to three batches are run at once, so `done`
// runs while the next ones are: what it shares with `each` needs a lock. The
// calling thread takes part, so a pool busy elsewhere only slows the work.
// Blocks until done; `cancelled` and `done` are called on the calling
// thread, and what they throw leaves once no thread runs `each` any more.
// `each` must not throw.
//
// With `atOnce` larger than the pool, that many numbers run at once, on
// threads started for the call (at its priority) beside the pool's and
// ended with it: for work that waits on a network, not on the processor.
void inBatches(std::size_t count, const std::function<bool()>& cancelled, const std::function<void(std::size_t)>& each,
               const std::function<void()>& done, std::size_t atOnce = 0);

}  // namespace tolvane
