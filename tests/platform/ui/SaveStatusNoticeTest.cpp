#include "platform/ui/SaveStatusNotice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"
#include "platform/settings/ActiveSettings.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/settings/TempDir.h"

namespace gf {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::vector<std::string> Labels(const GuiDraw& gui) {
    std::vector<std::string> texts;
    for (const GuiCommand& command : gui.Commands()) {
        if (command.kind == GuiCommand::Kind::Label) texts.push_back(command.text);
    }
    return texts;
}

class SaveStatusNoticeTest : public ::testing::Test {
protected:
    SaveStatusNoticeTest() {
        world_.RegisterScene(0, [](SceneLoadContext&) {});
        world_.RegisterScene(1, [](SceneLoadContext&) {});
        world_.LoadSceneNow(0);
    }
    ~SaveStatusNoticeTest() override { SetActiveSettings(nullptr); }

    void RunSeconds(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) world_.RunFrame(kFrame);
    }

    World world_;
    GuiDraw& gui_ = world_.EmplaceService<GuiDraw>();
    SaveStatusNotice& notice_ = world_.EmplaceService<SaveStatusNotice>();
    test::TempDir dir_;
};

TEST_F(SaveStatusNoticeTest, ShowsOnceForAFewSecondsThroughSceneLoads) {
    MemorySettingsStore healthy;
    SetActiveSettings(&healthy);
    RunSeconds(1.0);
    EXPECT_TRUE(Labels(gui_).empty()) << "nothing to say while progress is saved";

    // A database under a plain file can be neither written nor read: saving is retried.
    std::ofstream(dir_.Path() / "plain-file") << "x";
    std::ostringstream warnings;
    const auto blocked = SqliteSettingsStore::Open(dir_.Path() / "plain-file" / "settings.db", warnings);
    ASSERT_EQ(blocked->Status(), SaveStatus::Retrying);
    SetActiveSettings(blocked.get());
    world_.RunFrame(kFrame);
    const std::string expected(SaveStatusNotice::TextFor(SaveStatus::Retrying));
    EXPECT_EQ(Labels(gui_), (std::vector<std::string>{expected}));
    EXPECT_EQ(expected, "Progress can't be saved right now - it will be saved when possible");

    world_.LoadScene(1);
    RunSeconds(1.0);
    EXPECT_EQ(world_.CurrentSceneIndex(), 1);
    EXPECT_EQ(Labels(gui_).size(), 1u) << "a scene load does not hide it";

    RunSeconds(SaveStatusNotice::kShowSeconds);
    EXPECT_TRUE(Labels(gui_).empty()) << "it goes after a few seconds";
    RunSeconds(1.0);
    EXPECT_TRUE(Labels(gui_).empty()) << "and does not come back while the store stays blocked";
}

}  // namespace
}  // namespace gf
