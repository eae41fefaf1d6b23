#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace gf {
namespace {

struct Level {
    RenderQuality quality;
    std::string_view name;
    QualityProfile profile;
};

// Low is for software rasterizers and small phones: a half-size view without multisampling or
// sun shadows (the shadow pass alone costs a software rasterizer more than a whole frame may),
// light worked out per vertex from the two nearest lamps only, a cloudless sky and thin smoke. High
// is the full picture.
constexpr std::array kLevels{
    Level{RenderQuality::Low, "low", {0, 4, 0.5f, 1, 0.35f, 2, false, false}},
    Level{RenderQuality::Medium, "medium", {2048, 8, 0.75f, 2, 0.7f, 8, true, true}},
    Level{RenderQuality::High, "high", {2048, 12, 1.0f, 4, 1.0f, 8, true, true}},
};

const Level& LevelOf(RenderQuality quality) {
    for (const Level& level : kLevels) {
        if (level.quality == quality) return level;
    }
    return kLevels[static_cast<std::size_t>(kDefaultRenderQuality)];
}

}  // namespace

QualityProfile ProfileOf(RenderQuality quality) { return LevelOf(quality).profile; }

std::string_view NameOf(RenderQuality quality) { return LevelOf(quality).name; }

std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Level& level : kLevels) {
        if (level.name == lower) return level.quality;
    }
    return std::nullopt;
}

std::optional<RenderQuality> RenderQualityFromNumber(int number) {
    for (const Level& level : kLevels) {
        if (static_cast<int>(level.quality) == number) return level.quality;
    }
    return std::nullopt;
}

int ShareOfCount(int count, float share) {
    if (count <= 0) return count;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * std::clamp(share, 0.0f, 1.0f))));
}

}  // namespace gf
