/*
 * Reads weapon loadouts and checks what survives bad input. One test feeds short inline JSON texts
 * to the parser, the other loads the shipped loadouts by name. Both look at the loadout and the
 * problem list together, because a loadout comes back even when problems are reported, with
 * defaults in place of what was refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/combat/WeaponTuning.h"

namespace gf::test {
namespace {

TEST(WeaponTuningTest, BadInputKeepsDefaultsAndNamesTheLine) {
    struct Case {
        const char* text;
        float hp;
        std::size_t launchers;
        const char* problemAt;  ///< "<file>:<line>" of the first problem, or null for none
    };
    // A refused field costs only itself: the launcher of kind "laser" still counts as one. A
    // syntax error costs the whole document: in the last row hp 90 stands before the break, yet
    // the default 100 comes back.
    const Case cases[] = {
        {R"({"hp": 80, "launchers": [{"kind": "ray", "damage": 7}]})", 80.0f, 1, nullptr},
        {"{\"hp\": 80,\n \"launchers\": [{\"kind\": \"laser\"}]}", 80.0f, 1, "w.json:2"},
        {"{\"hp\": -5}", 100.0f, 0, "w.json:1"},
        {"{\"hp\": 90,\n\n \"launchers\": [{\"ammo\": 2.5}]}", 90.0f, 1, "w.json:3"},
        {"{\"hp\": 90,\n \"launchers\": [", 100.0f, 0, "w.json:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const WeaponLoadoutLoad load = ParseWeaponLoadout(c.text, "w.json");
        EXPECT_FLOAT_EQ(load.loadout.hp, c.hp);
        EXPECT_EQ(load.loadout.launchers.size(), c.launchers);
        if (c.problemAt) {
            ASSERT_FALSE(load.problems.empty());
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(load.problems[0].rfind(c.problemAt, 0), 0u) << load.problems[0];
        } else {
            EXPECT_TRUE(load.problems.empty());
        }
    }
    const WeaponLoadout good = ParseWeaponLoadout(cases[0].text, "w.json").loadout;
    EXPECT_EQ(good.launchers[0].kind, ShotKind::Ray);
    EXPECT_EQ(good.launchers[0].damage, 7);
    EXPECT_EQ(ParseWeaponLoadout(cases[3].text, "w.json").loadout.launchers[0].ammo, LauncherTuning{}.ammo);
}

TEST(WeaponTuningTest, ShippedLoadoutsArmEveryCarAndReadCleanly) {
    for (const char* name : {"player", "rival"}) {
        SCOPED_TRACE(name);
        const WeaponLoadoutLoad load = LoadNamedLoadout(name);
        EXPECT_TRUE(load.problems.empty());
        EXPECT_EQ(load.loadout.launchers.size(), 3u);
        EXPECT_GE(load.loadout.hp, 100.0f);
        EXPECT_GT(load.loadout.LongestLifetime(), 0.0f);
    }
}

}  // namespace
}  // namespace gf::test
