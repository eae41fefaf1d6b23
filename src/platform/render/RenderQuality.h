#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf {

/// How much the window spends on drawing. Only the picture changes with it: the simulation
/// and every race are the same at every level.
enum class RenderQuality : int {
    Low = 0,
    Medium = 1,
    High = 2,
};

/// What a quality level draws with.
struct QualityProfile {
    int shadowMapSize;    ///< sun shadow map side in texels; 0 draws no sun shadows
    int shadowTaps;       ///< shadow-map samples per pixel (softness of shadow edges)
    float renderScale;    ///< the 3-D view is drawn at this share of the window's size and scaled up
    int msaaSamples;      ///< multisampling of the 3-D view (1 = none)
    float particleShare;  ///< share of each particle system's emission and limit that is kept
    int localLights;      ///< lamps, headlights and flashes lighting each pixel, nearest first
    bool fullLighting;    ///< the physically based model per pixel; else Lambert and Blinn-Phong per vertex
    bool clouds;          ///< drifting clouds in the sky; else a clear gradient with the sun
};

/// The level a desktop window starts with: see docs/window.md for why.
inline constexpr RenderQuality kDefaultRenderQuality = RenderQuality::Medium;

QualityProfile ProfileOf(RenderQuality quality);
/// "low", "medium" or "high" (any case); nothing for other text.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
/// The stored number of a level (0 low, 1 medium, 2 high); nothing for other numbers.
std::optional<RenderQuality> RenderQualityFromNumber(int number);
std::string_view NameOf(RenderQuality quality);
/// The particle count a system keeps at `share` of `count` (0 stays 0, anything else at least 1).
int ShareOfCount(int count, float share);

/// The run's drawing quality, chosen by the host before scenes load; particle systems read
/// it as they are added. A run that is never drawn (RunContext::Drawn) keeps it at high, the
/// content's own particle counts: only in a drawn run does the game change it (a player's
/// choice in the menus), and the host then draws at it from its next frame.
struct RenderQualityChoice {
    RenderQuality quality = RenderQuality::High;
};

}  // namespace gf
