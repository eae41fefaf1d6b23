#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace gf::test {

/// A world with Input and UiSystem on a 1280×720 screen, one canvas at the reference
/// resolution (one canvas unit per pixel), and helpers to place widgets and watch buttons.
struct UiTestScene {
    UiTestScene() : input(world.EmplaceService<Input>()), ui(world.EmplaceService<UiSystem>()) {
        canvasObject = &world.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
    }

    /// An object under `parent` (the canvas by default) with a UiRect of `size` whose lower-left
    /// corner sits at `min` in the parent's rectangle.
    SceneObject& Place(std::string name, glm::vec2 min, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = world.CreateObject(std::move(name), parent ? parent : canvasObject);
        auto& rect = object.AddComponent<UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.anchoredPosition = min;
        rect.sizeDelta = size;
        return object;
    }

    /// A button whose press, release and click write "<name>:press" and so on into `log`.
    Button& PlaceButton(std::string name, glm::vec2 min, glm::vec2 size, SceneObject* parent = nullptr) {
        auto& button = Place(name, min, size, parent).AddComponent<Button>();
        button.onPress.Add([this, name] { log.push_back(name + ":press"); });
        button.onRelease.Add([this, name] { log.push_back(name + ":release"); });
        button.onClick.Add([this, name] { log.push_back(name + ":click"); });
        return button;
    }

    void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& event : events) input.Queue(event);
        world.RunFrame(1.0 / 60.0);
    }

    /// The log so far, cleared.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;  // outlives the world's teardown
    World world;
    Input& input;
    UiSystem& ui;
    SceneObject* canvasObject = nullptr;
};

}  // namespace gf::test
