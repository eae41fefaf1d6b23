/*
 * Draws small scenes in the test window, reads the finished frame back as four bytes a pixel, and
 * judges it by its colours and by the number of draw calls. The helpers build meshes, boxes and
 * whole scenes into a given world. A test fills the world, runs a few frames, and only then
 * captures, since the picture and the timing belong to frames already drawn. Tests that compare
 * settings call Open again for each one and rebuild the scene afterwards. Colour checks use wide
 * margins between channels, so lighting may change the shades without breaking them.
 */
#include <filesystem>
#include <set>

#include "app/window/Screenshot.h"
#include "platform/render/Camera.h"
#include "platform/render/GuiDraw.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "window/WindowFixture.h"

namespace gf {
namespace {

/// A unit box wound clockwise seen from outside, as content builds them.
MeshPtr Cube() {
    // Each face gets four corners of its own, 24 in all with 36 indices. Sharing corners between
    // faces would force one normal on three faces and spoil the flat lighting.
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // `v` must not be parallel to the normal, or the cross product would be zero and the face
        // would collapse into a line. For the top face, n (0, 1, 0) and v (0, 0, 1) give u (1, 0,
        // 0), so its first corner is (-0.5, 0.5, -0.5).
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(n, v);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
            mesh->positions.push_back(0.5f * (n + u * c.x + v * c.y));
            mesh->normals.push_back(n);
        }
        // Both triangles start at the face's first corner and run in the same direction. Changing
        // the order of the corners or of the indices would turn the face inside out.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

// The mesh is one unit wide, so `scale` is the box's size and `position` its centre. Each call
// makes a new mesh and material, so boxes share no objects even when they look the same.
SceneObject& AddBox(World& world, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    SceneObject& box = world.CreateObject("Box");
    box.GetTransform().SetPosition(position);
    box.GetTransform().SetLocalScale(scale);
    box.AddComponent<MeshFilter>(Cube());
    auto material = std::make_shared<Material>();
    material->color = color;
    box.AddComponent<MeshRenderer>(material);
    return box;
}

/// A red box on a green floor under the sun, with a label over it.
void BuildLitScene(World& world) {
    SceneObject& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition({0.0f, 3.0f, -8.0f});
    // The camera is placed before it is aimed, since the direction to the target depends on where
    // it stands.
    camera.GetTransform().LookAt({0.0f, 0.5f, 0.0f});
    camera.AddComponent<Camera>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({45.0f, 30.0f, 0.0f});
    sun.AddComponent<Light>().type = LightType::Directional;
    // The floor is 1 high and centred at -0.5, so its top lies at 0. The red box is 1.5 high and
    // centred at 0.75, so it stands exactly on it.
    AddBox(world, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, {0.4f, 0.6f, 0.3f, 1.0f});
    AddBox(world, {0.0f, 0.75f, 0.0f}, glm::vec3(1.5f), {0.9f, 0.2f, 0.1f, 1.0f});
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& label = world.CreateObject("Label", &canvas);
    label.AddComponent<UiRect>().sizeDelta = {600.0f, 80.0f};
    label.AddComponent<Text>().text = "Gridfire";
}

// Expects four bytes a pixel, red first, and a buffer of at least width * height * 4 bytes. For a
// 4 by 4 picture the index is (2 * 4 + 2) * 4 = 40. Red must beat green by more than 40, which the
// greenish floor cannot do, so a missing box is noticed. The sum is done in int and does not wrap
// at 255.
bool RedAtTheCentre(const std::vector<std::uint8_t>& pixels, int width, int height) {
    const std::size_t centre = (static_cast<std::size_t>(height) / 2 * width + width / 2) * 4;
    return pixels[centre] > pixels[centre + 1] + 40;
}

/// Paints the whole screen red through the immediate-mode GUI every frame, as name tags and
/// lock-on rings are drawn.
class RedGuiMark : public Component {
public:
    void OnDrawGui() override {
        // Created on the first call and kept, so drawing every frame does not create a new texture
        // every frame.
        static const TexturePtr white = Texture::Create("white", 1, 1, {255, 255, 255, 255});
        GetWorld().GetService<GuiDraw>()->DrawTexture({0.0f, 0.0f, 4000.0f, 4000.0f}, white, {1, 0, 0, 1});
    }
};

/// A blue panel filling a canvas of `sortOrder`.
void AddPanel(World& world, int sortOrder) {
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().sortOrder = sortOrder;
    SceneObject& panel = world.CreateObject("Panel", &canvas);
    panel.AddComponent<UiRect>().sizeDelta = {4000.0f, 4000.0f};
    panel.AddComponent<Image>().color = {0.0f, 0.0f, 1.0f, 1.0f};
}

using WindowRenderTest = WindowFixture;

TEST_F(WindowRenderTest, MarksOnTheViewLieUnderTheHudAndOverBackdrops) {
    struct Case {
        int sortOrder;
        bool markOnTop;
    };
    // Canvases of order 0 and above must cover the mark, while one of order -1 must lie beneath
    // it. The mark is pure red and the panel pure blue, and both reach the centre, so comparing
    // the two channels there tells which was drawn last.
    for (const Case c : {Case{0, false}, Case{10, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.sortOrder);
        Open(kDefaultRenderQuality);
        GetWorld().CreateObject("Marker").AddComponent<RedGuiMark>();
        AddPanel(GetWorld(), c.sortOrder);
        RunFrames(2);
        const std::vector<std::uint8_t> pixels = app_->Capture();
        const std::size_t centre = (std::size_t{kHeight} / 2 * kWidth + kWidth / 2) * 4;
        EXPECT_EQ(pixels[centre] > pixels[centre + 2], c.markOnTop)
            << int(pixels[centre]) << " red, " << int(pixels[centre + 2]) << " blue";
    }
}

TEST_F(WindowRenderTest, ScreenshotOfALitSceneHasTheWindowSizeAndContent) {
    BuildLitScene(GetWorld());
    RunFrames(3);

    const std::vector<std::uint8_t> pixels = app_->Capture();
    ASSERT_EQ(app_->DrawableSize(), glm::ivec2(kWidth, kHeight));
    ASSERT_EQ(pixels.size(), std::size_t{kWidth} * kHeight * 4);
    std::set<std::uint32_t> colours;
    // Looks at every seventh pixel, 28 bytes apart, which is enough to count colours. Red, green
    // and blue are packed into one number without alpha: 0x10, 0x20, 0x30 become 0x302010.
    for (std::size_t i = 0; i < pixels.size(); i += 4 * 7) {
        colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly one colour";
    EXPECT_TRUE(RedAtTheCentre(pixels, kWidth, kHeight)) << "the red box sits in the middle, lit";

    // The variable lets a caller choose where the picture is left for inspection; without it the
    // system's temporary directory is used.
    const char* tmp = std::getenv("GRIDFIRE_TEST_TMP");
    const std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = dir / "window-render-test.png";
    EXPECT_EQ(WritePng(png.string(), app_->DrawableSize(), pixels), "");
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // WritePng answers with an empty string on success and a message otherwise. A 2 by 2 picture
    // needs 16 bytes, far fewer than the buffer holds.
    EXPECT_NE(WritePng(png.string(), {2, 2}, pixels), "") << "a size that does not match the pixels is refused";
}

TEST_F(WindowRenderTest, EveryQualityLevelDrawsTheWholeWindow) {
    for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
        SCOPED_TRACE(std::string(NameOf(quality)));
        Open(quality);
        BuildLitScene(GetWorld());
        RunFrames(3);
        const std::vector<std::uint8_t> pixels = app_->Capture();
        // A fatal check, because the lines below index into the buffer and must not run on one of
        // the wrong size.
        ASSERT_EQ(pixels.size(), std::size_t{kWidth} * kHeight * 4);
        EXPECT_TRUE(RedAtTheCentre(pixels, kWidth, kHeight));
        // The top right corner is sky, not the cleared edge of a view drawn smaller.
        const std::size_t corner = ((std::size_t{kHeight} - 2) * kWidth + kWidth - 2) * 4;
        EXPECT_GT(pixels[corner + 2], 60) << "sky reaches the corner";
        EXPECT_GT(app_->LastTiming().drawCalls, 4) << "shadow casters, boxes, sky, tone mapping, text";
    }
}

/// A flat green field of `side` metres in 2 m squares, wound clockwise seen from above.
MeshPtr Field(float side) {
    auto mesh = std::make_shared<Mesh>();
    // A side of 400 gives 200 squares and 201 vertices along each edge, 40401 in all. The side
    // should be an even number: 5 would give two squares reaching from -2.5 to 1.5, short of the
    // full side and off centre.
    const int squares = static_cast<int>(side / 2.0f);
    for (int z = 0; z <= squares; ++z) {
        for (int x = 0; x <= squares; ++x) {
            mesh->positions.emplace_back(static_cast<float>(x) * 2.0f - side / 2, 0.0f, static_cast<float>(z) * 2.0f - side / 2);
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
        }
    }
    // Vertices are stored row by row, and a row has one more vertex than it has squares. With 200
    // squares, at(3, 1) is 1 * 201 + 3 = 204.
    const auto at = [squares](int x, int z) { return static_cast<std::uint32_t>(z * (squares + 1) + x); };
    for (int z = 0; z < squares; ++z) {
        for (int x = 0; x < squares; ++x) {
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1),
                                                       at(x + 1, z)});
        }
    }
    return mesh;
}

