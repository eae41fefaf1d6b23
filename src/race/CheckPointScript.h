#pragma once

#include "platform/scene/Component.h"

namespace gf {

/// The number of a checkpoint trigger (an object tagged "CheckPoint"). Checkpoints are
/// numbered 1 to 14 in driving order; 14 is the last one before the finish line. No behaviour.
class CheckPoint_Script final : public Component {
public:
    int Check_Val = 0;
};

}  // namespace gf
