#pragma once

namespace gf::test {

/// One frame of the game's 60 Hz loop: the step tests run worlds by.
inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace gf::test
