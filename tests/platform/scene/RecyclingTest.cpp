#include <gtest/gtest.h>

#include <memory>

#include "platform/base/BlockRecycler.h"
#include "platform/base/Handle.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

TEST(BlockRecyclerTest, AGivenBlockComesBackForItsSizeClassOnly) {
    if (!BlockRecycler::kKeepsBlocks) GTEST_SKIP() << "blocks go back to the heap under AddressSanitizer";
    BlockRecycler recycler;
    void* small = recycler.Take(40);
    void* large = recycler.Take(400);
    recycler.Give(small, 40);
    recycler.Give(large, 400);
    EXPECT_EQ(recycler.Take(48), small) << "40 and 48 bytes share a class";
    EXPECT_NE(recycler.Take(400 + BlockRecycler::kAlignment), large);
    EXPECT_EQ(recycler.Take(390), large);
    void* huge = recycler.Take(BlockRecycler::kLargest + 1);  // straight from the heap
    recycler.Give(huge, BlockRecycler::kLargest + 1);
}

int derivedDestroyed = 0;

struct Other {
    double padding = 1.0;
};
struct Base : RecycledIn<Base> {
    virtual ~Base() = default;
};
// Base is not the first base: deleting through it must still give back the whole block.
struct Derived : Other, Base {
    ~Derived() override { ++derivedDestroyed; }
    int value = 7;
};

TEST(BlockRecyclerTest, DeletingThroughAnyBaseRunsTheDestructorAndReturnsTheWholeBlock) {
    BlockRecycler recycler;
    derivedDestroyed = 0;
    Base* first = new (recycler) Derived;
    void* whole = dynamic_cast<void*>(first);
    delete first;
    EXPECT_EQ(derivedDestroyed, 1);
    Base* second = new (recycler) Derived;
    if (BlockRecycler::kKeepsBlocks) {
        EXPECT_EQ(dynamic_cast<void*>(second), whole);
    }
    delete second;
    Base* onHeap = new Derived;  // made without a recycler
    delete onHeap;
    EXPECT_EQ(derivedDestroyed, 3);
}

TEST(BlockRecyclerTest, AHandleTokenMayOutliveTheWorldWhoseRecyclerHoldsIt) {
    Ref<SceneObject> kept;
    {
        World world;
        kept = &world.CreateObject("Short-lived");
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);  // the token's block goes back to a recycler the handle keeps alive
}

// The object model holds while memory is reused: a handle to a destroyed object reads empty
// even when a new object sits where it was, and the new one gets handles of its own.
TEST(RecyclingTest, AnObjectMadeWhereADestroyedOneWasIsANewObject) {
    World world;
    SceneObject& first = world.CreateObject("First");
    const Ref<SceneObject> old(first);
    const SceneObject* address = &first;
    world.Destroy(first);
    world.RunFrame(1.0 / 60.0);
    SceneObject& second = world.CreateObject("Second");
    if (BlockRecycler::kKeepsBlocks) {
        EXPECT_EQ(&second, address) << "the freed block is reused";
    }
    EXPECT_FALSE(old);
    const Ref<SceneObject> fresh(second);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(world.Find("Second"), &second);
    EXPECT_EQ(world.Find("First"), nullptr);
}

}  // namespace
}  // namespace gf
