#pragma once

#include "platform/scene/Component.h"

namespace gf {

/// Leaves the sandbox for the main menu, on the back key or its on-screen button.
class BackToMenu : public Component {
public:
    /// Loads the main menu at the end of this frame.
    void GoBack();

    void OnUpdate() override;
};

}  // namespace gf
