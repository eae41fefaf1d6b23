#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

using test::Recorder;
using test::RunFrames;
using Log = std::vector<std::string>;

Log Filter(const Log& log, const std::string& prefix) {
    Log out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    return out;
}

TEST(Lifecycle, FirstFrameRunsHooksInFrameOrder) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    world.CreateObject("a").AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a:created", "a:enabled"}));
    log.clear();

    world.RunFrame(0.02);  // exactly one physics step
    EXPECT_EQ(log, (Log{"a:start", "a:physics", "a:update", "a:after"}));
}

// Only changes what is drawn.
class ShownRecorder final : public Recorder {
public:
    static constexpr bool kShowsOnly = true;
    using Recorder::Recorder;
};

// A class that only changes what is drawn has its update hooks run after everyone else's of
// the frame, and not at all while the run is undrawn; its other hooks are as any class's.
TEST(Lifecycle, ShownOnlyHooksRunAfterTheOthersAndOnlyInDrawnFrames) {
    Log log;
    World world;
    world.CreateObject("shown").AddComponent<ShownRecorder>(log, "shown");
    world.CreateObject("plain").AddComponent<Recorder>(log, "plain");
    log.clear();
    const Log drawnFrame{"shown:physics", "plain:physics", "plain:update", "shown:update", "plain:after", "shown:after"};
    const Log undrawnFrame{"shown:physics", "plain:physics", "plain:update", "plain:after"};

    world.RunFrame(0.02);  // exactly one physics step
    Log expected{"shown:start", "plain:start"};
    expected.insert(expected.end(), drawnFrame.begin(), drawnFrame.end());
    EXPECT_EQ(log, expected);
    for (const bool drawn : {false, true, false}) {
        log.clear();
        world.Context().SetDrawn(drawn);
        world.RunFrame(0.02);
        EXPECT_EQ(log, drawn ? drawnFrame : undrawnFrame) << drawn;
    }
}

// Logs its update and after-update hooks and a repeating call.
class Repeater : public Component {
public:
    explicit Repeater(Log& log) : log_(log) {}
    void OnStart() override {
        InvokeRepeating([this] { log_.push_back("invoke"); }, 0.0, 1.0 / 60.0);
    }
    void OnUpdate() override { log_.push_back("update"); }
    void OnAfterUpdate() override { log_.push_back("after"); }

private:
    Log& log_;
};

TEST(Lifecycle, RepeatingCallsRunBetweenUpdatesAndAfterUpdates) {
    Log log;
    World world;
    world.CreateObject("r").AddComponent<Repeater>(log);
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(log, (Log{"update", "invoke", "after", "update", "invoke", "after", "update", "invoke", "after"}));
}

// Spawns an object with a Recorder from inside its own update, once.
class Spawner : public Component {
public:
    explicit Spawner(Log& log) : log_(log) {}
    void OnUpdate() override {
        if (spawned_) return;
        spawned_ = true;
        GetWorld().CreateObject("late").AddComponent<Recorder>(log_, "late");
    }

private:
    Log& log_;
    bool spawned_ = false;
};

TEST(Lifecycle, ObjectActivatedMidFrameStartsBeforeItsFirstUpdate) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    world.CreateObject("spawner").AddComponent<Spawner>(log);
    world.RunFrame(1.0 / 60.0);
    // Created and enabled at once, but no start, update or after-update in the frame that made it.
    EXPECT_EQ(Filter(log, "late"), (Log{"late:created", "late:enabled"}));

    log.clear();
    world.RunFrame(1.0 / 60.0);
    Log late = Filter(log, "late");
    ASSERT_FALSE(late.empty());
    EXPECT_EQ(late.front(), "late:start");
    EXPECT_NE(std::find(late.begin(), late.end(), "late:update"), late.end());
}

TEST(Lifecycle, ReactivatedObjectStartsOnceAndInactiveObjectsGetNoHooks) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Recorder>(log, "c");
    RunFrames(world, 1);
    log.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    RunFrames(world, 3);
    EXPECT_EQ(log, (Log{"c:disabled"}));

    log.clear();
    parent.SetActive(true);
    world.RunFrame(0.0);
    EXPECT_EQ(log, (Log{"c:enabled", "c:update", "c:after"}));
}

