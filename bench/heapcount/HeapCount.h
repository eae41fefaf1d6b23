#pragma once

namespace gf::heap {

/// A program that links the heap count has every operator new counted, on the threads that
/// asked for it (a frame loop's, not a settings writer's). Bullet's memory is counted too: its
/// pool takes new blocks from operator new. Under AddressSanitizer nothing is replaced and the
/// count stays 0 (the sanitizer's own allocator must see every block).
void CountThisThread();
/// Allocations counted so far.
unsigned long long Count();
/// Whether allocations are being counted in this build.
bool Counting();
/// Called after each counted allocation (a benchmark records call stacks); null for none.
/// The observer may allocate: allocations inside it are not counted or observed.
void SetObserver(void (*observer)());

}  // namespace gf::heap
