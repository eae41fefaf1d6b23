#pragma once

namespace gf {

class AudioClipLibrary;

/// Names of the synthesized combat clips in the clip library.
namespace combat_clips {
inline constexpr const char* kGunShot = "gun_shot";              ///< short crack
inline constexpr const char* kMissileLaunch = "missile_launch";  ///< rushing whoosh
inline constexpr const char* kRayShot = "ray_shot";              ///< falling zap
inline constexpr const char* kImpact = "impact_hit";             ///< metallic clank
inline constexpr const char* kExplosion = "explosion_boom";      ///< low rumbling blast
inline constexpr const char* kReload = "weapon_reload";          ///< two clicks
}  // namespace combat_clips

/// Synthesizes the combat clips into `library`, skipping those it holds already.
void AddCombatSoundClips(AudioClipLibrary& library);

}  // namespace gf
