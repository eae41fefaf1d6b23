/*
 * Turns a PAM file into an RGBA texture: it reads the text header line by line, checks the values,
 * then takes the raw pixels in one read. Each failed step fills `problem` and returns null;
 * success leaves `problem` as it was.
 */
#include "platform/render/PamImage.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace gf {
namespace {

constexpr int kMaxSide = 1024;

}  // namespace

TexturePtr ReadPamImage(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = file.string() + ": cannot be read";
        return nullptr;
    }
    std::string line;
    if (!std::getline(in, line) || line != "P7") {
        problem = file.string() + ": not a PAM image";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int depth = 0;
    int maxValue = 0;
    std::string tupleType;
    // A key that never appears keeps its zero or empty default, which the check after the loop
    // refuses. Lines with other keys, comments included, are skipped.
    for (int lines = 0; std::getline(in, line) && line != "ENDHDR"; ++lines) {
        // Seventeen lines may precede ENDHDR; the eighteenth is refused, which bounds the loop on
        // a file that has no end marker.
        if (lines > 16) {
            problem = file.string() + ": header too long";
            return nullptr;
        }
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "WIDTH") fields >> width;
        if (key == "HEIGHT") fields >> height;
        if (key == "DEPTH") fields >> depth;
        if (key == "MAXVAL") fields >> maxValue;
        if (key == "TUPLTYPE") fields >> tupleType;
    }
    // Must come before the allocation: it caps the buffer at 1024 x 1024 x 4 bytes.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || maxValue != 255 ||
        !((depth == 4 && tupleType == "RGB_ALPHA") || (depth == 3 && tupleType == "RGB"))) {
        problem = file.string() + ": unsupported PAM header";
        return nullptr;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> data(pixels * static_cast<std::size_t>(depth));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        problem = file.string() + ": image data cut short";
        return nullptr;
    }
    // Filling with 255 makes RGB images opaque, as the loop then writes just three of each four
    // bytes.
    std::vector<std::uint8_t> rgba(pixels * 4, 255);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(depth); ++c) {
            // With depth 3, the green of pixel 2 moves from byte 7 to byte 9.
            rgba[i * 4 + c] = data[i * static_cast<std::size_t>(depth) + c];
        }
    }
    return Texture::Create(file.filename().string(), width, height, std::move(rgba));
}

}  // namespace gf
