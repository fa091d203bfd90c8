#pragma once

namespace base {

// Sets how the C library's allocator keeps memory for this process. Call it first thing in
// main, while only one thread runs.
//
// The media decoders work on threads of their own, and with the allocator's defaults every
// such thread gets an arena of its own that keeps what it freed; its thresholds for giving
// memory back also rise with each large block freed. A player made and let go again and
// again then leaves tens of megabytes behind in arenas no thread uses any more. Here the
// arenas are few, and large blocks (pictures, codec buffers) are mapped and unmapped on
// their own, so what a player frees goes back to the system.
void applyAllocatorPolicy();

// Gives the free memory inside the arenas back to the system, soon, on a worker thread (once
// for a burst of calls). For after a large piece of work has let go of what it held: freed
// blocks between those still in use stay with the allocator otherwise. Costs a walk over the
// free blocks; call it when a player goes, not for every small release.
void releaseFreeMemorySoon();

} // namespace base
