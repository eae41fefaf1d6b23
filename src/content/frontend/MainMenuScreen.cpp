/*
 * Builds the main menu: backdrop and music, the heading, the command buttons, and the exit, rating
 * and settings dialogs above them. A MainMenu component on the canvas carries out the commands.
 * OnClick forwards a tap to that component, while SwapOnClick only shows and hides objects, so a
 * button that does both is wired twice. The buttons that open dialogs are created early but wired
 * at the end, once their dialogs exist. Object names given here form the paths in menu_ui and have
 * to change together with them.
 */
#include "content/frontend/MainMenuScreen.h"

#include "content/audio/RaceSoundClips.h"
#include "content/frontend/ScreenKit.h"
#include "content/frontend/SettingsDialog.h"
#include "content/frontend/StoreLinks.h"
#include "core/SceneIndex.h"
#include "frontend/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneLoading.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

using namespace screen_kit;

constexpr float kMusicVolume = 0.3f;
const glm::vec4 kMenuBackdrop{0.05f, 0.07f, 0.12f, 1.0f};
const glm::vec4 kBand{0.08f, 0.11f, 0.18f, 1.0f};
const glm::vec4 kKerb{1.0f, 0.6f, 0.12f, 0.8f};

// Without an AudioSystem in the world the menu is built without music.
void AddMusic(World& world, SceneObject& root) {
    AudioSystem* audio = world.GetService<AudioSystem>();
    if (!audio) return;
    // The clips have to be registered before Find can look up the music among them.
    AddRaceSoundClips(audio->Clips());
    auto& music =
        world.CreateObject("Menu music", &root).AddComponent<AudioSource>(audio->Clips().Find(race_clips::kMusic));
    music.SetLoop(true);
    music.SetVolume(kMusicVolume);
}

// A band across the whole screen behind the play button, edged in amber like a kerb.
void AddBand(World& world, SceneObject& canvas) {
    constexpr float kWidth = 8000.0f;  // wider than any screen
    AddImage(world, canvas, "Band", {kCentre, kCentre, {0.0f, -40.0f}, {kWidth, 210.0f}}, "").color = kBand;
    // The band is 210 high around y = -40, so its edges lie 105 away from that line. Stripes 4
    // high centred 107 away cover 105 to 109, just outside the band; a change to the band's height
    // or position has to be carried over here.
    for (const float y : {-40.0f + 107.0f, -40.0f - 107.0f}) {
        AddImage(world, canvas, "Kerb", {kCentre, kCentre, {0.0f, y}, {kWidth, 4.0f}}, "").color = kKerb;
    }
}

void AddHeading(World& world, SceneObject& canvas) {
    Text& name = AddText(world, canvas, "Title", Anchored(kTop, {0.0f, -96.0f}, {900.0f, 140.0f}), "GRIDFIRE", 120);
    name.color = kGold;
    Text& line =
        AddText(world, canvas, "Tagline", Anchored(kTop, {0.0f, -236.0f}, {900.0f, 44.0f}), "Race. Fight. Win.", 30);
    line.color = kDimText;
}

// The back key's dialog: quit, or stay and have the banner back.
SceneObject& AddExitDialog(World& world, SceneObject& canvas, MainMenu& menu) {
    SceneObject& dialog = AddDialog(world, canvas, "ExitDialog", {640.0f, 300.0f}, "LEAVE GRIDFIRE?");
    AddText(world, DialogPanel(dialog), "Message", {kCentre, kCentre, {0.0f, 10.0f}, {560.0f, 50.0f}},
            "See you on the track.", 26)
        .color = kPlainText;
    // QUIT only calls Exit and leaves the dialog open; STAY is the button that closes it.
    OnClick<MainMenu>(AddDialogButton(world, dialog, "Yes", "QUIT", 0, 2), menu, &MainMenu::Exit);
    Button& stay = AddDialogButton(world, dialog, "No", "STAY", 1, 2, ButtonStyle::Primary);
    SwapOnClick(stay, nullptr, &dialog);
    // Counterpart of the Show_NativeAds(1) sent by the EXIT button when it opens this dialog. A
    // lambda is used because the method takes an argument.
    OnClick<MainMenu>(stay, menu, [](MainMenu& m) { m.Show_NativeAds(0); });
    return dialog;
}

// RATE US on the menu opens this prompt instead of calling RateUsBtn directly. Both answers close
// it, and they differ in the command they send: RateUsBtn or RateLater.
SceneObject& AddRatePrompt(World& world, SceneObject& canvas, MainMenu& menu) {
    SceneObject& prompt = AddDialog(world, canvas, "RatePrompt", {700.0f, 320.0f}, "ENJOYING GRIDFIRE?");
    AddText(world, DialogPanel(prompt), "Message", {kCentre, kCentre, {0.0f, 10.0f}, {620.0f, 50.0f}},
            "A rating helps other drivers find the game.", 26)
        .color = kPlainText;
    Button& rate = AddDialogButton(world, prompt, "RateNow", "RATE NOW", 0, 2, ButtonStyle::Primary);
    OnClick<MainMenu>(rate, menu, &MainMenu::RateUsBtn);
    SwapOnClick(rate, nullptr, &prompt);
    Button& later = AddDialogButton(world, prompt, "Later", "LATER", 1, 2);
    OnClick<MainMenu>(later, menu, &MainMenu::RateLater);
    SwapOnClick(later, nullptr, &prompt);
    return prompt;
}

