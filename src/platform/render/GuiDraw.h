#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Texture.h"
#include "platform/scene/WorldService.h"

namespace gf {

/// A rectangle in GUI pixels: origin at the top-left corner of the screen, x right, y down.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

/// A screen point (origin bottom-left, y up, as Camera::WorldToScreenPoint gives) in GUI
/// pixels (origin top-left, y down).
inline glm::vec2 GuiPointFromScreen(glm::vec2 screen, float screenHeight) {
    return {screen.x, screenHeight - screen.y};
}

enum class GuiTextAlign : std::uint8_t { UpperLeft, UpperCenter, MiddleCenter };

struct GuiLabelStyle {
    glm::vec4 color{1.0f};
    int fontSize = 0;  ///< pixels; 0 uses the renderer's default size
    GuiTextAlign align = GuiTextAlign::UpperLeft;
};

/// One thing drawn by the immediate-mode GUI.
struct GuiCommand {
    enum class Kind : std::uint8_t { Texture, Label };

    Kind kind = Kind::Texture;
    GuiRect rect;
    TexturePtr texture;       ///< Texture commands
    std::string textureName;  ///< the texture's name, for traces and tests
    glm::vec4 color{1.0f};    ///< texture tint or text colour
    std::string text;         ///< Label commands
    int fontSize = 0;
    GuiTextAlign align = GuiTextAlign::UpperLeft;
};

/// The immediate-mode GUI: components call it from OnDrawGui to put textures and labels on
/// screen (crosshairs, lock-on markers). It records the frame's commands in call order, later
/// ones drawn over earlier ones; BeginFrame clears them, so after a frame Commands() holds
/// exactly that frame's GUI. The window build draws them over the 3-D view and the UI; the
/// headless build only keeps them for tests and the trace.
class GuiDraw final : public WorldService {
public:
    /// Draws `texture` stretched over `rect`, tinted by `tint`. A null texture draws nothing.
    void DrawTexture(const GuiRect& rect, const TexturePtr& texture, const glm::vec4& tint = glm::vec4(1.0f));
    /// Draws `text` inside `rect` (clipped to it).
    void DrawLabel(const GuiRect& rect, std::string text, const GuiLabelStyle& style = {});

    const std::vector<GuiCommand>& Commands() const { return commands_; }

    void BeginFrame(World& world) override;

private:
    std::vector<GuiCommand> commands_;
};

}  // namespace gf
