// Costs of the engine core: a named message, a frame of many update hooks, an empty frame.
#include <benchmark/benchmark.h>

#include "platform/scene/World.h"

namespace {

// Carries the same name, "Ping", that BM_MessageByName passes as a plain string, so renaming one
// means renaming the other.
inline constexpr gf::Message<int> kPing{"Ping"};

class Receiver : public gf::Component {
public:
    // Adding to a member gives the handler a visible effect at almost no cost, so the figure is
    // mostly delivery.
    void Ping(int value) { sum += value; }
    static constexpr auto kMessages = gf::MessageTable(gf::On<&Receiver::Ping>(kPing));
    long long sum = 0;
};

class Spinner : public gf::Component {
public:
    // With a delta of 1/60 s the angle grows by 1.5 per frame.
    void OnUpdate() override { angle += GetWorld().GetTime().DeltaTime() * 90.0f; }
    float angle = 0.0f;
};

void BM_MessageToFiveComponents(benchmark::State& state) {
    gf::World world;
    gf::SceneObject& object = world.CreateObject("target");
    for (int i = 0; i < 5; ++i) object.AddComponent<Receiver>();
    for (auto _ : state) object.Send(kPing, 1);
    // Reading one receiver's sum after the loop keeps the compiler from treating the additions as
    // dead work.
    benchmark::DoNotOptimize(object.GetComponent<Receiver>()->sum);
}
BENCHMARK(BM_MessageToFiveComponents);

void BM_MessageByName(benchmark::State& state) {
    gf::World world;
    gf::SceneObject& object = world.CreateObject("target");
    for (int i = 0; i < 5; ++i) object.AddComponent<Receiver>();
    for (auto _ : state) object.SendMessage("Ping", 1);
}
BENCHMARK(BM_MessageByName);

void BM_FrameWith2000Updates(benchmark::State& state) {
    gf::World world;
    for (int i = 0; i < 2000; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
    // One frame runs before the timed loop, so work done just once, on the first frame, stays out
    // of the figure.
    world.RunFrame(1.0 / 60.0);
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWith2000Updates);

void BM_EmptyFrame(benchmark::State& state) {
    gf::World world;
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
