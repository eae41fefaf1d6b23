/*
 * Builds the race's dialogs, clock, countdown, pause button and covers on one canvas and returns
 * references to them in a RaceDialogs. Small helpers make the shared shapes (panel, button row,
 * full cover, result dialog), and Bind connects the buttons to the LevelManager. The order of
 * creation matters twice: later objects are drawn over earlier ones, and callbacks and the final
 * warning setup use references to panels that must already exist.
 */
#include "content/race/RaceDialogs.h"

#include <functional>
#include <string>
#include <vector>

#include "content/hud/HudWidgets.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"
#include "race/ControlsHint.h"
#include "race/LevelManager.h"
#include "race/WarningBelowDialogs.h"

namespace gf {
namespace {

using namespace anchors;

const glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
const glm::vec4 kRed{1.0f, 0.25f, 0.2f, 1.0f};

// Runs `command` on the controller if it still exists.
void Bind(Button& button, LevelManager& controller, std::function<void(LevelManager&)> command) {
    // The click handler holds a Ref, not a plain reference, so a click after the controller is
    // gone does nothing. Because std::function can call member function pointers too, callers may
    // pass &LevelManager::RetryLevel as well as a lambda.
    button.onClick.Add([ref = Ref<LevelManager>(controller), command = std::move(command)] {
        if (LevelManager* c = ref.Get()) command(*c);
    });
}

SceneObject& Panel(World& world, SceneObject& canvas, const char* name, glm::vec2 size, const std::string& title,
                   const glm::vec4& titleColor) {
    SceneObject& panel = AddImage(world, canvas, name, {kCentre, kCentre, {0, 0}, size}, "hud_panel", true).Object();
    panel.AddComponent<UiScreen>().kind = UiScreen::Kind::Dialog;
    AddText(world, panel, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {size.x - 40, 70}}, title, 52).color =
        titleColor;
    return panel;
}

// A row of buttons along the bottom of a panel.
Button& PanelButton(World& world, SceneObject& panel, const char* name, const char* caption, int index, int count) {
    const float spacing = 230.0f;
    // Centres the row on the panel: three buttons sit at -230, 0 and 230, two at -115 and 115. At
    // 200 wide they leave gaps of 30, and a row of three spans 660, which fits the 720 wide pause
    // panel.
    const float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * spacing;
    return AddButton(world, panel, name, {{0.5f, 0.0f}, {0.5f, 0.0f}, {x, 30}, {200, 70}}, "hud_button", caption);
}

SceneObject& FullScreenCover(World& world, SceneObject& canvas, const char* name, const std::string& caption) {
    // A fixed 4000 by 4000 square around the centre, not a stretched one, so a canvas larger than
    // that on either axis would show its edges.
    Image& cover = AddImage(world, canvas, name, {kCentre, kCentre, {0, 0}, {4000, 4000}}, "hud_cover", true);
    cover.color = {0.05f, 0.06f, 0.09f, 0.92f};
    AddText(world, cover.Object(), "Caption", {kCentre, kCentre, {0, 0}, {800, 100}}, caption, 56);
    return cover.Object();
}

/// Beside the summary: the frame of the chart of the player's position over the race, its
/// caption, and the plot area the race draws the line into.
SceneObject& ChartFrame(World& world, SceneObject& panel) {
    Image& frame = AddImage(world, panel, "Chart", {kCentre, kCentre, {250, 14}, {330, 200}}, "");
    frame.color = {0.0f, 0.0f, 0.0f, 0.3f};
    AddText(world, frame.Object(), "Caption", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -4}, {320, 30}}, "YOUR POSITION", 18)
        .color = {0.8f, 0.84f, 0.9f, 1.0f};
    // Inside the 330 by 200 frame this leaves 66 units on the left, 14 on the right, 25 below and
    // 45 above, where the caption takes the top 34.
    return AddWidgetObject(world, frame.Object(), "Plot", {kCentre, kCentre, {26, -10}, {250, 130}});
}

