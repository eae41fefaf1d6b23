/*
 * Drives the save-status notice inside a small world and reads back the labels it drew. The
 * fixture registers two empty scenes and puts GuiDraw and the notice into the world as services,
 * so both can outlast a scene load. One test uses a default run context and expects no label. The
 * other opens a settings store that can't work, then follows the notice through showing, a scene
 * load and its disappearance.
 */
#include "platform/ui/SaveStatusNotice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestFrame.h"
#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/settings/TempDir.h"

namespace gf {
namespace {

using test::kFrame;

/// A world with two empty scenes and the notice, over the given run context.
class NoticeWorld {
public:
    explicit NoticeWorld(RunContext& context) : world(context) {
        world.RegisterScene(0, [](SceneLoadContext&) {});
        world.RegisterScene(1, [](SceneLoadContext&) {});
        world.LoadSceneNow(0);
    }
    void RunSeconds(double seconds) {
        // The division is cut to a whole number of frames, so a run may fall just short of the
        // asked time.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) world.RunFrame(kFrame);
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> texts;
        for (const GuiCommand& command : gui.Commands()) {
            if (command.kind == GuiCommand::Kind::Label) texts.push_back(command.text);
        }
        return texts;
    }

    // Must stay the first member: the two references below are initialised from it, in declaration
    // order, before the constructor body loads scene 0.
    World world;
    GuiDraw& gui = world.EmplaceService<GuiDraw>();
    SaveStatusNotice& notice = world.EmplaceService<SaveStatusNotice>();
};

TEST(SaveStatusNotice, SaysNothingWhileProgressIsSaved) {
    RunContext healthy;
    NoticeWorld notice(healthy);
    notice.RunSeconds(1.0);
    EXPECT_TRUE(notice.Labels().empty());
}

TEST(SaveStatusNotice, ShowsOnceForAFewSecondsThroughSceneLoads) {
    // A database under a plain file can be neither written nor read: saving is retried.
    test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file exists before the
    // store tries to use it as a directory.
    std::ofstream(dir.Path() / "plain-file") << "x";
    std::ostringstream warnings;
    const auto blocked = SqliteSettingsStore::Open(dir.Path() / "plain-file" / "settings.db", warnings);
    ASSERT_EQ(blocked->Status(), SaveStatus::Retrying);
    RunContext context(*blocked);
    NoticeWorld notice(context);

    notice.world.RunFrame(kFrame);
    const std::string expected(SaveStatusNotice::TextFor(SaveStatus::Retrying));
    EXPECT_EQ(notice.Labels(), (std::vector<std::string>{expected}));
    EXPECT_EQ(expected, "Progress can't be saved right now - it will be saved when possible");

    notice.world.LoadScene(1);
    notice.RunSeconds(1.0);
    EXPECT_EQ(notice.world.CurrentSceneIndex(), 1);
    EXPECT_EQ(notice.Labels().size(), 1u) << "a scene load does not hide it";

    // More than a second has passed since the first label, so this run surely ends beyond the show
    // time.
    notice.RunSeconds(SaveStatusNotice::kShowSeconds);
    EXPECT_TRUE(notice.Labels().empty()) << "it goes after a few seconds";
    notice.RunSeconds(1.0);
    EXPECT_TRUE(notice.Labels().empty()) << "and does not come back while the store stays blocked";
}

}  // namespace
}  // namespace gf
