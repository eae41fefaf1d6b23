#pragma once

#include <optional>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/scene/WorldService.h"
#include "platform/settings/SettingsStore.h"

namespace gf {

/// Tells the player when progress cannot be saved: one small line near the top of the screen
/// for a few seconds, the first time in a run that the run's settings store reports
/// it. Being a service, it is there in every scene and through every load; it draws through
/// GuiDraw, so it takes no pointers and covers no control. Add it after GuiDraw.
class SaveStatusNotice final : public WorldService {
public:
    /// How long the line stays, in real seconds (it shows while the game is paused too).
    static constexpr double kShowSeconds = 8.0;

    /// What the line says for a status; empty while progress is being saved.
    static std::string_view TextFor(SaveStatus status);

    SaveStatusNotice();
    void EndFrame(World& world) override;

private:
    TexturePtr panel_;
    std::optional<double> shownSince_;
    SaveStatus shown_ = SaveStatus::Saving;
};

}  // namespace gf
