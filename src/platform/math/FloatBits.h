#pragma once

#include <cstdint>
#include <cstring>

namespace gf {

// A float's bit pattern and back, for comparing values bit for bit and for reading their
// exponents (the browser build's library has no std::bit_cast yet).

inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FloatFromBits(std::uint32_t bits) {
    float value;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace gf