// A result dialog: its title, a summary label that the race fills in, the position chart, its buttons.
SceneObject& ResultDialog(World& world, SceneObject& canvas, LevelManager& controller, const char* name,
                          const std::string& title, const glm::vec4& color, bool offersNext, RaceDialogs& built) {
    SceneObject& panel = Panel(world, canvas, name, {980, 440}, title, color);
    Text& summary = AddText(world, panel, "Summary", {kCentre, kCentre, {-185, 14}, {560, 200}}, "", 26);
    summary.alignment = TextAlignment::MiddleCenter;
    // Both lists grow together, so the same index in each means the same dialog. The order is that
    // of the ResultDialog calls: complete, final, failed.
    built.resultSummaries.emplace_back(summary);
    built.positionCharts.emplace_back(ChartFrame(world, panel));
    const int count = offersNext ? 3 : 2;
    // Counts the buttons actually made, so the row has no hole: with NEXT, RETRY is 1 and MENU 2
    // of three; without it they are 0 and 1 of two.
    int index = 0;
    if (offersNext)
        Bind(PanelButton(world, panel, "Next", "NEXT", index++, count), controller, &LevelManager::NextLevel);
    Bind(PanelButton(world, panel, "Retry", "RETRY", index++, count), controller, &LevelManager::RetryLevel);
    Bind(PanelButton(world, panel, "Menu", "MENU", index, count), controller, &LevelManager::MainMenu);
    panel.SetActive(false);
    return panel;
}

}  // namespace

