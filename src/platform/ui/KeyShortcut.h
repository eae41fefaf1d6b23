#pragma once

#include <vector>

#include "platform/input/Key.h"
#include "platform/scene/Component.h"

namespace gf {

/// Clicks the Button on its own object when one of `keys` goes down, as a pointer's tap would
/// (onPress, onRelease, onClick), while the button is on screen and interactable. Runs in the
/// update hooks, after the frame's pointers, so a key and a tap in one frame both count.
class KeyShortcut : public Component {
public:
    std::vector<Key> keys;

    void OnUpdate() override;
};

}  // namespace gf
