#include <gtest/gtest.h>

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
