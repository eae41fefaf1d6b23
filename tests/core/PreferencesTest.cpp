/*
 * Checks how the progress record and the game state live in a run context above a settings store.
 * The first Instance call loads the record, setters write it back whole, and later calls return
 * the same object until ForgetRecords drops it. Tests that change the store directly must
 * therefore do so before the first Instance call or forget the records afterwards. RecordingStore
 * replaces the memory store where the grouping of writes and the flush matter.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/StoredKeys.h"
#include "platform/scene/RunContext.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {
namespace {

/// Remembers every unit of writes it is given, and how often it is flushed.
class RecordingStore final : public SettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override { return values_.GetInt(key, defaultValue); }
    void SetInts(std::span<const SettingWrite> writes) override {
        // Each SetInts call opens its own entry, so two separate writes would show up as two units
        // even if their keys together were the same.
        std::vector<std::string>& unit = units.emplace_back();
        for (const SettingWrite& write : writes) unit.emplace_back(write.key);
        // The values are kept as well, so a read after the save returns what was written.
        values_.SetInts(writes);
    }
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    bool Flush() override {
        ++flushes;
        return true;
    }
    std::vector<std::pair<std::string, int>> AllEntries() const override { return values_.AllEntries(); }
    SaveStatus Status() const override { return SaveStatus::Saving; }

    std::vector<std::vector<std::string>> units;
    int flushes = 0;

private:
    MemorySettingsStore values_;
};

class PreferencesTest : public ::testing::Test {
protected:
    // Declared before the context that is built on it: members are constructed in this order and
    // destroyed in reverse.
    MemorySettingsStore store_;
    RunContext context_{store_};
};

TEST_F(PreferencesTest, FreshInstallIsAPlayableStart) {
    Preferences& prefs = Preferences::Instance(context_);
    EXPECT_EQ(prefs.Level(), 1);
    EXPECT_EQ(prefs.RateUs(), 1);
    EXPECT_EQ(prefs.Coins(), 0);
    // Buttons count from 0 and levels from 1, so stored level 1 opens only button 0.
    EXPECT_TRUE(IsLevelAvailable(prefs, 0));
    EXPECT_FALSE(IsLevelAvailable(prefs, 1));
    EXPECT_TRUE(store_.AllEntries().empty());  // loading writes nothing

    GameManager& game = GameManager::Instance(context_);
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_EQ(game.CP_0, 1);
    EXPECT_FALSE(game.GameStatus.has_value());
}

TEST_F(PreferencesTest, AnySetterWritesAllFiveKeys) {
    // Must precede the first Instance call, which loads the record; the 40 then has to survive a
    // setter that touches only israte.
    store_.SetInt("coins", 40);
    Preferences& prefs = Preferences::Instance(context_);
    prefs.SetIsRate(0);
    const std::vector<std::pair<std::string, int>> expected = {
        {"ads", 0}, {"coins", 40}, {"israte", 0}, {"level", 1}, {"rateUs", 1}};
    EXPECT_EQ(store_.AllEntries(), expected);
}

TEST_F(PreferencesTest, SaveWritesTheRecordAsOneUnitThenFlushes) {
    RecordingStore recording;
    RunContext context(recording);
    Preferences::Instance(context).SetLevel(2);
    // One unit, so a kill or a failing disk never leaves half a record behind.
    EXPECT_EQ(recording.units, (std::vector<std::vector<std::string>>{{"israte", "level", "coins", "rateUs", "ads"}}));
    EXPECT_EQ(recording.flushes, 1);
    EXPECT_EQ(recording.GetInt("level", 0), 2);
}

TEST_F(PreferencesTest, LevelUnlockOnlyFromTheHighestAndNeverPastTheLast) {
    struct Case {
        int stored;
        int won;
        int levels;
        int expected;
    };
    // Winning level 1 with 1 stored opens 2. Winning 2 with 3 stored, or the last level 3 of 3,
    // leaves 3. A stored 7 with only 3 levels is kept at 7, not cut down.
    for (const Case& c : {Case{1, 1, 3, 2}, Case{3, 2, 3, 3}, Case{3, 3, 3, 3}, Case{2, 2, 3, 3}, Case{7, 7, 3, 7}}) {
        store_.SetInt("level", c.stored);
        // Without this the next Instance call would return the record of the previous case and
        // miss the level just stored.
        context_.ForgetRecords();
        UnlockNextLevel(Preferences::Instance(context_), c.won, c.levels);
        EXPECT_EQ(Preferences::Instance(context_).Level(), c.expected)
            << "stored " << c.stored << ", won " << c.won << " of " << c.levels;
    }
}

TEST_F(PreferencesTest, StoredLevelAboveTheButtonsLeavesEveryButtonPlayable) {
    store_.SetInt("level", 99);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(IsLevelAvailable(Preferences::Instance(context_), i));
}

TEST_F(PreferencesTest, GameManagerSurvivesUntilReset) {
    GameManager::Instance(context_).Race_status = 1;
    EXPECT_EQ(GameManager::Instance(context_).Race_status, 1);
    // Dropping the records makes the next Instance call build a new GameManager, whose Race_status
    // starts at 0 again.
    context_.ForgetRecords();
    EXPECT_EQ(GameManager::Instance(context_).Race_status, 0);
}

}  // namespace
}  // namespace gf
