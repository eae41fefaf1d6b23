/*
 * Chains the messages in two alternating steps: OpenMessage shows one and arms its button, then
 * ShowInstruction accepts that button once, hides the message and starts the sequence that opens
 * the next. `nextMsg` and `x` together form the gate that drops early, repeated or out-of-order
 * presses.
 */
#include "race/GameTutorial.h"

#include "core/RaceMessages.h"
#include "core/SceneRefs.h"
#include "platform/scene/World.h"
#include "race/LevelManager.h"

namespace gf {
namespace {
constexpr double kNextMessageDelay = 3.0;
}  // namespace

void GameTutorial::OnStart() {
    OpenMessage(0);
    x += 1;
}

void GameTutorial::ShowInstruction(int count) {
    if (!nextMsg || x != count) return;
    x = count + 1;
    // Time has to run again before NextMessage starts, because its wait counts game time.
    GetWorld().GetTime().SetTimeScale(1.0f);
    SetActiveIfSet(MsgPanel, false);
    if (count >= 1 && count <= static_cast<int>(Instruction.size())) SetActiveIfSet(Instruction[count - 1], false);
    nextMsg = false;
    StartSequence(NextMessage(count));
}

Sequence GameTutorial::NextMessage(int shown) {
    co_await Wait(kNextMessageDelay);
    // The 1-based number of the message just closed is also the 0-based index of the next: after
    // message 1, entry 1 opens.
    if (shown >= static_cast<int>(Instruction.size())) {
        SceneObject* controller = GetWorld().FindWithTag(kGameControllerTag);
        if (LevelManager* race = controller ? controller->GetComponent<LevelManager>() : nullptr) race->OnLevelCheck();
        co_return;
    }
    OpenMessage(shown);
}

void GameTutorial::OpenMessage(int index) {
    SetActiveIfSet(MsgPanel, true);
    if (index < static_cast<int>(Instruction.size())) SetActiveIfSet(Instruction[index], true);
    nextMsg = true;
}

}  // namespace gf
