#pragma once

#include <glm/vec4.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class ResultSummary;

/// Draws the player's position over the race when its result dialog opens: a line through the
/// race's position samples from GO (left) to the result (right), first place at the top and last
/// at the bottom, over a faint row per place labelled "1st" … at the left. Drawn with the UI's
/// plain images into `plot` (an object with a fixed-size rectangle), afresh each time.
class PositionChart final : public Component {
public:
    static constexpr int kMaxSegments = 90;

    Ref<ResultSummary> summary;
    Ref<SceneObject> plot;
    glm::vec4 lineColor{1.0f, 0.82f, 0.2f, 1.0f};
    glm::vec4 rowColor{1.0f, 1.0f, 1.0f, 0.15f};

    void OnEnabled() override;

private:
    void Clear(SceneObject& area);
};

}  // namespace gf
