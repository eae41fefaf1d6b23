/*
 * Polls the race phase on each update; `started_` limits the tutorial's switch-on to one attempt,
 * so a later return to racing does not reopen it.
 */
#include "race/TutorialCue.h"

#include "race/LevelManager.h"

namespace gf {

void TutorialCue::OnUpdate() {
    const LevelManager* controller = race.Get();
    if (!controller) return;
    const bool racing = controller->Phase() == RacePhase::Racing;
    if (racing && !started_) {
        started_ = true;
        if (SceneObject* object = tutorial.Get()) object->SetActive(true);
    }
    if (SceneObject* shown = card.Get(); shown && shown->ActiveSelf() != racing) shown->SetActive(racing);
}

}  // namespace gf
