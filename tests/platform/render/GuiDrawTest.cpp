/*
 * Checks that GUI draw calls made by components during a frame end up in a command list that lasts
 * until the next frame. Marker draws through the world's GuiDraw service from its hook; the tests
 * run frames and read the list back.
 */
#include <gtest/gtest.h>

#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// Draws a marker and its label on the frames it is told to.
class Marker : public Component {
public:
    explicit Marker(TexturePtr texture) : texture_(std::move(texture)) {}
    void OnDrawGui() override {
        if (!visible) return;
        // The service must be in the world before a drawn frame reaches this hook.
        GuiDraw& gui = *GetWorld().GetService<GuiDraw>();
        gui.DrawTexture({100, 50, 32, 32}, texture_);
        gui.DrawLabel({140, 50, 200, 30}, "Target 42m.");
        gui.DrawTexture({0, 0, 8, 8}, nullptr);  // nothing to draw
    }
    bool visible = true;

private:
    TexturePtr texture_;
};

TEST(GuiDraw, RecordsTheFramesCommandsAndClearsThemAtTheNextFrame) {
    World world;
    GuiDraw& gui = world.EmplaceService<GuiDraw>();
    auto texture = Texture::Create("lock", 2, 2, std::vector<std::uint8_t>(16, 255));
    Marker& marker = world.CreateObject("launcher").AddComponent<Marker>(texture);

    world.RunFrame(1.0 / 60.0);
    // Three draw calls give two commands, since a null texture records none.
    ASSERT_EQ(gui.Commands().size(), 2u);
    EXPECT_EQ(gui.Commands()[0].kind, GuiCommand::Kind::Texture);
    EXPECT_EQ(gui.Commands()[0].textureName, "lock");
    EXPECT_EQ(gui.Commands()[0].rect, (GuiRect{100, 50, 32, 32}));
    EXPECT_EQ(gui.Commands()[1].kind, GuiCommand::Kind::Label);
    EXPECT_EQ(gui.Commands()[1].text, "Target 42m.");

    world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(gui.Commands().size(), 2u);  // redrawn, not accumulated

    marker.visible = false;
    world.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(gui.Commands().empty());
}

TEST(GuiDraw, ARunThatIsNeverDrawnCallsNoGuiHooks) {
    World world;
    world.Context().SetDrawn(false);
    GuiDraw& gui = world.EmplaceService<GuiDraw>();
    // Even with a null texture the hook would record its label, so an empty list shows that it was
    // not called.
    world.CreateObject("launcher").AddComponent<Marker>(nullptr);
    world.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(gui.Commands().empty());
}

// Screen y counts from the bottom and GUI y from the top: 720 - 700 = 20, while x stays 100.
TEST(GuiDraw, ScreenPointsFlipIntoGuiPixels) { EXPECT_EQ(GuiPointFromScreen({100, 700}, 720), glm::vec2(100, 20)); }

}  // namespace
}  // namespace gf
