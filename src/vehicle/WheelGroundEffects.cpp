/*
 * Turns one wheel's ground hit into dust, surface sound and the height of the visible wheel. On
 * contact the effect object is made if needed, the surface table picks clip and colour, speed,
 * handbrake and sideways slip then set emission and volume, and last the visible wheel is moved.
 * The clip has to be chosen before the state is applied, because applying it may start playback.
 * The effect objects and their cached parts live in arrays on the car, indexed by wheel, so
 * nothing is kept here between steps.
 */
#include "vehicle/WheelGroundEffects.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {

constexpr float kRollingVolume = 0.5f;
/// Above the source's maximum of 1: the clip plays at full volume.
constexpr float kBrakingVolume = 10.0f;

struct WheelEffect {
    ParticleSystem* emitter = nullptr;
    AudioSource* source = nullptr;
};

// Either pointer can be null, for example before the wheel's first contact, so the helpers below
// test each one before using it.
WheelEffect EffectOf(const VehicleControl& car, int index) {
    return {car.particleEmitters[index].Get(), car.particleSounds[index].Get()};
}

/// The wheel's effect object, cloned from the car's template on first use.
SceneObject& EffectObject(VehicleControl& car, int index, const SceneObject& visibleWheel) {
    if (SceneObject* existing = car.Particle[index].Get()) return *existing;
    SceneObject& clone =
        car.GetWorld().Instantiate(*car.carParticles.brakeParticlePerfab, visibleWheel.GetTransform().Position(),
                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &car.Object());
    clone.SetName("WheelParticle");
    auto& source = clone.AddComponent<AudioSource>();
    source.SetMaxDistance(50.0f);
    source.SetSpatialBlend(1.0f);
    source.SetDopplerLevel(5.0f);
    source.SetRolloff(AudioRolloff::Custom);
    car.Particle[index] = clone;
    car.particleEmitters[index] = clone.GetComponentInChildren<ParticleSystem>(true);
    car.particleSounds[index] = clone.GetComponent<AudioSource>();
    return clone;
}

/// Every matching surface entry in order; the last match wins. Returns its `grounded`.
bool ScanSurfaces(const VehicleControl& car, const WheelHit& hit, const WheelEffect& effect) {
    const Collider* ground = hit.collider.Get();
    const std::string* groundTag = ground ? &ground->Object().Tag() : nullptr;
    bool grounded = false;
    if (!groundTag) return grounded;
    // This limit is lower than the 0.6 in ApplyEffectState. At a slip of 0.55 without the
    // handbrake the braking clip is already chosen, while the volume still follows the rolling or
    // fading rule.
    const bool skidding = (car.brake || std::fabs(hit.sidewaysSlip) > 0.5f) && car.speed > 1.0f;
    for (const HitGround& surface : car.carSetting.hitGround) {
        if (surface.tag != *groundTag) continue;
        grounded = surface.grounded;
        if (effect.source) {
            if (skidding) {
                effect.source->SetClip(surface.brakeSound);
            } else if (effect.source->Clip() != surface.groundSound && !effect.source->IsPlaying()) {
                effect.source->SetClip(surface.groundSound);
            }
        }
        if (effect.emitter) effect.emitter->main.startColor = surface.brakeColor;
    }
    return grounded;
}

// Runs on every step of a contact, so a playing clip is left alone; calling Play each time would
// keep starting it again.
void PlayIfSilent(AudioSource* source) {
    if (source && !source->IsPlaying()) source->Play();
}

void SetEmission(const WheelEffect& effect, bool on) {
    if (effect.emitter) effect.emitter->emission.enabled = on;
}

void EffectOn(const WheelEffect& effect) {
    PlayIfSilent(effect.source);
    SetEmission(effect, true);
    if (effect.source) effect.source->SetVolume(kBrakingVolume);
}

