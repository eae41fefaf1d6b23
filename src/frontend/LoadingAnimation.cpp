/*
 * Rebuilds a label's text on a repeating timer from a fixed prefix and a wrapping dot count.
 */
#include "frontend/LoadingAnimation.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace gf {

void loadingAnimation::OnStart() {
    text_ = Object().GetComponent<Text>();
    InvokeRepeating([this] { Tick(); }, 0.0, kStepSeconds);
}

void loadingAnimation::Tick() {
    dots_.clear();
    num_dots += 1;
    // Wrapping before the dots are built makes the count run 1, 2, 3, 4, 0.
    if (num_dots == kSteps) num_dots = 0;
    dots_.append(static_cast<std::size_t>(num_dots), '.');
    if (text_) text_->text = Loading_text + dots_;
}

}  // namespace gf
