#pragma once

namespace tolvane {

// The priority of the calling thread for the processor and the disk. Work
// the user is not waiting for (drive reads, look harder, printing) runs in
// the background: the processor's idle class (SCHED_IDLE), which runs only
// on a processor nothing else wants, and the disk's idle class, which reads
// only while no other program does. Threads a background thread starts are
// in the background too (Linux hands both classes on to new threads). An
// ordinary user cannot leave the idle class again, so only threads that do
// nothing else are lowered, never the main thread.
namespace ThreadPriority {

// Puts the calling thread in the background; a refusal leaves it as it was.
void background();
// Whether the calling thread runs in the processor's idle class.
bool inBackground();

}  // namespace ThreadPriority

}  // namespace tolvane
