#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class LevelManager;

/// Times the first-race tutorial to the race: its object (which carries the GameTutorial and
/// starts inactive) is switched on when the race first reaches racing, after briefing and
/// countdown, so its first message opens under way; its card shows only while racing, so no
/// message is tapped through the pause or result dialogs. A skipped tutorial (its object
/// switched off) stays off.
class TutorialCue final : public Component {
public:
    Ref<LevelManager> race;
    Ref<SceneObject> tutorial;
    Ref<SceneObject> card;

    void OnUpdate() override;

private:
    bool started_ = false;
};

}  // namespace gf
