/*
 * Turns a back-key press, polled each frame, into a main menu load; without an Input service only
 * direct GoBack calls leave.
 */
#include "sandbox/BackToMenu.h"

#include "core/SceneIndex.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"

namespace gf {

void BackToMenu::GoBack() { GetWorld().LoadScene(scenes::kMainMenu); }

void BackToMenu::OnUpdate() {
    const Input* input = GetWorld().GetService<Input>();
    if (input && input->BackKeyPressed()) GoBack();
}

}  // namespace gf
