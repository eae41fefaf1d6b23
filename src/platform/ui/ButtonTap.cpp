/*
 * Turns a button name into a synthetic pointer tap. FindTapTarget searches the widgets and yields
 * either a screen point or the reason there is none; TapVisibleButton then queues a down and an up
 * at that point in the world's Input. The button's events do not run during the call, because the
 * pointer events wait in the queue.
 */
#include "platform/ui/ButtonTap.h"

#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

bool NameMatches(std::string_view path, std::string_view name) {
    if (path == name) return true;
    // The character before the suffix must be a slash, so "Retry" matches "Pause/Retry" but not
    // "Pause/QuickRetry". The strict size test keeps that index from wrapping below zero.
    return path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/';
}

std::string List(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

std::vector<std::string> VisibleButtonNames(const World& world) {
    std::vector<std::string> names;
    for (const Widget* widget : WidgetsInDrawOrder(world)) {
        if (dynamic_cast<const Button*>(widget)) names.push_back(widget->Object().Name());
    }
    return names;
}

TapTarget FindTapTarget(const World& world, std::string_view name) {
    const UiSystem* ui = world.GetService<UiSystem>();
    if (!ui || !world.GetService<Input>()) return {std::nullopt, "the world has no input or UI service"};
    const glm::vec2 screen = ScreenSizeOf(world);
    const std::vector<Widget*> widgets = WidgetsInDrawOrder(world);
    std::string problem;
    // Draw order puts the topmost widget last, so the walk runs backwards and the first tappable
    // match wins.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(*it);
        if (!button || !NameMatches(ObjectPath(button->Object()), name)) continue;
        const auto rect = ScreenRectOf(button->Object(), screen);
        if (!rect || rect->Size().x <= 0.0f || rect->Size().y <= 0.0f) continue;
        const glm::vec2 centre = rect->Center();
        if (!button->interactable) {
            // The walk goes on after an unusable match, since one further down may be tappable; if
            // none is, the last problem found is reported.
            problem = "button \"" + std::string(name) + "\" is not interactable";
        } else if (ui->ButtonAt(world, centre) != button) {
            problem = "button \"" + std::string(name) + "\" is covered by another widget";
        } else {
            return {centre, ""};
        }
    }
    if (problem.empty()) problem = "no visible button named \"" + std::string(name) + "\"";
    return {std::nullopt, problem + " (visible buttons: " + List(VisibleButtonNames(world)) + ")"};
}

std::string TapVisibleButton(World& world, std::string_view name) {
    const TapTarget target = FindTapTarget(world, name);
    if (!target.point) return target.problem;
    // The dereference relies on FindTapTarget giving a point only when the Input service exists.
    Input& input = *world.GetService<Input>();
    const int id = input.NewSyntheticPointerId();
    input.Queue(InputEvent::PointerDown(id, *target.point));
    input.Queue(InputEvent::PointerUp(id, *target.point));
    return "";
}

}  // namespace gf
