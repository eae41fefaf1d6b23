#pragma once

namespace gf {

class AudioClipLibrary;

/// Names of the synthesized race clips in the clip library.
namespace race_clips {
inline constexpr const char* kMusic = "race_music";         ///< loop
inline constexpr const char* kCountdownTick = "race_tick";  ///< loop of one tick a second
inline constexpr const char* kLevelComplete = "race_win";   ///< one-shot fanfare
inline constexpr const char* kLevelFailed = "race_lose";    ///< one-shot falling phrase
inline constexpr const char* kSiren = "police_siren";       ///< loop of a rising and falling wail
}  // namespace race_clips

/// Synthesizes the race clips into `library`, skipping those it holds already.
void AddRaceSoundClips(AudioClipLibrary& library);

}  // namespace gf
