/*
 * Builds the steering row of a dialog panel: a caption and two buttons, each with a bar that marks
 * it as chosen. A click calls the camera mode stored for that button, and the bars are handed to
 * the marks component on the row.
 */
#include "content/race/SteeringChoice.h"

#include "content/hud/HudWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/SteeringMarks.h"
#include "vehicle/VehicleCamera.h"

namespace gf {

void AddSteeringChoice(World& world, SceneObject& panel, VehicleCamera& camera) {
    SceneObject& row = AddWidgetObject(world, panel, "Steering", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {640, 70}});
    AddText(world, row, "Caption", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {200, 70}}, "STEERING", 28);
    auto& marks = row.AddComponent<SteeringMarks>();
    struct Choice {
        const char* name;
        const char* caption;
        void (VehicleCamera::*mode)();
    };
    // The position in this table is also the index into `marks.marks`: 0 is touch and 1 is tilt.
    const Choice choices[] = {{"Touch", "TOUCH", &VehicleCamera::Mode_Touch},
                              {"Tilt", "TILT", &VehicleCamera::Mode_Accelorometer}};
    for (int i = 0; i < 2; ++i) {
        const Choice& choice = choices[i];
        // The caption takes 0 to 200 of the 640-wide row, the buttons 220 to 420 and 435 to 635.
        const WidgetPlace place{{0.0f, 0.5f}, {0.0f, 0.5f}, {220.0f + 215.0f * static_cast<float>(i), 0}, {200, 70}};
        Button& button = AddButton(world, row, choice.name, place, "hud_button", choice.caption);
        // The handle is checked at each click, so a click after the camera is gone does nothing.
        button.onClick.Add([ref = Ref<VehicleCamera>(camera), mode = choice.mode] {
            if (VehicleCamera* target = ref.Get()) (target->*mode)();
        });
        Image& mark = AddImage(world, button.Object(), "Selected", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 6}, {150, 6}},
                               "hud_selected");
        mark.Object().SetActive(false);
        marks.marks[static_cast<std::size_t>(i)] = Ref<SceneObject>(mark.Object());
    }
}

}  // namespace gf
