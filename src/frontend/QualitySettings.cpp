/*
 * Keeps the stored quality level, the level a drawing run uses and the marks in step; SetQuality
 * updates the first two before ShowMarks reads the result back through Shown.
 */
#include "frontend/QualitySettings.h"

#include "core/StoredKeys.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/SceneObject.h"

namespace gf {

void QualitySettings::OnStart() { ShowMarks(); }

RenderQuality QualitySettings::Shown() const {
    if (Context().Drawn()) return Context().Record<RenderQualityChoice>().quality;
    // A stored number that names no quality level falls back to kDefaultRenderQuality.
    return RenderQualityFromNumber(ReadKey(Context().Settings(), keys::kRenderQuality)).value_or(kDefaultRenderQuality);
}

void QualitySettings::SetQuality(int level) {
    const std::optional<RenderQuality> quality = RenderQualityFromNumber(level);
    // Rejecting the number before the first write keeps an unknown level out of the store.
    if (!quality) return;
    WriteKey(Context().Settings(), keys::kRenderQuality, level);
    if (Context().Drawn()) Context().Record<RenderQualityChoice>().quality = *quality;
    ShowMarks();
}

void QualitySettings::ShowMarks() {
    const int shown = static_cast<int>(Shown());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (SceneObject* mark = marks[i].Get()) mark->SetActive(static_cast<int>(i) == shown);
    }
}

}  // namespace gf
