// Figures of this process from /proc, for the test hosts' memory checks.
#pragma once

#include <cstdint>

namespace vsthost {

// Bytes of a "Name:   N kB" line of /proc/self/status (RssAnon: the private
// pages in memory, without mapped files; VmRSS: everything resident); 0
// when there is no such line.
uint64_t statusBytes(const char* name);

// Open file descriptors (every X connection is one); -1 when unknown.
int32_t openDescriptors();

}  // namespace vsthost
