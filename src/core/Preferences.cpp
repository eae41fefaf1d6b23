/*
 * Keeps the progress record in step with the settings store: the first request in a run creates
 * and loads it, and each later setter call saves all five fields. The level rules at the end work
 * on that record.
 */
#include "core/Preferences.h"

#include <memory>

#include "core/StoredKeys.h"
#include "platform/scene/RunContext.h"

namespace gf {
Preferences& Preferences::Instance(RunContext& context) {
    return context.Record<Preferences>([](RunContext& run) {
        auto record = std::make_unique<Preferences>(run.Settings());
        // Loading comes before the record is handed out, since a setter on an unloaded one would
        // save initial values over the stored progress.
        record->Load();
        return record;
    });
}

void Preferences::Load() {
    const SettingsStore& store = *store_;
    _isRate = ReadKey(store, keys::kIsRate);
    _level = ReadKey(store, keys::kLevel);
    _coins = ReadKey(store, keys::kCoins);
    _rateUs = ReadKey(store, keys::kRateUs);
    _ads = ReadKey(store, keys::kAds);
}

void Preferences::Save() {
    SettingsStore& store = *store_;
    // One unit: a kill or a failed disk never leaves half of the record written.
    const SettingWrite record[] = {{keys::kIsRate.name, _isRate},
                                   {keys::kLevel.name, _level},
                                   {keys::kCoins.name, _coins},
                                   {keys::kRateUs.name, _rateUs},
                                   {keys::kAds.name, _ads}};
    store.SetInts(record);
    store.Flush();
}

// With level 3 unlocked out of 10, winning 3 opens 4, while replaying 2 changes nothing; winning
// 10 opens nothing.
bool UnlockNextLevel(Preferences& preferences, int levelWon, int levelCount) {
    if (levelWon != preferences.Level() || levelWon >= levelCount) return false;
    preferences.SetLevel(preferences.Level() + 1);
    return true;
}

bool IsLevelAvailable(const Preferences& preferences, int index) { return index < preferences.Level(); }

}  // namespace gf
