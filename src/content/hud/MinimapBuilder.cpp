/*
 * Builds the minimap panel from a track layout and a list of cars. Frame first picks the square of
 * ground that the map covers, because Outline places its points through the map. Outline then lays
 * the road and the start line as UI lines, and a dot per car is added last, with a marker that
 * ties it to the car.
 */
#include "content/hud/MinimapBuilder.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "content/hud/HudWidgets.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLine.h"
#include "race/Minimap.h"
#include "race/track/TrackLayout.h"

namespace gf {
namespace {

constexpr float kSide = 170.0f;  // canvas units
constexpr float kMargin = 0.08f; // of the side, round the outline
constexpr int kOutlineSegments = 72;
constexpr float kRivalDotSize = 11.0f;
constexpr float kPlayerDotSize = 15.0f;
const glm::vec4 kBackdrop{0.03f, 0.04f, 0.07f, 0.55f};
const glm::vec4 kRoad{0.86f, 0.88f, 0.92f, 0.9f};
const glm::vec4 kStartLine{1.0f, 0.3f, 0.2f, 1.0f};

void Frame(const TrackLayout& layout, Minimap& map) {
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const TrackSection& section : layout.Sections()) {
        const glm::vec2 p{section.frame.position.x, section.frame.position.z};
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    if (layout.Sections().empty()) low = high = glm::vec2(0.0f);
    const glm::vec2 extent = high - low;
    // The longer side sets the span, so the track keeps its proportions: an extent of 420 by 210
    // gives 420 / 0.84 = 500, a margin of 40 at both ends of the long side. The minimum of 1 keeps
    // the span above zero for an empty or single-point track.
    map.span = std::max({extent.x, extent.y, 1.0f}) / (1.0f - 2.0f * kMargin);
    map.origin = (low + high) * 0.5f - glm::vec2(map.span * 0.5f);
}

void Outline(World& world, SceneObject& panel, const TrackLayout& layout, const Minimap& map) {
    const auto& sections = layout.Sections();
    if (sections.size() < 2) return;
    // Thins the centreline: 300 sections give a step of 4 and 75 lines, the last ending on section
    // 0 because 300 % 300 is 0. Fewer than 72 sections would give a step of 0 and an endless loop,
    // hence the minimum of 1.
    const std::size_t step = std::max<std::size_t>(1, sections.size() / kOutlineSegments);
    const auto onMap = [&](const TrackSection& section) { return map.MapPoint(section.frame.position) * kSide; };
    glm::vec2 previous = onMap(sections.front());
    int index = 0;
    for (std::size_t i = step; i <= sections.size(); i += step) {
        const glm::vec2 next = onMap(sections[std::min(i, sections.size()) % sections.size()]);
        AddUiLine(world, panel, "Road" + std::to_string(index++), previous, next, 5.0f, kRoad);
        previous = next;
    }
    // When the count is not a multiple of the step the loop stops short, as with 301 sections at
    // section 300, and this line closes the circuit.
    if (previous != onMap(sections.front()))
        AddUiLine(world, panel, "Road" + std::to_string(index), previous, onMap(sections.front()), 5.0f, kRoad);

    // The start line across the road at the finish station.
    const TrackFrame finish = layout.Path().At(layout.Stations().finish);
    const glm::vec2 centre = map.MapPoint(finish.position) * kSide;
    // The tiny offset keeps normalize from dividing by zero if right has no horizontal part.
    const glm::vec2 across = glm::normalize(glm::vec2(finish.right.x, finish.right.z) + glm::vec2(1e-6f)) * 7.0f;
    AddUiLine(world, panel, "StartLine", centre - across, centre + across, 3.0f, kStartLine);
}

}  // namespace

SceneObject& BuildMinimap(World& world, SceneObject& canvas, const TrackLayout& layout,
                          const std::vector<MinimapCar>& cars) {
    using namespace anchors;
    Image& backdrop = AddImage(world, canvas, "Minimap", {kTopLeft, kTopLeft, {340, -96}, {kSide, kSide}}, "");
    backdrop.color = kBackdrop;
    SceneObject& panel = backdrop.Object();
    auto& map = panel.AddComponent<Minimap>();
    Frame(layout, map);
    Outline(world, panel, layout, map);
    // Rivals first, so the player's dot lies over theirs.
    std::vector<const MinimapCar*> order;
    for (const MinimapCar& car : cars) order.push_back(&car);
    std::stable_partition(order.begin(), order.end(), [](const MinimapCar* car) { return !car->player; });
    int index = 0;
    for (const MinimapCar* car : order) {
        const float size = car->player ? kPlayerDotSize : kRivalDotSize;
        Image& dot = AddImage(world, panel, "Dot" + std::to_string(index++), {kBottomLeft, kCentre, {0, 0}, {size, size}},
                              "minimap_dot");
        dot.color = car->color;
        // The marker pairs the car with its dot, which starts at the panel's corner.
        map.markers.push_back({car->car, Ref<SceneObject>(dot.Object())});
    }
    return panel;
}

}  // namespace gf
