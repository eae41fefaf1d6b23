#pragma once

#include <array>
#include <string_view>

namespace gf {

/// One key of the settings store: its name and the value read when it is absent.
struct StoredKey {
    std::string_view name;
    int defaultValue;
};

/// Every key the game stores, in one place.
namespace keys {
inline constexpr StoredKey kLevel{"level", 1};     ///< highest unlocked level (1-based)
inline constexpr StoredKey kCoins{"coins", 0};     ///< coin balance, separate from cash
inline constexpr StoredKey kRateUs{"rateUs", 1};   ///< rate-us reminder flag
inline constexpr StoredKey kAds{"ads", 0};         ///< flag carried with the progress record
inline constexpr StoredKey kIsRate{"israte", 0};   ///< rated flag
inline constexpr StoredKey kCash{"cash", 0};       ///< cash for buying cars
inline constexpr StoredKey kCarId{"Car_Id", 0};    ///< selected car, 0 to 3
inline constexpr StoredKey kCarOwned0{"CP_0", 0};  ///< car 0 owned (1)
inline constexpr StoredKey kCarOwned1{"CP_1", 0};
inline constexpr StoredKey kCarOwned2{"CP_2", 0};
inline constexpr StoredKey kCarOwned3{"CP_3", 0};
inline constexpr StoredKey kSoundStatus{"Sound_Status", 0};     ///< 0 sound on, 1 sound off
inline constexpr StoredKey kControlsId{"Controls_Id", 0};       ///< 0 touch, 1 tilt
inline constexpr StoredKey kIsPlayedOnce{"Is_Played_Once", 0};  ///< a race has been started
inline constexpr StoredKey kPromoType{"type", 0};               ///< next cross-promotion panel, 0 to 4
inline constexpr StoredKey kRenderQuality{"Render_Quality", 1};  ///< window drawing: 0 low, 1 medium, 2 high

inline constexpr std::array<StoredKey, 4> kCarOwned{kCarOwned0, kCarOwned1, kCarOwned2, kCarOwned3};

inline constexpr std::array kAll{kLevel,     kCoins,       kRateUs,     kAds,          kIsRate,
                                 kCash,      kCarId,       kCarOwned0,  kCarOwned1,    kCarOwned2,
                                 kCarOwned3, kSoundStatus, kControlsId, kIsPlayedOnce, kPromoType,
                                 kRenderQuality};
}  // namespace keys

class SettingsStore;

/// Reads a key with its own default.
int ReadKey(const SettingsStore& store, const StoredKey& key);
/// Writes a key without an explicit flush.
void WriteKey(SettingsStore& store, const StoredKey& key, int value);

}  // namespace gf