TEST_F(WindowRenderTest, ALargeMeshDrawnInCellsStillFillsTheView) {
    struct Case {
        glm::vec3 camera;
        glm::vec3 target;
    };
    // From a corner across the field, from its middle, and from outside looking in.
    for (const Case& c : {Case{{-190, 2, -190}, {0, 0, 0}}, Case{{0, 2, 0}, {50, 0, 80}}, Case{{0, 30, -230}, {0, 0, 0}}}) {
        Open(RenderQuality::Low);
        World& world = GetWorld();
        SceneObject& camera = world.CreateObject("Camera");
        camera.GetTransform().SetPosition(c.camera);
        camera.GetTransform().LookAt(c.target);
        camera.AddComponent<Camera>();
        world.CreateObject("Sun").AddComponent<Light>().type = LightType::Directional;
        SceneObject& field = world.CreateObject("Field");
        field.AddComponent<MeshFilter>(Field(400.0f));
        auto material = std::make_shared<Material>();
        material->color = {0.2f, 0.8f, 0.2f, 1.0f};
        field.AddComponent<MeshRenderer>(material);
        RunFrames(2);
        const std::vector<std::uint8_t> pixels = app_->Capture();
        // Samples three columns, near the left edge, in the middle and near the right edge, so
        // that a piece of the field missing on one side is not hidden by the rest.
        for (const int x : {2, kWidth / 2, kWidth - 3}) {
            const std::size_t below = ((std::size_t{kHeight} - 3) * kWidth + static_cast<std::size_t>(x)) * 4;
            EXPECT_GT(pixels[below + 1], pixels[below] + 30) << "green field at the bottom, x " << x;
        }
    }
}

