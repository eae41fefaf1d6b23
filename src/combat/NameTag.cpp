#include "combat/NameTag.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "combat/DamageManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GuiDraw.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr float kInFront = 0.2f;  // cosine of the widest angle off the view's axis that is drawn
constexpr float kTagWidth = 240.0f;
constexpr float kNearFont = 26.0f;
constexpr float kFarFont = 15.0f;

}  // namespace

void NameTag::OnDrawGui() {
    if (text.empty() || Object().CompareTag(DamageManager::kDeadTag)) return;
    World& world = GetWorld();
    auto* gui = world.GetService<GuiDraw>();
    const Camera* camera = Camera::Current(world);
    if (!gui || !camera) return;
    const glm::vec3 anchor = Object().GetTransform().Position() + glm::vec3(0.0f, height, 0.0f);
    const Transform& view = camera->GetTransform();
    const glm::vec3 toTag = anchor - view.Position();
    const float distance = glm::length(toTag);
    if (distance <= 0.5f || distance > maxDistance) return;
    if (glm::dot(toTag / distance, view.Forward()) <= kInFront) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(anchor);
    const glm::vec2 point = GuiPointFromScreen({screen.x, screen.y}, camera->ScreenSize().y);
    const float nearness = 1.0f - distance / maxDistance;
    const int fontSize = static_cast<int>(std::lround(kFarFont + (kNearFont - kFarFont) * nearness));
    const float lineHeight = static_cast<float>(fontSize) * 1.5f;
    const GuiRect rect{point.x - kTagWidth / 2.0f, point.y - lineHeight, kTagWidth, lineHeight};
    GuiLabelStyle shadow{{0.0f, 0.0f, 0.0f, 0.7f * color.w}, fontSize, GuiTextAlign::MiddleCenter};
    gui->DrawLabel({rect.x + 1.5f, rect.y + 1.5f, rect.width, rect.height}, text, shadow);
    gui->DrawLabel(rect, text, {color, fontSize, GuiTextAlign::MiddleCenter});
}

}  // namespace gf
