/*
 * Shows one of two marks to match Controls_Id, with any value other than 1 counting as the first.
 */
#include "vehicle/SteeringMarks.h"

#include "core/GameManager.h"

namespace gf {

void SteeringMarks::OnUpdate() {
    const std::size_t chosen = GameManager::Instance(Context()).Controls_Id == 1 ? 1 : 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SceneObject* mark = marks[i].Get();
        if (mark && mark->ActiveSelf() != (i == chosen)) mark->SetActive(i == chosen);
    }
}

}  // namespace gf
