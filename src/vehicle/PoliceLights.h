#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Handle.h"
#include "platform/render/Light.h"
#include "platform/scene/Component.h"

namespace gf {

/// A car's light bar: while switched on it flashes the red and blue lights in a twelve-tick
/// pattern and plays an unmuted siren; switched off it darkens the lights and mutes the siren.
///
/// Pattern by tick (`time` ticks per second, 0.05 s each by default): 1 and 3 red, 5 and 7 blue,
/// 2, 4, 6 and 8 dark, 9 to 12 unchanged (dark), then again from 1. Switching off keeps `timer`
/// and `lightNum`, so switching on again resumes where the pattern stopped.
///
/// The siren source and the light arrays are scene content; an empty clip list is tolerated
/// (the siren then keeps whatever clip its source has).
class PoliceLights final : public Component {
public:
    static constexpr int kTicks = 12;

    /// Lights and siren on; written by the chase camera's police toggle.
    bool activeLight = true;
    /// Flash rate: pattern ticks per second.
    float time = 20.0f;
    Ref<AudioSource> policeAudioSource;
    /// Siren clips to choose from.
    std::vector<AudioClipPtr> policeAudioClips;
    std::vector<Ref<Light>> RedLights;
    std::vector<Ref<Light>> BlueLights;
    /// Time left in the current tick, 1 → 0.
    float timer = 0.0f;
    /// Current tick, 1 … 12 once running.
    int lightNum = 0;

    /// Gives the siren a random clip and starts it (nothing without clips).
    void OnCreated() override;
    /// Advances the pattern and keeps the siren going, or darkens and mutes everything.
    void OnUpdate() override;

private:
    void RunPattern();
    void SwitchOff();
    /// A clip drawn uniformly from policeAudioClips (none when the list is empty).
    AudioClipPtr RandomClip() const;
    void ShowTick();
};

}  // namespace gf
