/*
 * Runs a light pattern and a siren from one switch, activeLight, read every frame. While it is
 * set, RunPattern counts timer down, steps lightNum and has ShowTick set the lights; otherwise
 * SwitchOff takes over. The siren's mute flag also records whether switching off has already been
 * handled.
 */
#include "vehicle/PoliceLights.h"

#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

void SetLights(const std::vector<Ref<Light>>& lights, bool on) {
    for (const Ref<Light>& light : lights) {
        if (Light* target = light.Get()) target->SetEnabled(on);
    }
}

}  // namespace

void PoliceLights::OnCreated() {
    AudioSource* siren = policeAudioSource.Get();
    if (!siren || policeAudioClips.empty()) return;
    siren->SetClip(RandomClip());
    siren->Play();
}

void PoliceLights::OnUpdate() {
    if (activeLight) {
        RunPattern();
    } else {
        SwitchOff();
    }
}

void PoliceLights::RunPattern() {
    // At 20 ticks per second a 0.01 s frame takes off 0.2, so a tick lasts about five frames. A
    // frame longer than a tick still advances the pattern by just one.
    timer = MoveTowards(timer, 0.0f, GetWorld().GetTime().DeltaTime() * time);
    if (timer == 0.0f) {
        // Wraps from 12 to 1, not 0. With the default timer of 0 the first frame already moves
        // lightNum from 0 to 1.
        lightNum = lightNum >= kTicks ? 1 : lightNum + 1;
        timer = 1.0f;
    }
    if (AudioSource* siren = policeAudioSource.Get()) {
        siren->SetMute(false);
        if (!siren->IsPlaying()) siren->Play();
    }
    ShowTick();
}

void PoliceLights::ShowTick() {
    switch (lightNum) {
        case 1:
        case 3:
            SetLights(RedLights, true);
            SetLights(BlueLights, false);
            break;
        case 5:
        case 7:
            SetLights(BlueLights, true);
            SetLights(RedLights, false);
            break;
        case 2:
        case 4:
        case 6:
        case 8:
            SetLights(RedLights, false);
            SetLights(BlueLights, false);
            break;
        default:  // ticks 9 to 12 leave the lights as tick 8 left them: dark
            break;
    }
}

void PoliceLights::SwitchOff() {
    AudioSource* siren = policeAudioSource.Get();
    // True on the first frame after switching off, then closed by the mute below; without this
    // test a new clip would be drawn every frame.
    if (siren && !siren->Mute()) {
        // A fresh clip for the next time the siren sounds; keeping the old one when there is none.
        if (AudioClipPtr clip = RandomClip()) siren->SetClip(std::move(clip));
        siren->SetMute(true);
    }
    SetLights(RedLights, false);
    SetLights(BlueLights, false);
}

AudioClipPtr PoliceLights::RandomClip() const {
    if (policeAudioClips.empty()) return nullptr;
    // The upper bound has to be exclusive, as the list's size is not a valid index.
    return policeAudioClips[Context().GetRandom().Range(0, static_cast<int>(policeAudioClips.size()))];
}

}  // namespace gf
