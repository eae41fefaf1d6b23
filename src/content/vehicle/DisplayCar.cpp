/*
 * Builds a car from scene objects for viewing: a root, four wheel children at the tuning's
 * positions, then the looks added to that root, which is finally lifted to stand on its parent's
 * origin.
 */
#include "content/vehicle/DisplayCar.h"

#include <utility>

#include "content/vehicle/CarLooks.h"
#include "content/vehicle/CarTuning.h"
#include "platform/scene/World.h"

namespace gf {

SceneObject& BuildDisplayCar(World& world, const CarTuning& tuning, std::string name, SceneObject* parent) {
    SceneObject& car = world.CreateObject(std::move(name), parent);
    const std::pair<const char*, glm::vec3> wheels[] = {{"WheelFR", tuning.frontRight},
                                                        {"WheelFL", tuning.frontLeft},
                                                        {"WheelRR", tuning.backRight},
                                                        {"WheelRL", tuning.backLeft}};
    for (const auto& [wheel, position] : wheels) {
        world.CreateObject(wheel, &car).GetTransform().SetLocalPosition(position);
    }
    AddCarLooks(world, car, tuning);
    // The front right wheel stands for all four: with its centre at y 0.1 and radius 0.35, the
    // tyre bottom is -0.25, so the root rises by 0.25.
    const float tyreBottom = tuning.frontRight.y - tuning.wheelSetting.Radius;
    car.GetTransform().SetLocalPosition({0.0f, -tyreBottom, 0.0f});
    return car;
}

}  // namespace gf
