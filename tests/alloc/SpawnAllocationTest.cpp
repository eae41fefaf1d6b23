#include <array>

#include "combat/WeaponController.h"
#include "content/GameplayFixture.h"
#include "core/WeaponMessages.h"
#include "heapcount/HeapCount.h"
#include "platform/base/BlockRecycler.h"

namespace gf::test {
namespace {

using SpawnAllocationTest = GameplayFixture;

/// One round: every weapon of the player's car fires at a wall for three seconds (reloading
/// included), and its shots, sparks, blasts and flying debris then have time to end.
constexpr int kFiringFrames = 180;
constexpr int kSettlingFrames = 150;
/// Rounds that fill the pools: the recyclers, Bullet's pool and the lists that grow to the
/// most a round ever holds at once (rounds differ a little: the reloads fall differently).
constexpr int kWarmRounds = 6;
constexpr int kRounds = kWarmRounds + 2;

// Spawns come from pools: once the pools have been through a few rounds of every weapon's
// shots, impacts, blasts and debris, further rounds reach the heap not once.
TEST_F(SpawnAllocationTest, RoundsOfEveryWeaponAfterWarmUpAllocateNothing) {
    if (!heap::Counting() || !BlockRecycler::kKeepsBlocks) {
        GTEST_SKIP() << "a sanitized build gives every block back to the heap";
    }
    heap::CountThisThread();
    SceneObject* player = PlayerFacingAWall(12.0f, glm::vec3(30.0f, 8.0f, 1.0f));
    ASSERT_NE(player, nullptr);
    auto* weapons = player->GetComponentInChildren<WeaponController>();
    ASSERT_NE(weapons, nullptr);
    const int weaponCount = static_cast<int>(weapons->WeaponLists.size());
    ASSERT_GE(weaponCount, 2);

    std::array<unsigned long long, kRounds> perRound{};
    for (int round = 0; round < kRounds; ++round) {
        const unsigned long long before = heap::Count();
        for (int weapon = 0; weapon < weaponCount; ++weapon) {
            const auto made = world().ObjectsCreated();
            player->Send(kSwitchSelectiveWeapon, weapon);
            player->Send(kFireButtonDown);
            Frames(kFiringFrames);
            player->Send(kFireButtonUp);
            Frames(kSettlingFrames);
            // Its shots and what they leave behind were made.
            EXPECT_GE(world().ObjectsCreated() - made, 8u) << "weapon " << weapon << " in round " << round;
        }
        perRound[static_cast<std::size_t>(round)] = heap::Count() - before;
    }
    EXPECT_GT(perRound[0], 0u) << "the first round fills the pools (or nothing was counted)";
    for (int round = kWarmRounds; round < kRounds; ++round) {
        EXPECT_EQ(perRound[static_cast<std::size_t>(round)], 0u) << "allocations in round " << round;
    }
}

}  // namespace
}  // namespace gf::test
