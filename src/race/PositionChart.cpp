/*
 * Draws a race's position history as a line chart each time the chart is enabled. OnEnabled
 * empties the plot area, draws one labelled row per place, then joins the recorded places from
 * left to right. Without a summary or a plot rectangle it leaves everything as it was.
 */
#include "race/PositionChart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLine.h"
#include "platform/ui/UiRect.h"
#include "race/ResultSummary.h"

namespace gf {
namespace {

std::string Place(int n) {
    const char* suffix = n == 1 ? "st" : n == 2 ? "nd" : n == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

}  // namespace

void PositionChart::Clear(SceneObject& area) {
    World& world = GetWorld();
    for (Transform* child : area.GetTransform().Children()) world.Destroy(child->Object());
}

void PositionChart::OnEnabled() {
    const ResultSummary* figures = summary.Get();
    SceneObject* area = plot.Get();
    const UiRect* rect = area ? area->GetComponent<UiRect>() : nullptr;
    if (!figures || !rect) return;
    Clear(*area);
    World& world = GetWorld();
    const glm::vec2 size = rect->sizeDelta;
    const std::vector<int> history = figures->PositionHistory();
    // Counting the worst recorded place too keeps the line inside the plot: 4 cars with a recorded
    // place of 5 give 5 rows.
    const int cars = std::max({figures->Figures().cars, 1, history.empty() ? 1 : *std::max_element(history.begin(), history.end())});
    const auto rowY = [&](int place) {
        // With 5 cars and height 200, place 1 lies at 200, place 3 at 100 and place 5 at 0. A
        // single car would divide by zero, so it gets the middle.
        return cars == 1 ? size.y * 0.5f : size.y * (1.0f - static_cast<float>(place - 1) / static_cast<float>(cars - 1));
    };
    for (int place = 1; place <= cars; ++place) {
        const float y = rowY(place);
        AddUiLine(world, *area, "Row" + std::to_string(place), {0.0f, y}, {size.x, y}, 2.0f, rowColor);
        SceneObject& label = world.CreateObject("Place" + std::to_string(place), area);
        auto& placeRect = label.AddComponent<UiRect>();
        placeRect.anchorMin = placeRect.anchorMax = glm::vec2(0.0f);
        placeRect.pivot = {1.0f, 0.5f};
        placeRect.anchoredPosition = {-8.0f, y};
        placeRect.sizeDelta = {60.0f, 24.0f};
        auto& text = label.AddComponent<Text>();
        text.text = Place(place);
        text.fontSize = 18;
        text.alignment = TextAlignment::MiddleRight;
    }
    // One sample would make point() divide by zero; the rows stay.
    if (history.size() < 2) return;
    // Rounded up, so that at most kMaxSegments lines are drawn.
    const std::size_t stride = (history.size() + kMaxSegments - 1) / kMaxSegments;
    const auto point = [&](std::size_t i) {
        const float x = size.x * static_cast<float>(i) / static_cast<float>(history.size() - 1);
        return glm::vec2(x, rowY(history[i]));
    };
    glm::vec2 from = point(0);
    // The bound lets i pass the end once so the last sample is reached: 10 samples at stride 4
    // join points 0, 4, 8 and 9.
    for (std::size_t i = stride; i < history.size() + stride - 1; i += stride) {
        const glm::vec2 to = point(std::min(i, history.size() - 1));
        AddUiLine(world, *area, "Line" + std::to_string(i), from, to, 4.0f, lineColor);
        from = to;
    }
}

}  // namespace gf
