#pragma once

#include <string>

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gf {

/// One level of the gameplay scene, filled by scene content. Level number n uses entry n - 1
/// of the race controller's list.
struct Level_Data {
    /// The level's track content; inactive until its level is played.
    Ref<SceneObject> LevelObject;
    /// The race clock runs on this level in game mode 2.
    bool isTimeBased = false;
    /// Race time in seconds. A time-based level needs a positive whole number: the clock falls
    /// in steps of exactly 1 and declares the loss only when it reads 0.
    float LevelTime = 0.0f;
    /// Text of the level's briefing.
    std::string Instruction;
};

}  // namespace gf
