#include "app/ProcessMemory.h"

#include <fstream>

#include <unistd.h>

namespace gf {

std::uint64_t ResidentMemoryBytes() {
    // Linux: the second field of /proc/self/statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t total = 0;
    std::uint64_t resident = 0;
    if (!(statm >> total >> resident)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace gf
