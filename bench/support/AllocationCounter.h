#pragma once

// Counts every heap allocation of the benchmark program that includes this header, so a
// benchmark can show that the per-frame path allocates nothing. Include it in exactly one source
// file of a benchmark executable: it replaces the program's global allocator.

#include <atomic>
#include <cstdlib>
#include <new>

namespace horde::bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace horde::bench

// GCC pairs its own idea of `new` with the free() below once inlined and warns of a mismatch
// that is not there: both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    horde::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
