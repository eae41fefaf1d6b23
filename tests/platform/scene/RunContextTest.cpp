/*
 * Checks that records belong to the RunContext rather than to a World, and that the seed and
 * settings store a host passes in are the ones used.
 */
#include "platform/scene/RunContext.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace gf {
namespace {

struct Tally {
    int count = 0;
};

TEST(RunContext, RecordsLastUntilForgottenAndWorldsShareTheHostsContext) {
    RunContext context;
    context.Record<Tally>().count = 3;
    {
        World first(context);
        EXPECT_EQ(first.Context().Record<Tally>().count, 3);
        // Written through the first world and read as 4 through the second, after the first is
        // gone.
        first.Context().Record<Tally>().count = 4;
    }
    World second(context);
    EXPECT_EQ(second.Context().Record<Tally>().count, 4);
    context.ForgetRecords();
    EXPECT_EQ(context.Record<Tally>().count, 0);
    // A world made without a context has a fresh one of its own.
    World own;
    EXPECT_EQ(own.Context().Record<Tally>().count, 0);
    EXPECT_NE(&own.Context(), &context);
}

TEST(RunContext, TheSeedFixesTheDrawsAndTheStoreIsTheHosts) {
    MemorySettingsStore store;
    store.SetInt("cash", 1234);
    RunContext a(store, 99);
    RunContext b(store, 99);
    // Two contexts with seed 99 each make their first draw, so equal results show that neither
    // advances the other.
    EXPECT_EQ(a.GetRandom().Range(0, 1000000), b.GetRandom().Range(0, 1000000));
    EXPECT_EQ(a.Settings().GetInt("cash", 0), 1234);
    RunContext fresh;
    EXPECT_FALSE(fresh.Settings().HasKey("cash"));
}

}  // namespace
}  // namespace gf
