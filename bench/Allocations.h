#pragma once

// Counts the allocations that this process's main thread makes through operator new while counting is on: the
// game's own code allocates through it, the GL driver and the C libraries do not.

namespace bench {

void countAllocations(bool on);
long allocationsCounted();

}  // namespace bench
