/*
 * Replaces the global operator new and new[] (plain and nothrow) and the plain and sized deletes
 * so that each call adds one to allocations while counting is true. Memory comes from malloc and
 * goes back through free, so the replacements change only the count.
 */
#include "tests/effect/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace counting_allocator {
bool counting = false;
long allocations = 0;
}  // namespace counting_allocator

using counting_allocator::allocations;
using counting_allocator::counting;

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // A zero-byte request asks malloc for one byte, because malloc(0) may return null, which would
    // be taken as a failure here.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
namespace {
void release(void* p) noexcept {
    // Deleting a null pointer frees nothing and is not counted.
    if (counting && p) ++allocations;
    std::free(p);
}
}  // namespace
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