/// A floor and a camera over a row of 20 boxes, each with its own mesh and material, turned and
/// stretched one by one. With `alike` false every box's colour differs by a hair, which no pixel
/// shows but which keeps each in a draw of its own.
void BuildRowOfBoxes(World& world, bool alike) {
    SceneObject& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition({0.0f, 5.0f, -12.0f});
    camera.GetTransform().LookAt({0.0f, 0.5f, 0.0f});
    camera.AddComponent<Camera>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>().type = LightType::Directional;
    AddBox(world, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, {0.4f, 0.6f, 0.3f, 1.0f});
    for (int i = 0; i < 20; ++i) {
        const float at = static_cast<float>(i);
        // The largest offset, 19e-6, is about 0.005 of one step in an 8-bit channel and so cannot
        // be seen. A float near 0.9 still tells steps of 1e-6 apart, so all 20 colours really
        // differ.
        const glm::vec4 color{0.9f + (alike ? 0.0f : at * 1e-6f), 0.2f, 0.1f, 1.0f};
        // The row is centred on x = 0 and runs from -10.45 to 10.45. Position, size and turn vary
        // from box to box, so a copy drawn with another box's transform would change the picture.
        SceneObject& box = AddBox(world, {(at - 9.5f) * 1.1f, 0.5f, (i % 3) * 1.5f},
                                  {0.6f, 0.5f + 0.05f * at, 0.6f + 0.02f * at}, color);
        box.GetTransform().SetEulerAngles({0.0f, at * 17.0f, i % 2 ? 10.0f : 0.0f});
    }
}

