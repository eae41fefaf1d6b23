#pragma once

namespace gf {

class AudioClipLibrary;

/// Names of the synthesized car clips in the clip library.
namespace car_clips {
inline constexpr const char* kEngineIdle = "car_engine_idle";  ///< loop
inline constexpr const char* kEngineLow = "car_engine_low";    ///< loop
inline constexpr const char* kEngineHigh = "car_engine_high";  ///< loop
inline constexpr const char* kGearSwitch = "car_gear_switch";  ///< one-shot, about 0.3 s
inline constexpr const char* kNitro = "car_nitro";             ///< loop
inline constexpr const char* kSkid = "car_skid";               ///< loop
inline constexpr const char* kRolling = "car_rolling";         ///< loop
inline constexpr const char* kGravel = "car_gravel";           ///< loop, rolling over loose stones
inline constexpr const char* kOffRoad = "car_offroad";         ///< loop, rolling over grass and sand
}  // namespace car_clips

/// Synthesizes the car clips (engine idle, low and high layers, gear switch, nitro, skid,
/// rolling on asphalt, gravel and soft ground) into `library`, skipping those it holds already, so calling it again is cheap.
/// The loops run into their own start without a click; they are meant to be played with
/// loop on and pitched by the engine mix.
void AddCarSoundClips(AudioClipLibrary& library);

}  // namespace gf