TEST(Lifecycle, CreatedRunsOnFirstActivationOnly) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& object = world.CreateObject("o");
    object.SetActive(false);
    object.AddComponent<Recorder>(log, "o");
    EXPECT_TRUE(log.empty());
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(log, (Log{"o:created", "o:enabled", "o:disabled", "o:enabled"}));
}

TEST(Lifecycle, DisabledComponentGetsNoHooks) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    auto& recorder = world.CreateObject("o").AddComponent<Recorder>(log, "o");
    recorder.SetEnabled(false);
    log.clear();
    RunFrames(world, 2);
    EXPECT_TRUE(log.empty());
    recorder.SetEnabled(true);
    world.RunFrame(0.0);
    EXPECT_EQ(log, (Log{"o:enabled", "o:start", "o:update", "o:after"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", &parent);
    auto& recorder = child.AddComponent<Recorder>(log, "c");
    Ref<SceneObject> parentRef(parent);
    Ref<SceneObject> childRef(child);
    Ref<Recorder> recorderRef(recorder);
    RunFrames(world, 1);

    world.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_EQ(world.Find("child"), &child);
    log.clear();
    world.RunFrame(0.0);
    EXPECT_EQ(log, (Log{"c:update", "c:after", "c:disabled", "c:destroyed"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(world.Find("child"), nullptr);
}

TEST(Lifecycle, DestroyWithDelayWaitsForGameTime) {
    World world;
    Ref<SceneObject> ref(world.CreateObject("o"));
    world.Destroy(*ref, 0.5);
    RunFrames(world, 29);  // 0.483 s
    EXPECT_TRUE(ref);
    RunFrames(world, 2);
    EXPECT_FALSE(ref);

    // Due times in order; equal ones in the order they were asked for.
    Log log;
    for (const char* name : {"late", "early", "late too"}) world.CreateObject(name).AddComponent<Recorder>(log, name);
    world.Destroy(*world.Find("late"), 0.5);
    world.Destroy(*world.Find("early"), 0.2);
    world.Destroy(*world.Find("late too"), 0.5);
    log.clear();
    RunFrames(world, 31);
    auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    ASSERT_LT(at("late too:destroyed"), static_cast<std::ptrdiff_t>(log.size()));
    EXPECT_LT(at("early:destroyed"), at("late:destroyed"));
    EXPECT_LT(at("late:destroyed"), at("late too:destroyed"));
}

TEST(Lifecycle, TemplateHooksRunOnceTheTreeIsBuilt) {
    Log log;  // outlives the world, whose teardown still logs
    World world;
    Template recipe{"car", "Enemy", [&](SceneObject& root) {
                        root.AddComponent<Recorder>(log, "root");
                        // The child exists before any hook of the root runs.
                        EXPECT_TRUE(log.empty());
                        world.CreateObject("wheel", &root).AddComponent<Recorder>(log, "wheel");
                    }};
    SceneObject& car = world.Instantiate(recipe, {1, 2, 3}, {1, 0, 0, 0});
    EXPECT_EQ(log, (Log{"root:created", "root:enabled", "wheel:created", "wheel:enabled"}));
    EXPECT_TRUE(car.CompareTag("Enemy"));
    EXPECT_EQ(car.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(world.Find("wheel"), car.FindChild("wheel"));
}

TEST(Lifecycle, FindByTagIsInCreationOrderAndSkipsInactive) {
    World world;
    SceneObject& a = world.CreateObject("a");
    SceneObject& b = world.CreateObject("b");
    SceneObject& c = world.CreateObject("c");
    for (SceneObject* o : {&c, &a, &b}) o->SetTag("Enemy");
    b.SetActive(false);
    EXPECT_EQ(world.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&a, &c}));
    EXPECT_EQ(world.FindComponents<Recorder>().size(), 0u);
}

}  // namespace
}  // namespace gf