RaceDialogs BuildRaceDialogs(World& world, LevelManager& controller) {
    RaceDialogs built;
    // Must stay a reference: what is stored through d has to land in the struct that is returned.
    Game_Dialogues& d = built.dialogues;
    SceneObject& canvas = world.CreateObject(race_ui::kCanvas);
    auto& layout = canvas.AddComponent<Canvas>();
    layout.sortOrder = 10;
    layout.scaling = CanvasScaling::Expand;
    layout.withinSafeArea = true;

    // Drawn first, so everything else lies over it.
    built.openingCover = Ref<SceneObject>(FullScreenCover(world, canvas, "Cover", ""));

    SceneObject& clock = AddWidgetObject(world, canvas, "Clock", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -90}, {220, 60}});
    Text& clockText = AddText(world, clock, "Time", {kCentre, kCentre, {0, 0}, {220, 60}}, "00:00", 44);
    clock.SetActive(false);
    d.Timer = Ref<SceneObject>(clock);
    d.Timer_txt = Ref<Text>(clockText);

    SceneObject& briefing = Panel(world, canvas, "Briefing", {820, 480}, "RACE BRIEFING", kGold);
    // Measured from the panel's centre, this label covers 30 to 130 and the controls label -95 to
    // 15. The title ends at 146 and the start button's top is at -134, so a taller text box soon
    // meets its neighbour.
    Text& instruction = AddText(world, briefing, "Instruction", {kCentre, kCentre, {0, 80}, {740, 100}}, "", 28);
    Text& controls = AddText(world, briefing, "Controls", {kCentre, kCentre, {0, -40}, {760, 110}}, "", 21);
    controls.color = {0.8f, 0.85f, 0.9f, 1.0f};
    briefing.AddComponent<ControlsHint>().text = Ref<Text>(controls);
    Button& start =
        AddButton(world, briefing, "Start", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 30}, {240, 76}}, "hud_button", "START");
    Bind(start, controller, &LevelManager::HideInstruction);
    start.Object().AddComponent<KeyShortcut>().keys = {Key::Return, Key::Space};
    briefing.SetActive(false);
    d.Instruction_Panel = Ref<SceneObject>(briefing);
    d.InstructionText = Ref<Text>(instruction);

    SceneObject& countdown = AddWidgetObject(world, canvas, "Countdown", {kCentre, kCentre, {0, 60}, {400, 220}});
    Text& digits = AddText(world, countdown, "Value", {kCentre, kCentre, {0, 0}, {400, 220}}, "", 160);
    countdown.SetActive(false);
    d.StartTimer_Obj = Ref<SceneObject>(countdown);
    d.Start_Timer_txt = Ref<Text>(digits);

    // Only this dialog offers NEXT; the final and the failed one pass false and get RETRY and MENU
    // alone.
    d.LevelComplete =
        Ref<SceneObject>(ResultDialog(world, canvas, controller, "LevelComplete", "YOU WIN!", kGold, true, built));
    d.FinalComplete =
        Ref<SceneObject>(ResultDialog(world, canvas, controller, "FinalComplete", "CHAMPION!", kGold, false, built));
    d.LevelFailed =
        Ref<SceneObject>(ResultDialog(world, canvas, controller, "LevelFailed", "RACE LOST", kRed, false, built));

    // The back key's exit dialog: leave for the menu, or close it and race on.
    SceneObject& exit = Panel(world, canvas, "Exit", {640, 320}, "LEAVE THE RACE?", kGold);
    Bind(PanelButton(world, exit, "Yes", "YES", 0, 2), controller, &LevelManager::MainMenu);
    Button& stay = PanelButton(world, exit, "No", "NO", 1, 2);
    // Hides the dialog before the race resumes. The panel is held as a Ref and tested, so the
    // controller is still told to resume if the panel no longer exists.
    Bind(stay, controller, [exitRef = Ref<SceneObject>(exit)](LevelManager& c) {
        if (exitRef) exitRef->SetActive(false);
        c.ShowAds(1);
        c.ResumeGame();
    });
    exit.SetActive(false);
    d.GameExit = Ref<SceneObject>(exit);

    SceneObject& pausePanel = Panel(world, canvas, "Pause", {720, 360}, "PAUSED", kGold);
    Button& resume = PanelButton(world, pausePanel, "Resume", "RESUME", 0, 3);
    Bind(resume, controller, [panel = Ref<SceneObject>(pausePanel)](LevelManager& c) {
        if (panel) panel->SetActive(false);
        c.ResumeGame();
    });
    // Unlike RESUME, these two neither hide the panel nor resume the race themselves; they only
    // call the controller.
    Bind(PanelButton(world, pausePanel, "Retry", "RETRY", 1, 3), controller, &LevelManager::RetryLevel);
    Bind(PanelButton(world, pausePanel, "Menu", "MENU", 2, 3), controller, &LevelManager::MainMenu);
    pausePanel.SetActive(false);
    built.pausePanel = Ref<SceneObject>(pausePanel);
    Button& pause =
        AddButton(world, canvas, "PauseButton", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-20, -104}, {72, 72}}, "hud_pause", "II");
    // The button is created after the panels and so drawn over them. The early return keeps a
    // press during a pause from calling PauseGame again or opening this panel on top of whatever
    // paused the race.
    Bind(pause, controller, [panel = Ref<SceneObject>(pausePanel)](LevelManager& c) {
        if (c.Is_Pause) return;
        c.PauseGame();
        if (panel) panel->SetActive(true);
    });

    Text& wrongWay = AddText(world, canvas, "WrongWay", {kCentre, kCentre, {0, 160}, {700, 90}}, "WRONG WAY!", 64);
    wrongWay.color = kRed;
    wrongWay.Object().SetActive(false);
    built.wrongWay = Ref<SceneObject>(wrongWay.Object());

    // Created after the dialogs, the pause button and the warning, so it covers them all, while
    // the opening cover lies beneath them.
    d.LoadingScreen = Ref<SceneObject>(FullScreenCover(world, canvas, "Leaving", "LOADING..."));
    d.LoadingScreen->SetActive(false);

    auto& warning = canvas.AddComponent<WarningBelowDialogs>();
    warning.warning = Ref<Text>(wrongWay);
    // The references are copied here, so this must come after every one of them has been assigned.
    // A new dialog has to be added to this list by hand; the opening cover, clock and countdown
    // are not in it.
    warning.dialogs = {d.Instruction_Panel, d.LevelComplete,  d.FinalComplete, d.LevelFailed,
                       d.GameExit,          built.pausePanel, d.LoadingScreen};
    return built;
}

}  // namespace gf
