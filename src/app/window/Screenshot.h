#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace gf {

/// The default framebuffer's back buffer as RGBA8, rows from the top. Call after drawing and
/// before presenting.
std::vector<std::uint8_t> ReadBackBuffer(glm::ivec2 size);

/// Writes RGBA8 pixels (rows from the top) as a PNG. Empty on success, else the reason.
std::string WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba);

}  // namespace gf
