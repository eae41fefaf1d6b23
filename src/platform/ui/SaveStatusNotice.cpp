#include "platform/ui/SaveStatusNotice.h"

#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"
#include "platform/settings/ActiveSettings.h"
#include "platform/ui/UiLayout.h"

namespace gf {
namespace {
constexpr float kTop = 10.0f;
constexpr float kHeight = 28.0f;
constexpr int kFontSize = 18;
constexpr glm::vec4 kTextColour{1.0f, 0.9f, 0.55f, 1.0f};
constexpr glm::vec4 kShadowColour{0.0f, 0.0f, 0.0f, 0.8f};
}  // namespace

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
    if (!shownSince_) {
        const SaveStatus status = ActiveSettings().Status();
        if (status == SaveStatus::Saving) return;
        shownSince_ = now;
        shown_ = status;
    }
    auto* gui = world.GetService<GuiDraw>();
    if (!gui || now - *shownSince_ >= kShowSeconds) return;
    const float width = ScreenSizeOf(world).x;
    const std::string text(TextFor(shown_));
    // A dark copy one pixel down and right keeps the line readable over sky and asphalt alike.
    gui->DrawLabel({1.0f, kTop + 1.0f, width, kHeight}, text, {kShadowColour, kFontSize, GuiTextAlign::UpperCenter});
    gui->DrawLabel({0.0f, kTop, width, kHeight}, text, {kTextColour, kFontSize, GuiTextAlign::UpperCenter});
}

}  // namespace gf