TEST_F(WindowRenderTest, CopiesOfOneGeometryAreDrawnTogetherAndLookAsWhenDrawnOneByOne) {
    for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
        SCOPED_TRACE(std::string(NameOf(quality)));
        std::vector<std::uint8_t> pictures[2];
        int calls[2] = {};
        // The flag doubles as the array index: 0 holds the boxes drawn apart, 1 the boxes drawn
        // together.
        for (const bool alike : {false, true}) {
            Open(quality);
            BuildRowOfBoxes(GetWorld(), alike);
            RunFrames(2);
            pictures[alike] = app_->Capture();
            calls[alike] = app_->LastTiming().drawCalls;
        }
        // 20 boxes in two instanced draws (16 at most in one); the shadow map takes them so
        // either way, since their colours do not matter to it.
        EXPECT_LE(calls[1], calls[0] - 18);
        ASSERT_EQ(pictures[0].size(), pictures[1].size());
        std::size_t red = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < pictures[0].size(); i += 4) {
            const std::uint8_t* a = &pictures[0][i];
            const std::uint8_t* b = &pictures[1][i];
            red += a[0] > a[1] + 60 ? 1 : 0;
            // Counts colour channels, not pixels. A difference of up to 2 is accepted as rounding;
            // anything larger fails the test.
            for (int c = 0; c < 3; ++c) differing += std::abs(a[c] - b[c]) > 2 ? 1 : 0;
        }
        // Size / 4 is the number of pixels, so at least one in 40 must be clearly red. Without
        // this, two equally empty pictures would pass the comparison below.
        EXPECT_GT(red, pictures[0].size() / 4 / 40) << "the boxes are in view";
        EXPECT_EQ(differing, 0u) << "each copy stands, turns and is lit where it would alone";
    }
}

TEST_F(WindowRenderTest, AQualityChosenInTheGameIsDrawnFromTheNextFrame) {
    Open(RenderQuality::Low);
    BuildLitScene(GetWorld());
    RunFrames(2);
    const int lowCalls = app_->LastTiming().drawCalls;
    // The choice is changed in the running world, without opening the window again. The scene
    // stays the same, so the extra draw calls can only come from the new quality.
    GetWorld().Context().Record<RenderQualityChoice>().quality = RenderQuality::High;
    RunFrames(2);
    EXPECT_GT(app_->LastTiming().drawCalls, lowCalls) << "high draws the boxes into the sun's shadow map too";
    EXPECT_TRUE(RedAtTheCentre(app_->Capture(), kWidth, kHeight));
}

TEST_F(WindowRenderTest, AWorldWithoutCamerasStillDrawsItsUi) {
    SceneObject& canvas = GetWorld().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& label = GetWorld().CreateObject("Label", &canvas);
    label.AddComponent<UiRect>().sizeDelta = {900.0f, 200.0f};
    auto& text = label.AddComponent<Text>();
    // Mixes plain letters, multi-byte characters and the byte 0xFF, which never occurs in valid
    // UTF-8; drawing must cope with all of them. A hex escape takes in every hex digit that
    // follows, so a letter from a to f directly after one would become part of it.
    text.text = "PAUSED \xE2\x80\xA2 \xC3\xA9t\xC3\xA9 \xFF broken";
    text.fontSize = 90;
    text.alignment = TextAlignment::MiddleCenter;
    RunFrames(1);
    const std::vector<std::uint8_t> pixels = app_->Capture();
    const std::size_t centre = (std::size_t{kHeight} / 2 * kWidth + kWidth / 2) * 4;
    int bright = 0;
    // Counts bright pixels over the whole frame by their red channel, so the check does not depend
    // on where each letter lands.
    for (std::size_t i = 0; i < pixels.size(); i += 4) bright += pixels[i] > 200 ? 1 : 0;
    EXPECT_GT(bright, 500) << "the text is drawn";
    EXPECT_LT(pixels[centre + 2], 255);
}

}  // namespace
}  // namespace gf
