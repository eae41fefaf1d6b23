/*
 * Queues texture and label commands in one list that grows until BeginFrame empties it, so that
 * must run before a frame's first draw call.
 */
#include "platform/render/GuiDraw.h"

namespace gf {

void GuiDraw::DrawTexture(const GuiRect& rect, const TexturePtr& texture, const glm::vec4& tint) {
    // Returns before Name() is called on a null pointer, leaving no command behind.
    if (!texture) return;
    GuiCommand command;
    command.kind = GuiCommand::Kind::Texture;
    command.rect = rect;
    command.texture = texture;
    command.textureName = texture->Name();
    command.color = tint;
    commands_.push_back(std::move(command));
}

void GuiDraw::DrawLabel(const GuiRect& rect, std::string text, const GuiLabelStyle& style) {
    GuiCommand command;
    command.kind = GuiCommand::Kind::Label;
    command.rect = rect;
    command.text = std::move(text);
    command.color = style.color;
    command.fontSize = style.fontSize;
    command.align = style.align;
    commands_.push_back(std::move(command));
}

void GuiDraw::BeginFrame(World& /*world*/) { commands_.clear(); }

}  // namespace gf
