#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace gf {

/// Keeps a briefing text on the controls of the current steering choice
/// (GameManager::Controls_Id), which the dashboard settles when the race scene starts.
class ControlsHint final : public Component {
public:
    Ref<Text> text;

    void OnUpdate() override;
};

}  // namespace gf
