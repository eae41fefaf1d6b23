#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// An optional chain of tutorial messages in the gameplay scene. The first message opens when
/// the scene starts; the button of message n (bound to ShowInstruction(n)) closes it, and the
/// next one opens 3 s of game time later. Three seconds after the last message closes, the
/// race controller's OnLevelCheck runs, which acts only when a result is already set.
///
/// Put this component on an object that stays active: its sequences stop with its object, so
/// it must not live on MsgPanel or on a message.
class GameTutorial final : public Component {
public:
    /// The messages, in order; message n is entry n - 1.
    std::vector<Ref<SceneObject>> Instruction;
    /// Frame around the messages.
    Ref<SceneObject> MsgPanel;

    void OnStart() override;

    /// Bound to the button of message `count` (1-based). Only the button of the message on
    /// show is accepted: it sets time scale 1, closes the message and schedules the next one.
    void ShowInstruction(int count);

private:
    Sequence NextMessage(int shown);
    void OpenMessage(int index);

    bool nextMsg = false;  ///< the message on show accepts its button
    int x = 0;             ///< number of the next message button accepted
};

}  // namespace gf
