#pragma once

#include <string>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class Text;

/// `loadingAnimation` animates the label on its own object: a fixed text followed by one to four dots, then
/// none, one step every 0.3 s of game time ("Loading.", "Loading..", ... "Loading"). At time
/// scale 0 it stands still.
class loadingAnimation : public Component {
public:
    static constexpr double kStepSeconds = 0.3;
    static constexpr int kSteps = 5;

    void OnStart() override;

    std::string Loading_text;

private:
    void Tick();

    Ref<Text> text_;
    std::string dots_;
    int num_dots = 0;
};

}  // namespace gf
