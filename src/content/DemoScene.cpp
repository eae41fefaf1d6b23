#include "content/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace gf {
namespace {

/// Drives its object round a circle and counts the laps it completes.
class Orbiter : public Component {
public:
    Orbiter(float radius, float degreesPerSecond) : radius_(radius), speed_(degreesPerSecond) {}

    void OnStart() override {
        if (auto* observables = GetWorld().GetService<Observables>()) {
            const std::string prefix = "demo/" + Object().Name() + "/";
            observables->Register(*this, prefix + "laps", [this] { return ObservedValue(laps_); });
            observables->Register(*this, prefix + "angle", [this] { return ObservedValue(double(angle_)); });
        }
    }

    void OnUpdate() override {
        angle_ += speed_ * GetWorld().GetTime().DeltaTime();
        while (angle_ >= 360.0f) {
            angle_ -= 360.0f;
            ++laps_;
        }
        const float radians = angle_ * 3.14159265f / 180.0f;
        GetTransform().SetLocalPosition({radius_ * std::sin(radians), 0.0f, radius_ * std::cos(radians)});
        GetTransform().SetLocalEulerAngles({0.0f, angle_ + 90.0f, 0.0f});
    }

private:
    float radius_;
    float speed_;
    float angle_ = 0.0f;
    int laps_ = 0;
};

/// Moves its object with the "Horizontal" and "Vertical" axes and counts "Jump" presses and
/// pointer touches, so recorded input visibly changes the run.
class Driver : public Component {
public:
    static constexpr float kSpeed = 10.0f;

    void OnStart() override {
        if (auto* observables = GetWorld().GetService<Observables>()) {
            observables->Register(*this, "demo/Player/x", [this] { return ObservedValue(double(GetTransform().Position().x)); });
            observables->Register(*this, "demo/Player/z", [this] { return ObservedValue(double(GetTransform().Position().z)); });
            observables->Register(*this, "demo/Player/jumps", [this] { return ObservedValue(jumps_); });
            observables->Register(*this, "demo/Player/touches", [this] { return ObservedValue(touches_); });
        }
    }

    void OnUpdate() override {
        const Input* input = GetWorld().GetService<Input>();
        if (!input) return;
        const float step = kSpeed * GetWorld().GetTime().DeltaTime();
        GetTransform().Translate({input->GetAxis("Horizontal") * step, 0.0f, input->GetAxis("Vertical") * step},
                                 Space::World);
        if (input->GetButtonDown("Jump")) ++jumps_;
        for (int i = 0; i < input->PointerCount(); ++i) {
            if (input->GetPointer(i).phase == PointerPhase::Began) ++touches_;
        }
        if (status) status->text = "jumps " + std::to_string(jumps_) + ", touches " + std::to_string(touches_);
    }

    Ref<Text> status;

private:
    int jumps_ = 0;
    int touches_ = 0;
};

}  // namespace

void BuildDemoScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    world.CreateObject("Sun");
    world.CreateObject("Car A").AddComponent<Orbiter>(50.0f, 72.0f);
    world.CreateObject("Car B").AddComponent<Orbiter>(55.0f, 60.0f);
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& label = world.CreateObject("Status", &canvas);
    auto& rect = label.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.sizeDelta = {400.0f, 40.0f};
    auto& status = label.AddComponent<Text>();
    status.fontSize = 24;
    world.CreateObject("Player").AddComponent<Driver>().status = Ref<Text>(status);
}

}  // namespace gf
