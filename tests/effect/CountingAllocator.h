// Counts every operator new and delete of the program while `counting` is
// set, so a test can show that a call allocates nothing. Link
// CountingAllocator.cpp into exactly one test program that wants it: it
// replaces the global allocation functions. (Not for the sanitizer builds,
// whose runtime owns operator new.)
#pragma once

namespace counting_allocator {

extern bool counting;
extern long allocations;  // news and deletes while counting

}  // namespace counting_allocator
