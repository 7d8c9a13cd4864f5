/*
 * Reads figures of the running process from /proc/self: the kilobyte count of a named status line
 * turned into bytes, and the number of open descriptors counted from the fd directory.
 */
#include "tools/vsthost/ProcessStatusPosix.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vsthost {

uint64_t statusBytes(const char* name) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return 0;
    char line[256];
    uint64_t value = 0;
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            // The figure is in kB, so "VmRSS:   1200 kB" gives 1228800; strtoull skips the spaces
            // and stops at " kB".
            value = std::strtoull(line + length + 1, nullptr, 10) * 1024;
            break;
        }
    std::fclose(file);
    return value;
}

int32_t openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int32_t count = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count - 1;  // the directory being read
}

}  // namespace vsthost
