#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/time/Sequence.h"

namespace gf {

class SceneObject;

/// `Mode_Selection`: the mode selection screen (scene 1). Opening it chooses mode 0 (combat race); the mode
/// buttons choose another. Continue hides the banner, asks for a video ad once the player has
/// raced at least once, waits a second and opens the pre-race scene of the chosen mode.
class Mode_Selection : public Component {
public:
    static constexpr double kContinueWaitSeconds = 1.0;

    void OnStart() override;
    void OnUpdate() override;

    // Button commands.
    void Set_GameMode(int mode_Id);
    /// Begins the continue sequence.
    void CallScene();
    /// Loads the pre-race scene of the current mode; an unknown mode stays here.
    void Next();
    /// Opens this screen afresh.
    void Back();

    /// The ad orchestrator's object; looked up by name once, when the screen opens, if unset.
    Ref<SceneObject> ads;

private:
    Sequence Continue();
};

}  // namespace gf
