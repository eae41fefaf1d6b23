#pragma once

#include <cstdint>

namespace gf {

class RunContext;
class SettingsStore;

/// The stored progress record: the highest unlocked level and four flags, loaded from the
/// settings store as one unit and written back as one unit. Changing any field through its
/// setter writes all five keys and flushes.
class Preferences {
public:
    /// The run's record, created and loaded from the run's settings store on first use.
    static Preferences& Instance(RunContext& context);

    /// A record over `store`, which must outlive it; not loaded yet.
    explicit Preferences(SettingsStore& store) : store_(&store) {}

    /// Reads the five keys, each with its default.
    void Load();
    /// Writes the five keys as one unit and flushes the store.
    void Save();

    std::int32_t Level() const { return _level; }
    std::int32_t Coins() const { return _coins; }
    std::int32_t RateUs() const { return _rateUs; }
    std::int32_t isRate() const { return _isRate; }
    std::int32_t RemoveAds() const { return _ads; }
    void SetLevel(std::int32_t value) { Set(_level, value); }
    void SetCoins(std::int32_t value) { Set(_coins, value); }
    void SetRateUs(std::int32_t value) { Set(_rateUs, value); }
    void SetIsRate(std::int32_t value) { Set(_isRate, value); }
    void SetRemoveAds(std::int32_t value) { Set(_ads, value); }

private:
    void Set(std::int32_t& field, std::int32_t value) {
        field = value;
        Save();
    }

    SettingsStore* store_;
    std::int32_t _level = 1;
    std::int32_t _coins = 0;
    std::int32_t _rateUs = 1;
    std::int32_t _ads = 0;
    std::int32_t _isRate = 0;
};

/// Level unlock after a won race: winning the highest unlocked level opens the next one,
/// unless it was the last of `levelCount`. Returns whether a level was unlocked.
bool UnlockNextLevel(Preferences& preferences, int levelWon, int levelCount);
/// Level button `index` (0-based) is playable when index < the highest unlocked level.
bool IsLevelAvailable(const Preferences& preferences, int index);

}  // namespace gf
