#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace gf {

/// Marks an object as one of the game's screens (a menu, the showroom) or as a dialog over
/// one (pause, exit, a purchase alert). The trace and scripted taps name the active ones by
/// their objects' names; the marker does nothing else.
class UiScreen : public Component {
public:
    enum class Kind : std::uint8_t { Screen, Dialog };

    Kind kind = Kind::Screen;
};

}  // namespace gf