// The sound switch in the top-right corner: `s_off` shows while sound is on and turns it off.
void AddSoundSwitch(World& world, SceneObject& canvas, MainMenu& menu) {
    // Both buttons occupy the same corner, so exactly one of them may be active at a time. Each
    // caption names the present state, while the tap switches to the other one.
    const WidgetPlace corner = Anchored(kTopRight, {-kSafeMargin, -kSafeMargin}, {240.0f, 72.0f});
    Button& off = AddScreenButton(world, canvas, "s_off", corner, "SOUND: ON");
    Button& on = AddScreenButton(world, canvas, "s_on", corner, "SOUND: OFF");
    OnClick<MainMenu>(off, menu, &MainMenu::Sound_OFF);
    // Each button shows its twin and hides itself, which keeps one of the pair visible after every
    // tap.
    SwapOnClick(off, &on.Object(), &off.Object());
    OnClick<MainMenu>(on, menu, &MainMenu::Sound_ON);
    SwapOnClick(on, &off.Object(), &on.Object());
    on.Object().SetActive(false);  // sound is on until the stored setting says otherwise
    // MainMenu holds both objects, so it can bring the pair in line with the setting without a
    // tap.
    menu.s_on = on.Object();
    menu.s_off = off.Object();
}

}  // namespace

void BuildMainMenuScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    SceneObject& canvas = AddScreenCanvas(world, menu_ui::kCanvas);
    AddBackdrop(world, canvas, kMenuBackdrop);
    AddMusic(world, canvas);
    // Created before the widgets, since their click handlers refer to it.
    auto& menu = canvas.AddComponent<MainMenu>();
    const StoreLinks& links = GameStoreLinks();
    menu.RateUsLink = links.rateUs;
    menu.MoreGamesLink = links.moreGames;

    AddBand(world, canvas);
    AddHeading(world, canvas);
    OnClick<MainMenu>(AddScreenButton(world, canvas, "Play", {kCentre, kCentre, {0.0f, -40.0f}, {380.0f, 120.0f}},
                                      "PLAY", ButtonStyle::Primary),
                      menu, &MainMenu::PlayBtn);
    // The bottom row is two buttons 300 wide, centred 170 either side of the middle, which leaves
    // 40 between them. Their tops are at 40 + 80 = 120, and the free-flight button starts above
    // them at 138.
    Button& rateUs =
        AddScreenButton(world, canvas, "RateUs", Anchored(kBottom, {-170.0f, 40.0f}, {300.0f, 80.0f}), "RATE US");
    OnClick<MainMenu>(
        AddScreenButton(world, canvas, "MoreGames", Anchored(kBottom, {170.0f, 40.0f}, {300.0f, 80.0f}), "MORE GAMES"),
        menu, &MainMenu::MoreFunBtn);
    Button& quit = AddScreenButton(world, canvas, "Quit",
                                   Anchored(kTopLeft, {kSafeMargin, -kSafeMargin}, {150.0f, 72.0f}), "EXIT");
    AddSoundSwitch(world, canvas, menu);
    // EXIT ends at 24 + 150 = 174 and this button starts at 24 + 166 = 190, a gap of 16. Widening
    // EXIT means moving this one.
    Button& settings = AddScreenButton(world, canvas, "Settings",
                                       Anchored(kTopLeft, {kSafeMargin + 166.0f, -kSafeMargin}, {200.0f, 72.0f}),
                                       "SETTINGS");
    // Beyond the menu's own commands: the free-flight sandbox.
    AddScreenButton(world, canvas, "FlightSandbox", Anchored(kBottom, {0.0f, 138.0f}, {300.0f, 60.0f}), "FREE FLIGHT")
        .onClick.Add([&world] { world.LoadScene(scenes::kFlightSandbox); });

    // Dialogs last, so they lie over the menu.
    SceneObject& exitDialog = AddExitDialog(world, canvas, menu);
    // Gives the component its own hold on the dialog, apart from the EXIT button's wiring.
    menu.ExitDialog = exitDialog;
    SwapOnClick(quit, &exitDialog, nullptr);
    OnClick<MainMenu>(quit, menu, [](MainMenu& m) { m.Show_NativeAds(1); });
    // The rating and settings dialogs are created inside these two calls, so moving either line up
    // among the buttons would also change what is drawn over what.
    SwapOnClick(rateUs, &AddRatePrompt(world, canvas, menu), nullptr);
    SwapOnClick(settings, &AddSettingsDialog(world, canvas), nullptr);
}

}  // namespace gf
