#pragma once

#include <filesystem>
#include <string>

#include "platform/render/Texture.h"

namespace gf {

/// Reads a Netpbm PAM image (P7, 8-bit RGB_ALPHA or RGB, at most 1024 pixels a side) into a
/// texture named after the file. Null, with `problem` saying why, for anything else.
TexturePtr ReadPamImage(const std::filesystem::path& file, std::string& problem);

}  // namespace gf
