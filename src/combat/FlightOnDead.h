#pragma once

#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// A car was destroyed; the argument is the killer (may be empty).
inline constexpr Message<Ref<SceneObject>> kOnDead{"OnDead"};

/// The reaction to a car's destruction. This base reacts with nothing; Dead_Script overrides
/// OnDead.
class FlightOnDead : public Component {
public:
    virtual void OnDead(Ref<SceneObject> killer);
    static constexpr auto kMessages = MessageTable(On<&FlightOnDead::OnDead>(kOnDead));
};

}  // namespace gf
