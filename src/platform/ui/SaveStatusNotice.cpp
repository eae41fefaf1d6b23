/*
 * Draws a timed warning line when settings cannot be saved. EndFrame polls the status until it is
 * something other than Saving, latches that status and the time, then draws the panel and label
 * each frame until the time is up.
 */
#include "platform/ui/SaveStatusNotice.h"

#include <algorithm>

#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"
#include "platform/ui/UiLayout.h"

namespace gf {
namespace {
/// Below the row of buttons along the top edge of the race screen, above where the road is.
constexpr float kTopFraction = 0.13f;
constexpr float kHeight = 28.0f;
constexpr float kPanelWidth = 560.0f;
constexpr int kFontSize = 18;
constexpr glm::vec4 kTextColour{1.0f, 0.9f, 0.55f, 1.0f};
constexpr glm::vec4 kPanelTint{0.05f, 0.06f, 0.09f, 0.8f};
}  // namespace

SaveStatusNotice::SaveStatusNotice() : panel_(Texture::Create("save-notice-panel", 1, 1, {255, 255, 255, 255})) {}

std::string_view SaveStatusNotice::TextFor(SaveStatus status) {
    switch (status) {
        case SaveStatus::Retrying: return "Progress can't be saved right now - it will be saved when possible";
        case SaveStatus::Off: return "Progress can't be saved - changes made now are lost when the game closes";
        case SaveStatus::Saving: break;
    }
    return {};
}

void SaveStatusNotice::EndFrame(World& world) {
    const double now = world.GetTime().RealTime();
    // Once set, shownSince_ is not cleared, so the notice appears at most once per object and a
    // later status does not change its text.
    if (!shownSince_) {
        const SaveStatus status = world.Context().Settings().Status();
        if (status == SaveStatus::Saving) return;
        shownSince_ = now;
        shown_ = status;
    }
    auto* gui = world.GetService<GuiDraw>();
    // The time runs even while there is no GuiDraw: a status latched at 10 s stops showing at 18
    // s.
    if (!gui || now - *shownSince_ >= kShowSeconds) return;
    // A dark panel keeps the line readable over sky and asphalt alike.
    const glm::vec2 screen = ScreenSizeOf(world);
    const float width = std::min(kPanelWidth, screen.x);
    // Centred: a 1280 pixel wide screen gives x = (1280 - 560) / 2 = 360.
    const GuiRect rect{(screen.x - width) / 2.0f, screen.y * kTopFraction, width, kHeight};
    gui->DrawTexture(rect, panel_, kPanelTint);
    gui->DrawLabel(rect, std::string(TextFor(shown_)), {kTextColour, kFontSize, GuiTextAlign::MiddleCenter});
}

}  // namespace gf
