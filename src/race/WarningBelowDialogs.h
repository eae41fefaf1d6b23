#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace gf {

/// Keeps a race warning (the wrong-way text) from showing through an open dialog: its text is
/// drawn only while none of `dialogs` is active. Whether the warning is raised stays with the
/// race, which switches the text's object.
class WarningBelowDialogs final : public Component {
public:
    Ref<Text> warning;
    std::vector<Ref<SceneObject>> dialogs;

    void OnAfterUpdate() override;
};

}  // namespace gf
