#include "content/ContentFile.h"

#include <fstream>
#include <sstream>

namespace gf {

std::optional<std::string> ReadContentFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path ContentPath(const char* folder, std::string_view name) {
    return std::filesystem::path(GF_DATA_DIR) / folder / (std::string(name) + ".json");
}

}  // namespace gf
