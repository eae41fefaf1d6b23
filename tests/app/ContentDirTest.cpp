// --content-dir and GRIDFIRE_CONTENT_DIR: the game reads a modded copy of its content, and a
// folder that cannot serve is refused before anything starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ContentDirSetup.h"
#include "app/HeadlessRunner.h"
#include "app/ScratchDir.h"
#include "content/ContentFile.h"

#include <nlohmann/json.hpp>

namespace gf {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder for content and data, and catches the runner's output in two
// streams so that the report and the error text can be checked.
class ContentDirTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = ScratchDir("content"); }
    // The chosen content folder is kept outside the fixture, so it would carry over into the next
    // test without this reset.
    void TearDown() override { SetContentDir({}); }

    // A copy of the game's content whose player cars carry 250 hit points.
    fs::path ModdedContent() const {
        // The whole content is copied first because the folder replaces the game's own; then the
        // stream truncates player.json and writes the new loadout in its place.
        const fs::path mod = dir_ / "mod";
        fs::copy(BuiltInContentDir(), mod, fs::copy_options::recursive);
        std::ofstream(mod / "weapons" / "player.json") << R"({"hp": 250, "launchers": [{"kind": "bullet"}]})";
        return mod;
    }

    int Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (dir_ / "data").string()});
        const auto parsed = ParseCommandLine(args);
        // Does not stop the test: after a parse error the run still goes ahead with the options as
        // parsed.
        EXPECT_EQ(parsed.error, "");
        return RunHeadless(parsed.options, out_, err_);
    }

    // Answers for one variable and reports any other as unset. A nullopt argument means the
    // variable is unset, while "" means it is set but empty.
    static EnvLookup Env(std::optional<std::string> contentDir) {
        return
            [contentDir](std::string_view name) { return name == "GRIDFIRE_CONTENT_DIR" ? contentDir : std::nullopt; };
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ContentDirTest, ARaceReadsTheModdedContent) {
    const fs::path mod = ModdedContent();
    ASSERT_EQ(Run({"--headless", "--race", "--frames", "30", "--json", "--content-dir", mod.string()}), 0)
        << err_.str();
    // Everything in out_ must form one JSON document; any other text printed there makes the parse
    // throw and the test fail.
    const auto report = nlohmann::json::parse(out_.str());
    EXPECT_EQ(report["cars"][0]["tag"], "Player");
    EXPECT_EQ(report["cars"][0]["hp"], 250.0);
    EXPECT_EQ(report["cars"][1]["hp"], 120.0) << "the rivals keep their own loadout (data/weapons/rival.json)";
}

TEST_F(ContentDirTest, TheOptionWinsOverTheVariableAndNeitherMeansTheGamesOwn) {
    const fs::path mod = ModdedContent();
    CommandLine options;
    // The returned text is the error, so an empty one means the folder was accepted.
    EXPECT_EQ(ApplyContentDir(options, Env(mod.string())), "");
    EXPECT_EQ(ContentPath("tracks", "canyon"), mod / "tracks" / "canyon.json");
    // The variable still names the modded copy, so arriving at the built-in folder shows that the
    // option won.
    options.contentDir = BuiltInContentDir().string();
    EXPECT_EQ(ApplyContentDir(options, Env(mod.string())), "");
    EXPECT_EQ(ContentDir(), BuiltInContentDir());
    EXPECT_EQ(ApplyContentDir(CommandLine{}, Env(std::nullopt)), "");
    EXPECT_EQ(ContentDir(), BuiltInContentDir());
    EXPECT_EQ(ApplyContentDir(CommandLine{}, Env("")), "") << "an empty variable counts as unset";
}

TEST_F(ContentDirTest, AFolderThatCannotServeIsRefusedWithAClearError) {
    // This folder exists but holds only cars, so it passes the folder check and fails on the
    // missing tracks.
    fs::create_directories(dir_ / "half" / "cars");
    std::ofstream(dir_ / "file") << "{}";
    const std::pair<fs::path, const char*> cases[] = {
        {dir_ / "missing", "is not a folder"},
        {dir_ / "file", "is not a folder"},
        {dir_ / "half", "has no tracks/ folder"},
    };
    for (const auto& [folder, expected] : cases) {
        // The stream is shared by all the cases. Without clearing it, the message from the first
        // case would satisfy the second, which expects the same words.
        err_.str("");
        EXPECT_EQ(Run({"--headless", "--race", "--content-dir", folder.string()}), 2);
        EXPECT_NE(err_.str().find(expected), std::string::npos) << err_.str();
        // The same folder now comes through the variable, which must be refused with the same
        // words as the option.
        EXPECT_NE(ApplyContentDir(CommandLine{}, Env(folder.string())).find(expected), std::string::npos);
    }
}

}  // namespace
}  // namespace gf
