/*
 * Rewrites the label on each update, so a later change of Controls_Id shows too.
 */
#include "race/ControlsHint.h"

#include "core/GameManager.h"
#include "race/BriefingControls.h"

namespace gf {

void ControlsHint::OnUpdate() {
    if (Text* label = text.Get()) label->text = BriefingControls(GameManager::Instance(Context()).Controls_Id);
}

}  // namespace gf
