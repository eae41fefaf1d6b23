/*
 * Runs the real main menu scene with the frontend fixture and checks what its buttons and the back
 * key do to the store, the audio, the ad requests, the app services and the current scene. Open
 * loads the scene and runs one frame, and Tap also ends with a frame, so results can be read
 * straight after either. State the menu must pick up on entry, such as a stored setting or a
 * frozen clock, has to be set before Open. Progress already loaded into the context stays until
 * ForgetRecords.
 */
#include "frontend/FrontendFixture.h"

#include <optional>

#include "content/frontend/MainMenuScreen.h"
#include "content/frontend/StoreLinks.h"
#include "core/SceneIndex.h"
#include "core/StoredKeys.h"
#include "frontend/MainMenu.h"
#include "frontend/QualitySettings.h"
#include "platform/app/DefaultAppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace gf::test {
namespace {

class MainMenuTest : public FrontendFixture {
protected:
    MainMenu& Menu() { return *world_.FindComponent<MainMenu>(); }
    AudioSystem& Audio() { return *world_.GetService<AudioSystem>(); }
    std::vector<AudioSource*> Sources() { return world_.FindComponents<AudioSource>(); }
    // Counts the sources that are playing, so a test can compare with the total or with 0 and
    // catch a mix of playing and silent ones.
    int Playing() {
        int count = 0;
        for (const AudioSource* source : Sources()) count += source->IsPlaying() ? 1 : 0;
        return count;
    }
    const std::vector<std::string>& OpenedLinks() {
        // The cast relies on the fixture's engine setup having installed DefaultAppServices, the
        // type that records opened links.
        return static_cast<DefaultAppServices*>(world_.GetService<AppServices>())->OpenedUrls();
    }
};

TEST_F(MainMenuTest, EnteredFromAFrozenRaceItRunsAtNormalSpeedWithSoundAndKeepsTheScreenAwake) {
    // Leaves the world as a frozen race would, with time stopped and audio paused. Both outlast
    // the scene load, so the menu has to undo them itself.
    world_.GetTime().SetTimeScale(0.0f);
    Audio().SetPaused(true);
    Open(scenes::kMainMenu);
    EXPECT_EQ(world_.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(Audio().IsPaused());
    const AppServices& app = *world_.GetService<AppServices>();
    EXPECT_FALSE(app.ScreenSleepAllowed());
    EXPECT_EQ(app.TargetFrameRate(), 60);
    const double before = world_.GetTime().GameTime();
    Frames(30);
    // Thirty frames of 1/60 s add half a second of game time only if the time scale is really back
    // at 1.
    EXPECT_NEAR(world_.GetTime().GameTime() - before, 0.5, 1e-6);
}

TEST_F(MainMenuTest, StoredSoundSettingPicksTheSwitchAndTheAudio) {
    struct Case {
        std::optional<int> stored;  // nothing: a fresh install
        bool offShown, onShown, musicPlays;
    };
    for (const Case& c :
         {Case{std::nullopt, true, false, true}, Case{0, true, false, true}, Case{1, false, true, false},
          // Anything else applies neither: the switch stays as built, the music as it starts.
          Case{7, true, false, true}}) {
        // Assigning into the same object empties the store while the context stays attached to it.
        store_ = MemorySettingsStore();
        if (c.stored) store_.SetInt(keys::kSoundStatus.name, *c.stored);
        Open(scenes::kMainMenu);
        SCOPED_TRACE(c.stored.value_or(-1));
        EXPECT_EQ(Shown(menu_ui::kSoundOff), c.offShown);
        EXPECT_EQ(Shown(menu_ui::kSoundOn), c.onShown);
        ASSERT_FALSE(Sources().empty());
        EXPECT_EQ(Playing(), c.musicPlays ? static_cast<int>(Sources().size()) : 0);
        // Stored returns -1 for an absent key, so 0 on a fresh install shows that opening the menu
        // wrote the default.
        EXPECT_EQ(Stored(keys::kSoundStatus.name), c.stored.value_or(0));
    }
}

TEST_F(MainMenuTest, SoundCommandsWriteTheKeyAndSwitchAudioWhileTheButtonsSwapTheSwitch) {
    Open(scenes::kMainMenu);
    Menu().Sound_OFF();
    // The key holds 1 for silent and 0 for sound.
    EXPECT_EQ(Stored("Sound_Status"), 1);
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(Shown(menu_ui::kSoundOff));  // the command alone leaves the switch to its buttons
    Menu().Sound_ON();
    EXPECT_EQ(Stored("Sound_Status"), 0);
    EXPECT_GT(Playing(), 0);

    // The off button is the one on show while sound plays. Tapping it mutes and puts the on button
    // in its place.
    Tap(menu_ui::kSoundOff);
    EXPECT_EQ(Stored("Sound_Status"), 1);
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(Shown(menu_ui::kSoundOn));
    EXPECT_FALSE(Shown(menu_ui::kSoundOff));
    Tap(menu_ui::kSoundOn);
    EXPECT_EQ(Stored("Sound_Status"), 0);
    EXPECT_GT(Playing(), 0);
    EXPECT_TRUE(Shown(menu_ui::kSoundOff));
}

TEST_F(MainMenuTest, BackKeySwapsTheBannerForANativeAdEveryFrameAndStayRestoresIt) {
    AdRequestLog& ads = AddAdsObject();
    Open(scenes::kMainMenu);
    GetInput().Queue(InputEvent::BackDown());
    // The key stays down for both frames, and each frame sends the hide and show pair again, which
    // gives four requests.
    Frames(2);
    EXPECT_TRUE(Shown(menu_ui::kExitDialog));
    EXPECT_EQ(ads.received, (std::vector<std::string>{"HideBanner", "showNativeAd", "HideBanner", "showNativeAd"}));
    GetInput().Queue(InputEvent::BackUp());
    Frames(1);
    // Drops what arrived up to and including the frame of the key's release, so the next check
    // sees only what the No button sends.
    ads.received.clear();
    Tap(menu_ui::kExitNo);
    EXPECT_FALSE(Shown(menu_ui::kExitDialog));
    EXPECT_EQ(ads.received, (std::vector<std::string>{"ShowBanner", "hideNativeAd"}));

    Menu().Show_NativeAds(2);
    // Still the two requests from the No button: the argument 2 sends nothing.
    EXPECT_EQ(ads.received.size(), 2u);
    Tap(menu_ui::kQuit);  // the on-screen way to the same dialog
    EXPECT_TRUE(Shown(menu_ui::kExitDialog));
    Tap(menu_ui::kExitYes);
    EXPECT_TRUE(world_.GetService<AppServices>()->QuitRequested());
}

TEST_F(MainMenuTest, WithoutAnAdsObjectTheBackKeyStillOpensTheExitDialog) {
    Open(scenes::kMainMenu);
    GetInput().Queue(InputEvent::BackDown());
    Frames(1);
    EXPECT_TRUE(Shown(menu_ui::kExitDialog));
    // The reference is empty here, yet the dialog opened, so the dialog does not depend on having
    // somewhere to send ad requests.
    EXPECT_FALSE(Menu().ads);
    AdRequestLog& ads = AddAdsObject();  // one that turns up later is found on the next frame
    Frames(1);
    EXPECT_EQ(ads.received, (std::vector<std::string>{"HideBanner", "showNativeAd"}));
}

TEST_F(MainMenuTest, StoreLinksAndTheRatePrompt) {
    Open(scenes::kMainMenu);
    const StoreLinks& links = GameStoreLinks();
    // The first problem is read only when the check fails, that is when the list is not empty, so
    // front() has an element to return.
    ASSERT_TRUE(links.problems.empty()) << links.problems.front();
    Tap(menu_ui::kMoreGames);
    Tap(menu_ui::kRateUs);
    EXPECT_TRUE(Shown(menu_ui::kRatePrompt));
    Tap(menu_ui::kRateNow);
    EXPECT_FALSE(Shown(menu_ui::kRatePrompt));
    // Links are listed in the order of the taps. Opening the rate prompt adds none; only its Rate
    // Now button does.
    EXPECT_EQ(OpenedLinks(), (std::vector<std::string>{links.moreGames, links.rateUs}));
    EXPECT_EQ(links.rateUs.rfind("market://", 0), 0u);
    EXPECT_EQ(links.moreGames.rfind("https://", 0), 0u);

    // Rate later clears the rated flag and saves the whole progress record.
    store_.SetInt("israte", 1);
    // The progress record may already be loaded, and then it would not know of the israte just
    // written to the store. Forgetting it forces a new load at the next use.
    context_.ForgetRecords();
    Tap(menu_ui::kRateUs);
    Tap(menu_ui::kRateLater);
    EXPECT_EQ(Stored("israte"), 0);
    // The test stored only israte, and an absent key would read -1, so finding 1 here and below
    // proves that the other fields were written too.
    EXPECT_EQ(Stored("level"), 1);
    EXPECT_EQ(Stored("rateUs"), 1);
}

TEST_F(MainMenuTest, TheSettingsDialogStoresTheDrawingQualityAndMarksTheChosenOne) {
    // Gives the index of the marked quality button, -1 when none is marked and 99 when several
    // are, so one comparison covers both kinds of mistake.
    const auto chosen = [this] {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (Shown(std::string(menu_ui::kQualityButtons[i]) + "/Chosen")) shown = shown == -1 ? i : 99;
        }
        return shown;  // 99: more than one marked
    };
    struct Case {
        std::optional<int> stored;
        int marked;
    };
    // A fresh install and a damaged number show medium, as the window then draws.
    context_.SetDrawn(false);
    // Absent and 7 both mark button 1, while 0 and 2 mark their own.
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 0}, Case{2, 2}, Case{7, 1}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        store_ = MemorySettingsStore();
        if (c.stored) store_.SetInt(keys::kRenderQuality.name, *c.stored);
        Open(scenes::kMainMenu);
        EXPECT_FALSE(Shown(menu_ui::kSettingsDialog));
        Tap(menu_ui::kSettings);
        ASSERT_TRUE(Shown(menu_ui::kSettingsDialog));
        EXPECT_EQ(chosen(), c.marked);
    }

    Tap(menu_ui::kQualityButtons[0]);
    EXPECT_EQ(Stored("Render_Quality"), 0);
    EXPECT_EQ(chosen(), 0);
    // The stored choice is now 0, but the record the renderer works from is left at High while the
    // run is not drawn.
    EXPECT_EQ(context_.Record<RenderQualityChoice>().quality, RenderQuality::High)
        << "a run that does not draw keeps the full effects";
    Tap(menu_ui::kQualityButtons[2]);
    EXPECT_EQ(Stored("Render_Quality"), 2);
    EXPECT_EQ(chosen(), 2);
    // Called on the component because no button offers 3; the levels run from 0 to 2.
    world_.FindComponent<QualitySettings>()->SetQuality(3);
    EXPECT_EQ(Stored("Render_Quality"), 2) << "a number that names no level changes nothing";

    // In a window the choice is drawn at once.
    context_.SetDrawn(true);
    Tap(menu_ui::kQualityButtons[1]);
    EXPECT_EQ(context_.Record<RenderQualityChoice>().quality, RenderQuality::Medium);
    Tap(menu_ui::kSettingsDone);
    EXPECT_FALSE(Shown(menu_ui::kSettingsDialog));
}

TEST_F(MainMenuTest, PlayOpensModeSelection) {
    Open(scenes::kMainMenu);
    Tap(menu_ui::kPlay);
    // Tap has already run one frame; this second one gives the requested scene change time to take
    // effect.
    Frames(1);
    EXPECT_EQ(world_.CurrentSceneIndex(), scenes::kModeSelection);
}

TEST(StoreLinks, BrokenFilesLeaveTheLinksClosedAndSayWhere) {
    const StoreLinks bad = ParseStoreLinks("{\"rate_us\": 7,\n \"colour\": \"red\"}", "links.json");
    EXPECT_TRUE(bad.rateUs.empty());
    ASSERT_EQ(bad.problems.size(), 2u);
    EXPECT_EQ(bad.problems[0].rfind("links.json:1:", 0), 0u) << bad.problems[0];
    EXPECT_EQ(bad.problems[1].rfind("links.json:2:", 0), 0u) << bad.problems[1];
    // Text that is not JSON at all yields a single problem, not one for each missing link.
    EXPECT_EQ(ParseStoreLinks("{ not json", "links.json").problems.size(), 1u);
}

}  // namespace
}  // namespace gf::test
