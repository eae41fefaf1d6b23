#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/scene/CreationOrderList.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

class Part : public Component {};
class Wheel : public Part {};
class Engine final : public Part {};
/// An interface beside Component, reached by a cross cast.
class Tuned {
public:
    virtual ~Tuned() = default;
};
class TunedWheel : public Wheel, public Tuned {};
template <int N>
class Numbered : public Part {};

// Finds by class see bases and interfaces, and list objects in creation order with each
// object's components in the order they were added - also for a component added to an older
// object after newer ones were made, and for a list first asked for after the components came.
TEST(ComponentRegistry, FindsByBaseAndInterfaceInCreationOrder) {
    World world;
    SceneObject& first = world.CreateObject("first");
    SceneObject& second = world.CreateObject("second");
    Wheel& w1 = first.AddComponent<Wheel>();
    EXPECT_EQ(world.FindComponents<Part>(), (std::vector<Part*>{&w1}));  // the list exists from here on
    Engine& e2 = second.AddComponent<Engine>();
    TunedWheel& t1 = first.AddComponent<TunedWheel>();  // to the older object, later
    Wheel& w2 = second.AddComponent<Wheel>();

    EXPECT_EQ(world.FindComponents<Part>(), (std::vector<Part*>{&w1, &t1, &e2, &w2}));
    EXPECT_EQ(world.FindComponents<Wheel>(), (std::vector<Wheel*>{&w1, &t1, &w2}));
    EXPECT_EQ(world.FindComponents<Tuned>(), (std::vector<Tuned*>{&t1}));
    EXPECT_EQ(world.FindComponent<Engine>(), &e2);
    EXPECT_EQ(first.GetComponent<Part>(), &w1);
    EXPECT_EQ(first.GetComponent<Tuned>(), &t1);
    EXPECT_EQ(second.GetComponent<Wheel>(), &w2);
    EXPECT_EQ(second.GetComponent<TunedWheel>(), nullptr);

    std::vector<Wheel*> walked;
    for (Wheel* wheel : world.EachComponent<Wheel>()) walked.push_back(wheel);
    EXPECT_EQ(walked, world.FindComponents<Wheel>());
}

// The table of class answers has room for a few hundred classes: the answers for classes beyond
// it are right too, and the ones in the table still hold.
TEST(ComponentRegistry, ClassAnswersHoldBeyondTheTablesRoom) {
    World world;
    SceneObject& object = world.CreateObject("many");
    Wheel& wheel = object.AddComponent<Wheel>();
    EXPECT_EQ(object.GetComponent<Part>(), &wheel);  // learnt in the table
    [&]<int... N>(std::integer_sequence<int, N...>) {
        [[maybe_unused]] const int added[] = {(object.AddComponent<Numbered<N>>(), 0)...};
    }(std::make_integer_sequence<int, 300>());
    EXPECT_EQ(world.FindComponents<Part>().size(), 301u);
    EXPECT_EQ(world.FindComponents<Wheel>(), (std::vector<Wheel*>{&wheel}));
    EXPECT_EQ(world.FindComponents<Tuned>(), (std::vector<Tuned*>{}));
    EXPECT_EQ(object.GetComponent<Part>(), &wheel);
}

TEST(ComponentRegistry, DestroyedAndInactiveComponentsAreNotFound) {
    World world;
    SceneObject& kept = world.CreateObject("kept");
    SceneObject& hidden = world.CreateObject("hidden");
    SceneObject& doomed = world.CreateObject("doomed");
    Wheel& a = kept.AddComponent<Wheel>();
    Wheel& b = kept.AddComponent<Wheel>();
    Wheel& h = hidden.AddComponent<Wheel>();
    doomed.AddComponent<Wheel>();
    hidden.SetActive(false);

    world.Destroy(b);
    world.Destroy(doomed);
    world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(world.FindComponents<Wheel>(), (std::vector<Wheel*>{&a}));
    EXPECT_EQ(world.FindComponents<Wheel>(true), (std::vector<Wheel*>{&a, &h}));
    EXPECT_EQ(kept.GetComponents<Wheel>(), (std::vector<Wheel*>{&a}));

    // A walk under way sees the list as it was: a component added meanwhile waits.
    int visited = 0;
    for (Wheel* wheel : world.EachComponent<Wheel>(true)) {
        ++visited;
        wheel->Object().AddComponent<Wheel>();
        world.CreateObject("late").AddComponent<Wheel>();
    }
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(world.FindComponents<Wheel>(true).size(), 6u);
}

