#pragma once

#include <cstdint>

namespace gf {

/// The process's resident memory in bytes, 0 where the system does not tell.
std::uint64_t ResidentMemoryBytes();

}  // namespace gf
