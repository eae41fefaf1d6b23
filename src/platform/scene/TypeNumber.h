#pragma once

#include <cstdint>

namespace gf {

/// The kinds of class that get small numbers, each counting from 0.
enum class TypeFamily : std::uint8_t { Component, Service, Record, Count };

std::uint32_t NextTypeNumber(TypeFamily family);

/// A small number for class T within its family, given on first use, so lists indexed by class
/// need neither RTTI nor a hash of the type's name.
template <TypeFamily Family, class T>
std::uint32_t TypeNumberOf() {
    static const std::uint32_t number = NextTypeNumber(Family);
    return number;
}

}  // namespace gf