TEST(ComponentRegistry, TagsFollowRetaggingAndDestruction) {
    World world;
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& c = world.CreateObject("c");
    c.SetTag("Enemy");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    EXPECT_EQ(a.TagNumber(), c.TagNumber());
    EXPECT_NE(a.TagNumber(), world.CreateObject("plain").TagNumber());

    b.SetTag("Dead");  // retagged: leaves one list, joins the other
    EXPECT_EQ(world.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&a, &c}));
    EXPECT_EQ(world.FindWithTag("Dead"), &b);
    b.SetTag("Enemy");  // back in its creation place
    EXPECT_EQ(world.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&a, &b, &c}));

    world.Destroy(a);
    world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(world.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&b, &c}));
    EXPECT_TRUE(world.FindAllWithTag("Nobody").empty());
    EXPECT_TRUE(world.EachWithTag("Nobody").empty());
    EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
}

TEST(ComponentRegistry, FindByNameFollowsRenaming) {
    World world;
    SceneObject& first = world.CreateObject("car");
    SceneObject& second = world.CreateObject("car");
    EXPECT_EQ(world.Find("car"), &first);
    first.SetName("wreck");
    EXPECT_EQ(world.Find("car"), &second);
    EXPECT_EQ(world.Find("wreck"), &first);
    second.SetActive(false);
    EXPECT_EQ(world.Find("car"), nullptr);
    first.SetName("car");
    EXPECT_EQ(world.Find("car"), &first);
    EXPECT_EQ(world.Find("wreck"), nullptr);
}

// A component that retags its object as it is destroyed, after the object left the lists.
class RetagOnDestroy : public Component {
public:
    void OnDestroyed() override { Object().SetTag("Enemy"); }
};

TEST(ComponentRegistry, RetaggingWhileDestroyedDoesNotRelist) {
    World world;
    SceneObject& object = world.CreateObject("o");
    object.AddComponent<RetagOnDestroy>();
    world.Destroy(object);
    world.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(world.FindAllWithTag("Enemy").empty());
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Compaction moves only the entries from the first hole on; holes made anywhere, with entries
// inserted before them afterwards (which move them right), must all go, and nothing else.
TEST(CreationOrderList, CompactRemovesEveryHoleWhereverItWasMade) {
    struct Case {
        const char* what;
        std::vector<int> removed;         // keys removed, in order
        std::vector<int> insertedBefore;  // keys inserted after the removals, in the middle
    };
    const Case cases[] = {
        {"nothing removed", {}, {}},
        {"the newest", {9}, {}},
        {"the oldest", {0}, {}},
        {"newest first, then an old one", {8, 2}, {}},
        {"old one first, then newer ones", {2, 5, 9}, {}},
        {"insertions before and after the holes", {4, 7}, {1, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int> items(20);
        CreationOrderList<int> list;
        std::vector<int> expected;
        for (int key = 0; key < 10; ++key) list.Insert({key * 10, 0}, &items[key]);
        for (int key : c.removed) ASSERT_TRUE(list.Remove({key * 10, 0}, &items[key])) << c.what;
        for (int key : c.insertedBefore) list.Insert({key * 10 - 5, 0}, &items[10 + key]);
        list.Compact();
        std::vector<std::uint64_t> keys;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            ASSERT_NE(list.At(i).item, nullptr) << c.what;
            keys.push_back(list.At(i).key.first);
        }
        std::vector<std::uint64_t> want;
        for (int key = 0; key < 10; ++key) {
            if (std::count(c.insertedBefore.begin(), c.insertedBefore.end(), key)) want.push_back(key * 10 - 5);
            if (!std::count(c.removed.begin(), c.removed.end(), key)) want.push_back(key * 10);
        }
        EXPECT_EQ(keys, want) << c.what;
    }
}

// Objects torn down are released whether they were the newest or among the first made, and
// the rest stay in creation order.
TEST(ObjectRelease, DestroyedObjectsLeaveTheWorldInAnyOrder) {
    World world;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 8; ++i) made.push_back(&world.CreateObject("o" + std::to_string(i)));
    world.Destroy(*made[6]);
    world.RunFrame(0.0);
    world.Destroy(*made[1]);
    world.Destroy(*made[7]);
    world.RunFrame(0.0);
    std::vector<std::string> names;
    for (const SceneObject* object : world.AllObjects()) names.push_back(object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"o0", "o2", "o3", "o4", "o5"}));
}

}  // namespace
}  // namespace gf