void EffectOff(const WheelEffect& effect, float dt) {
    SetEmission(effect, false);
    // With a dt of 0.02 the weight is 0.2, so each step takes a fifth off the volume. The source
    // fades without a jump and is not stopped.
    if (effect.source) effect.source->SetVolume(Lerp(effect.source->Volume(), 0.0f, 10.0f * dt));
}

void ApplyEffectState(const VehicleControl& car, int index, const WheelHit& hit, bool grounded,
                      const WheelEffect& effect, float dt) {
    // Tested before the slip rule: at speed 20 with a slip of 0.8 and no handbrake, a `grounded`
    // surface still gives the rolling volume, not the braking one.
    if (grounded && car.speed > 5.0f && !car.brake) {
        SetEmission(effect, true);
        if (effect.source) effect.source->SetVolume(kRollingVolume);
        PlayIfSilent(effect.source);
    } else if (car.brake || std::fabs(hit.sidewaysSlip) > 0.6f) {
        if (car.speed <= 1.0f) {
            EffectOff(effect, dt);
        } else if (car.accel < 0.0f || VehicleControl::IsBackWheel(index)) {
            EffectOn(effect);
        }
        // A front wheel under the handbrake alone keeps its emission and volume.
    } else {
        EffectOff(effect, dt);
    }
}

/// The visible wheel sits on the contact, no higher than its rest height.
void PlaceOnGround(const VehicleControl& car, const WheelComponent& wheel, const WheelHit& hit,
                   const glm::vec3& local) {
    Transform& visible = wheel.wheel->GetTransform();
    const Transform& body = car.GetTransform();
    // Dividing by the body's x scale turns the world distance below into body-local units, which
    // the local height needs. The x scale stands for all three axes.
    const glm::vec3 up = body.TransformDirection({0.0f, 1.0f, 0.0f}) / body.LossyScale().x;
    // Height of the wheel centre over the contact, less one radius. At scale 1 and radius 0.4, a
    // centre 0.5 above the contact gives 0.1 and the wheel drops by 0.1; at 0.3 it gives -0.1 and
    // the wheel rises, up to pos_y.
    const float depth = glm::dot(visible.Position() - hit.point, up) - wheel.collider->radius;
    visible.SetLocalPosition({local.x, Clamp(local.y - depth, -10.0f, wheel.pos_y), local.z});
}

}  // namespace

void MakeWheelEffectObject(VehicleControl& car, int index) {
    if (car.Particle[index] || !car.carParticles.brakeParticlePerfab) return;  // made already, or never
    if (const SceneObject* visible = car.wheels[index].wheel.Get()) EffectObject(car, index, *visible);
}

void UpdateWheelGroundEffects(VehicleControl& car, int index, const WheelHit* hit) {
    // Dust, surface sounds and the visible wheel are only seen and heard in a drawn run.
    if (!car.Context().Drawn()) {
        if (hit) MakeWheelEffectObject(car, index);
        return;
    }
    WheelComponent& wheel = car.wheels[index];
    SceneObject* visible = wheel.wheel.Get();
    if (!visible) return;
    const glm::vec3 local = visible->GetTransform().LocalPosition();
    const float dt = car.GetWorld().GetTime().FixedDeltaTime();

    if (!hit) {
        // A wheel that has not touched ground yet has no emitter, and SetEmission then does
        // nothing.
        SetEmission(EffectOf(car, index), false);
        visible->GetTransform().SetLocalPosition({local.x, wheel.startPos.y - car.carWheels.setting.Distance, local.z});
        return;
    }
    if (car.carParticles.brakeParticlePerfab) {
        EffectObject(car, index, *visible);
        // Read only after EffectObject, which fills these handles on the first contact.
        const WheelEffect effect = EffectOf(car, index);
        const bool grounded = ScanSurfaces(car, *hit, effect);
        ApplyEffectState(car, index, *hit, grounded, effect, dt);
    }
    PlaceOnGround(car, wheel, *hit, local);
}

}  // namespace gf
