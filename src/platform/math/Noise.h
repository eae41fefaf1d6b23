#pragma once

namespace gf {

/// Two-dimensional gradient (Perlin) noise: smooth in x and y, repeating every 256 units,
/// with values of about 0 to 1 (clamped to [0, 1]) and exactly 0.5 on integer coordinates.
/// The same input gives the same value on every run. Non-finite input gives 0.5.
float PerlinNoise(float x, float y);

}  // namespace gf
