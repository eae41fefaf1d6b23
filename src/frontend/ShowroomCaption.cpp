/*
 * Reads the showroom's current car each frame and writes its name, its owned mark and its status
 * text, taking ownership from the showroom and the selected car from the GameManager.
 */
#include "frontend/ShowroomCaption.h"

#include "core/GameManager.h"
#include "frontend/CarSelectionControl.h"
#include "platform/ui/Text.h"

namespace gf {

void ShowroomCaption::OnAfterUpdate() {
    const Car_selection_Control* control = showroom.Get();
    if (!control) return;
    const int car = control->_ID;
    if (Text* label = name.Get()) {
        // An index without a name gives an empty label instead of a read past the end: with three
        // names, car 3 shows nothing.
        label->text =
            car >= 0 && car < static_cast<int>(carNames.size()) ? carNames[static_cast<std::size_t>(car)] : "";
    }
    const bool owned = control->IsOwned(car);
    if (SceneObject* mark = ownedMark.Get()) mark->SetActive(owned);
    if (Text* text = ownedText.Get())
        text->text = car == GameManager::Instance(Context()).Car_Id ? "SELECTED" : "OWNED";
}

}  // namespace gf
