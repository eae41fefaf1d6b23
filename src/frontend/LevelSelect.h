#pragma once

#include <memory>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneLoading.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class Button;
class Slider;

/// The level map of a pre-race scene: one button per level, the levels beyond the highest
/// unlocked one made unplayable when locking is on, and the chosen level started by loading the
/// race scene in the background behind a loading screen whose bar follows the load.
///
/// Opening (OnStart): the bar reads 0; with Locked set, every button at index i at or above
/// Preferences.Level is made not interactable (a Level beyond the button count leaves all of
/// them playable). Locking is evaluated once.
///
/// Every frame while the race scene loads, the bar follows the load's progress and reads full
/// from 0.9 on. On Android the back key leads back to the main menu.
class LevelSelect : public Component {
public:
    /// The bar reads full from this progress on (the last part of a load is the swap).
    static constexpr float kShownFullFrom = 0.9f;

    // --- Scene content ------------------------------------------------------------
    Ref<SceneObject> Load_Screen;           ///< shown while the race scene loads
    bool Locked = true;                     ///< level locking on
    std::vector<Ref<Button>> LevelButtons;  ///< button i starts level i + 1
    Ref<Slider> FillBar;                    ///< the loading screen's progress bar, 0 to 1

    void OnStart() override;
    void OnUpdate() override;

    // --- Commands bound to the screen's buttons ------------------------------------
    /// Chooses `level` (1-based), shows the loading screen and loads the race scene. A second
    /// choice while a load runs is ignored.
    void PlayLevel(int level);
    void BackBtn();
    void GameQuit();

    /// A load of the race scene is running.
    bool Loading() const { return async != nullptr; }

private:
    std::shared_ptr<const SceneLoadProgress> async;
};

}  // namespace gf
