#pragma once

#include "platform/scene/Component.h"

namespace gf {

class AudioSystem;

/// The ears of the scene, normally on the main camera. Positional sounds are heard from the
/// enabled listener that was enabled first; a second enabled listener is ignored with a
/// warning. Without an AudioSystem in the world it does nothing.
class AudioListener : public Component {
public:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    AudioSystem* system_ = nullptr;  // set while enabled; services outlive scene objects
};

}  // namespace gf
