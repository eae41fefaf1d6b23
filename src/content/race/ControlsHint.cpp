/*
 * Refreshes the hint text on each update, so a change of Controls_Id shows without further wiring.
 */
#include "content/race/ControlsHint.h"

#include "content/hud/ControlsHelp.h"
#include "core/GameManager.h"

namespace gf {

void ControlsHint::OnUpdate() {
    if (Text* label = text.Get()) label->text = BriefingControls(GameManager::Instance().Controls_Id);
}

}  // namespace gf
