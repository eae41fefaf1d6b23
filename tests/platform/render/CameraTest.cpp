/*
 * Checks that camera projection, its inverse and screen rays agree, that the clip matrix has the
 * OpenGL depth range, and that lookups choose the right camera. The fixture builds a world with
 * one moved and turned camera, and its tests take points from that camera's own axes, so expected
 * depths and sides are known without matrix work. Until an Input service sets another size, pixel
 * values rest on a 1280 by 720 screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/trigonometric.hpp>

#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipSpace.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// Removes the part of the offset that runs along the ray and measures what is left. The direction
// must have unit length, and points behind the origin are measured against the extended line.
float DistanceToRay(const Ray& ray, const glm::vec3& point) {
    const glm::vec3 toPoint = point - ray.origin;
    return glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction));
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        SceneObject& object = world.CreateObject("camera");
        // Off the origin, with two angles set, so a dropped translation or rotation changes the
        // results.
        object.GetTransform().SetPosition({10, 2, -5});
        object.GetTransform().SetEulerAngles({10, 30, 0});
        camera = &object.AddComponent<Camera>();
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, PointAheadProjectsOnScreenAndRoundTrips) {
    const Transform& t = camera->GetTransform();
    const glm::vec3 point = t.Position() + t.Forward() * 20.0f + t.Right() * 3.0f - t.Up() * 1.5f;

    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    EXPECT_NEAR(screen.z, 20.0f, 1e-3f);
    EXPECT_GT(screen.x, 640.0f);  // right of centre
    EXPECT_LT(screen.x, 1280.0f);
    EXPECT_LT(screen.y, 360.0f);  // below centre, y counts up from the bottom
    EXPECT_GT(screen.y, 0.0f);

    // Needs the depth in screen.z, since x and y alone only fix a ray.
    const glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::length(back - point), 0.0f, 1e-3f);

    const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(DistanceToRay(ray, point), 0.0f, 1e-3f);
    // Measured along Forward because the ray starts on the near plane; off the axis, its origin
    // lies farther than NearClip from the camera.
    EXPECT_NEAR(glm::dot(ray.origin - t.Position(), t.Forward()), camera->NearClip(), 1e-4f);
}

TEST_F(CameraTest, ScreenCentreIsTheForwardAxis) {
    const Ray ray = camera->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::length(ray.direction - camera->GetTransform().Forward()), 0.0f, 1e-5f);
}

TEST_F(CameraTest, PointBehindReportsNegativeDepth) {
    const Transform& t = camera->GetTransform();
    EXPECT_LT(camera->WorldToScreenPoint(t.Position() - t.Forward() * 5.0f + t.Right()).z, 0.0f);
    // Exactly on the camera plane: finite numbers, not a division by zero.
    const glm::vec3 onPlane = camera->WorldToScreenPoint(t.Position() + t.Right());
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST_F(CameraTest, WiderFieldOfViewPullsPointsTowardTheCentre) {
    const Transform& t = camera->GetTransform();
    const glm::vec3 point = t.Position() + t.Forward() * 10.0f + t.Up() * 2.0f;
    camera->SetFieldOfView(40.0f);
    const float narrow = camera->WorldToScreenPoint(point).y - 360.0f;
    camera->SetFieldOfView(80.0f);
    const float wide = camera->WorldToScreenPoint(point).y - 360.0f;
    // Height from the screen centre goes with 1 / tan(half the angle), so widening from 40 to 80
    // degrees scales it by 0.364 / 0.839, about 0.43.
    EXPECT_NEAR(wide / narrow, std::tan(glm::radians(20.0f)) / std::tan(glm::radians(40.0f)), 1e-4f);

    // Angles are clamped below 180 degrees, where the tangent of half the angle has no finite
    // value.
    camera->SetFieldOfView(500.0f);
    EXPECT_EQ(camera->FieldOfView(), 179.0f);
}

TEST_F(CameraTest, AspectFollowsTheScreenSize) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 1280.0f / 720.0f);
    world.EmplaceService<Input>().SetScreenSize({800, 800});
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    const glm::vec3 screen =
        camera->WorldToScreenPoint(camera->GetTransform().Position() + camera->GetTransform().Forward() * 4.0f);
    EXPECT_NEAR(screen.x, 400.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 400.0f, 1e-3f);
}

TEST(ClipSpace, NearAndFarPlanesMapToOpenGlDepthRange) {
    const glm::mat4 clip = GlClipFromCamera(60.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    const glm::vec4 nearPoint = clip * glm::vec4(0, 0, 0.5f, 1);
    const glm::vec4 farPoint = clip * glm::vec4(0, 0, 100.0f, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
    EXPECT_GT(nearPoint.w, 0.0f);
    // +X stays right and +Y up after the divide.
    const glm::vec4 upRight = clip * glm::vec4(1, 1, 10, 1);
    EXPECT_GT(upRight.x / upRight.w, 0.0f);
    EXPECT_GT(upRight.y / upRight.w, 0.0f);
    // w takes the sign of the depth, so a point behind the camera gets a negative one.
    EXPECT_LT((clip * glm::vec4(0, 0, -3, 1)).w, 0.0f);
}

TEST(CameraLookup, MainPrefersTheEnabledTaggedCamera) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& first = world.CreateObject("first").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &first);

    SceneObject& tagged = world.CreateObject("main");
    tagged.SetTag(Camera::kMainCameraTag);
    Camera& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &first);

    main.SetEnabled(true);
    // Current puts depth before the tag: -1 ranks main under first, whose depth was left alone.
    main.SetDepth(-1.0f);
    EXPECT_EQ(Camera::Current(world), &first);
    // Two ways out of the lookup: an inactive object and a disabled component.
    tagged.SetActive(false);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Current(world), nullptr);
}

}  // namespace
}  // namespace gf
