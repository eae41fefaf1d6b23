#pragma once

#include <string>

namespace gf {

/// An amount of cash as players read it: "$30,000", "-$250".
std::string FormatCash(int amount);

}  // namespace gf
