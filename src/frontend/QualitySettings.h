#pragma once

#include <vector>

#include "platform/base/Handle.h"
#include "platform/render/RenderQuality.h"
#include "platform/scene/Component.h"

namespace gf {

class SceneObject;

/// The drawing-quality choice of the main menu's settings dialog. SetQuality stores the level
/// under "Render_Quality" and, in a window, has it drawn from the next frame on; `marks` (one per
/// level: low, medium, high) show which level is chosen.
class QualitySettings : public Component {
public:
    std::vector<Ref<SceneObject>> marks;

    void OnStart() override;
    /// 0 low, 1 medium, 2 high; any other number changes nothing.
    void SetQuality(int level);
    /// The level the marks show: what the window draws at, or the stored choice in a run that
    /// does not draw.
    RenderQuality Shown() const;

private:
    void ShowMarks();
};

}  // namespace gf
