#include "frontend/QualitySettings.h"

#include "core/StoredKeys.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/SceneObject.h"

namespace gf {

void QualitySettings::OnStart() { ShowMarks(); }

RenderQuality QualitySettings::Shown() const {
    const RenderQualityChoice& choice = Context().Record<RenderQualityChoice>();
    if (choice.drawing) return choice.quality;
    return RenderQualityFromNumber(ReadKey(Context().Settings(), keys::kRenderQuality)).value_or(kDefaultRenderQuality);
}

void QualitySettings::SetQuality(int level) {
    const std::optional<RenderQuality> quality = RenderQualityFromNumber(level);
    if (!quality) return;
    WriteKey(Context().Settings(), keys::kRenderQuality, level);
    RenderQualityChoice& choice = Context().Record<RenderQualityChoice>();
    if (choice.drawing) choice.quality = *quality;
    ShowMarks();
}

void QualitySettings::ShowMarks() {
    const int shown = static_cast<int>(Shown());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (SceneObject* mark = marks[i].Get()) mark->SetActive(static_cast<int>(i) == shown);
    }
}

}  // namespace gf
