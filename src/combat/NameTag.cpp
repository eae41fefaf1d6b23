/*
 * Draws name labels over the 3-D view in one pass per GUI draw. Each tag goes through
 * PlaceOnScreen, which either rejects it or returns a rectangle with its distance and font size.
 * OnDrawGui then sorts these by distance, shifts overlapping ones upward and paints them. The
 * PlacedTag list is rebuilt on every draw, so no layout carries over between frames.
 */
#include "combat/NameTag.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "combat/DamageManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GuiDraw.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

constexpr float kInFront = 0.2f;  // cosine of the widest angle off the view's axis that is drawn
constexpr float kNearFont = 26.0f;
constexpr float kFarFont = 15.0f;
constexpr float kCharWidth = 0.55f;  // of the font size: a generous average glyph width
constexpr float kPadding = 6.0f;

struct PlacedTag {
    const NameTag* tag;
    float distance;
    int fontSize;
    GuiRect rect;
};

bool Overlap(const GuiRect& a, const GuiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where `tag` would sit over the view of `camera`, or nothing when it is not shown.
std::optional<PlacedTag> PlaceOnScreen(const NameTag& tag, const Camera& camera) {
    // These cheap tests come before any vector work.
    if (tag.text.empty() || tag.Object().CompareTag(DamageManager::kDeadTag)) return std::nullopt;
    const glm::vec3 anchor = tag.Object().GetTransform().Position() + glm::vec3(0.0f, tag.height, 0.0f);
    const Transform& view = camera.GetTransform();
    const glm::vec3 toTag = anchor - view.Position();
    const float distance = glm::length(toTag);
    // The lower bound also keeps the division by distance on the next line away from zero.
    if (distance <= 0.5f || distance > tag.maxDistance) return std::nullopt;
    if (glm::dot(toTag / distance, view.Forward()) <= kInFront) return std::nullopt;
    const glm::vec3 screen = camera.WorldToScreenPoint(anchor);
    const glm::vec2 point = GuiPointFromScreen({screen.x, screen.y}, camera.ScreenSize().y);
    // Nearness falls linearly to 0 at maxDistance. With the default 90 m, a tag 45 m away has
    // nearness 0.5, so its size is 15 + 11 × 0.5 = 20.5, rounded to 21.
    const float nearness = 1.0f - distance / tag.maxDistance;
    const int fontSize = static_cast<int>(std::lround(kFarFont + (kNearFont - kFarFont) * nearness));
    const float lineHeight = static_cast<float>(fontSize) * 1.5f;
    // The width is estimated from the byte count, not measured: 4 characters at size 21 give 4 ×
    // 21 × 0.55 + 6 = 52.2.
    const float width = static_cast<float>(tag.text.size()) * static_cast<float>(fontSize) * kCharWidth + kPadding;
    // GUI y grows downward, so subtracting lineHeight rests the label's bottom edge on the anchor
    // point.
    return PlacedTag{&tag, distance, fontSize, {point.x - width / 2.0f, point.y - lineHeight, width, lineHeight}};
}

}  // namespace

void NameTagLayer::OnDrawGui() {
    World& world = GetWorld();
    auto* gui = world.GetService<GuiDraw>();
    const Camera* camera = Camera::Current(world);
    if (!gui || !camera) return;
    std::vector<PlacedTag> tags;
    for (NameTag* tag : world.EachComponent<NameTag>()) {
        if (auto placed = PlaceOnScreen(*tag, *camera)) tags.push_back(*placed);
    }
    std::sort(tags.begin(), tags.end(), [](const PlacedTag& a, const PlacedTag& b) { return a.distance < b.distance; });
    // Lift each tag above every nearer one it covers, until it covers none.
    for (size_t i = 1; i < tags.size(); ++i) {
        // A lift can push the tag into one that was already checked in this pass, so the scan
        // repeats until a full pass moves nothing.
        for (bool moved = true; moved;) {
            moved = false;
            for (size_t j = 0; j < i; ++j) {
                if (!Overlap(tags[i].rect, tags[j].rect)) continue;
                tags[i].rect.y = tags[j].rect.y - tags[i].rect.height;
                moved = true;
            }
        }
    }
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        const GuiRect& rect = it->rect;
        const glm::vec4& color = it->tag->color;
        // The shadow's opacity follows the tag's own alpha, so a translucent name gets an equally
        // faded shadow.
        GuiLabelStyle shadow{{0.0f, 0.0f, 0.0f, 0.7f * color.w}, it->fontSize, GuiTextAlign::MiddleCenter};
        gui->DrawLabel({rect.x + 1.5f, rect.y + 1.5f, rect.width, rect.height}, it->tag->text, shadow);
        gui->DrawLabel(rect, it->tag->text, {color, it->fontSize, GuiTextAlign::MiddleCenter});
    }
}

}  // namespace gf
