/*
 * Lays out the level map: a centred grid with one card per entry of LevelRecipes(), a loading
 * cover above it, and buttons leading back to the menu or the car choice. LayOut turns the number
 * of levels into a grid, and AddLevelCard places a card from it and fills in that card's
 * LockedMark. BuildLevelMapScreen then joins everything to one LevelSelect, which receives the
 * clicks. Recipe order, the index into LevelButtons and the level number have to stay aligned,
 * with level = index + 1. The change-car button is returned unconnected, for the caller to wire.
 */
#include "content/frontend/LevelMapScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "content/frontend/Padlock.h"
#include "content/frontend/ScreenKit.h"
#include "content/race/LevelRecipes.h"
#include "content/track/TrackFile.h"
#include "core/GameManager.h"
#include "frontend/LevelSelect.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/LockedMark.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

using namespace screen_kit;

constexpr float kGap = 24.0f;
constexpr float kMaxCard = 280.0f;
/// Room the heading takes at the top and the bottom row at the bottom.
constexpr float kTopBand = 150.0f;
constexpr float kBottomBand = 130.0f;

// Any value other than kRace and kTimed reads as the combat mode.
const char* ModeName(int mode) {
    switch (mode) {
        case game_modes::kRace: return "Race";
        case game_modes::kTimed: return "Race against the clock";
        default: return "Combat race";
    }
}

// Loads the track just to read its display name, and falls back to the recipe's own track string
// when the load yields no track.
std::string TrackName(const LevelRecipe& recipe) {
    const TrackLoad load = LoadNamedTrack(recipe.track);
    return load.track ? load.track->name : recipe.track;
}

// Rounds to whole seconds before splitting into minutes, so 119.6 becomes 120 and reads "2:00";
// rounding the seconds part alone could give "1:60".
std::string ClockText(float seconds) {
    const int whole = static_cast<int>(std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d on the clock", whole / 60, whole % 60);
    return text;
}

// `card` is the size of one card without the gap, so the distance between neighbouring cards is
// card + kGap.
struct Grid {
    int count;
    int columns;
    int rows;
    glm::vec2 card;
};

// Cards in rows of up to five, as large as the narrowest screen allows.
Grid LayOut(int count) {
    Grid grid;
    grid.count = count;
    // At least one column even when there are no levels, because the next line divides by it.
    grid.columns = std::clamp(count, 1, 5);
    // Division rounded up: 7 cards in 5 columns give (7 + 4) / 5 = 2 rows.
    grid.rows = (count + grid.columns - 1) / grid.columns;
    const float width = kNarrowestWidth - 2.0f * kSafeMargin;
    const float height = kReference.y - kTopBand - kBottomBand;
    const float cols = static_cast<float>(grid.columns);
    const float rows = static_cast<float>(std::max(grid.rows, 1));
    // The usable width is 960 - 48 = 912. Five columns get (912 - 96) / 5 = 163.2 each; three
    // would get 288 and are held to 280.
    grid.card.x = std::min(kMaxCard, (width - (cols - 1.0f) * kGap) / cols);
    // The usable height is 720 - 150 - 130 = 440, so two rows get (440 - 24) / 2 = 208 each, while
    // a single row is held to 300.
    grid.card.y = std::min(kMaxCard + 20.0f, (height - (rows - 1.0f) * kGap) / rows);
    // AddScreenButton applies the same minimum; taking it here as well keeps the spacing and the
    // text boxes in step with the button's real size.
    grid.card = glm::max(grid.card, glm::vec2(kMinTouchTarget));
    return grid;
}

Button& AddLevelCard(World& world, SceneObject& canvas, int index, const Grid& grid, const LevelRecipe& recipe,
                     const std::string& trackName, int mode, LockedMark& lockMarks) {
    const int column = index % grid.columns;
    const int row = index / grid.columns;
    // The last row may be shorter and is centred by its own count: with 7 cards in 5 columns, row
    // 1 holds 2, half a step left and right of the middle.
    const int inRow = std::min(grid.columns, grid.count - row * grid.columns);
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (grid.card.x + kGap);
    const float rowsAbove = static_cast<float>(row) - static_cast<float>(grid.rows - 1) * 0.5f;
    // The y axis points up, so row 0 needs the largest y. The first term moves the grid to the
    // middle of the space between the two bands, (130 - 150) / 2 = -10.
    const float y = (kBottomBand - kTopBand) * 0.5f - rowsAbove * (grid.card.y + kGap);
    const int level = index + 1;
    Button& card =
        AddScreenButton(world, canvas, level_map_ui::LevelButtonName(level), {kCentre, kCentre, {x, y}, grid.card}, "");
    SceneObject& face = card.Object();
    const float h = grid.card.y;
    AddText(world, face, "Number", Anchored(kTop, {0, -h * 0.08f}, {grid.card.x, h * 0.2f}),
            "LEVEL " + std::to_string(level), 40)
        .color = kGold;
    AddText(world, face, "Track", {kCentre, kCentre, {0, h * 0.05f}, {grid.card.x - 16, h * 0.16f}}, trackName, 30)
        .color = kPlainText;
    AddText(world, face, "Laps", {kCentre, kCentre, {0, -h * 0.1f}, {grid.card.x - 16, h * 0.12f}},
            std::to_string(recipe.laps) + (recipe.laps == 1 ? " lap" : " laps"), 26)
        .color = kDimText;
    // The clock needs both the timed mode and a recipe that is time based; otherwise the card has
    // no "Clock" child at all.
    if (mode == game_modes::kTimed && recipe.timeBased) {
        AddText(world, face, "Clock", {kCentre, kCentre, {0, -h * 0.22f}, {grid.card.x - 16, h * 0.12f}},
                ClockText(recipe.seconds), 24)
            .color = kDimText;
    }
    // Hidden at first; the LockedMark receives the card and the lock so that it can decide about
    // them later.
    SceneObject& lock = AddPadlock(world, face, "Lock", Anchored(kBottom, {0, h * 0.1f}, {80, 80}), 44);
    lock.SetActive(false);
    lockMarks.button = Ref<Button>(card);
    lockMarks.mark = Ref<SceneObject>(lock);
    return card;
}

}  // namespace

std::string level_map_ui::LevelButtonName(int level) { return "Level" + std::to_string(level); }

std::string level_map_ui::LevelButtonPath(int level) { return std::string(kCanvas) + "/" + LevelButtonName(level); }

LevelMap BuildLevelMapScreen(World& world, int mode) {
    SceneObject& logic = world.CreateObject("Level Select");
    auto& select = logic.AddComponent<LevelSelect>();
    select.Locked = true;

    SceneObject& canvas = AddScreenCanvas(world, level_map_ui::kCanvas, 1);
    AddBackdrop(world, canvas, {0.02f, 0.03f, 0.06f, 0.8f});
    AddTitle(world, canvas, "Title", "CHOOSE A LEVEL");
    AddText(world, canvas, "Mode", Anchored(kTop, {0, -kSafeMargin - 76}, {700, 40}), ModeName(mode), 30).color =
        kDimText;
    Button& back = AddBackButton(world, canvas);
    back.onClick.Add([ref = Ref<LevelSelect>(select)] {
        if (ref) ref->BackBtn();
    });
    Button& changeCar = AddScreenButton(world, canvas, "ChangeCar",
                                        Anchored(kBottomLeft, {kSafeMargin, kSafeMargin}, {260, 80}), "CHANGE CAR");

    const auto levels = LevelRecipes();
    const Grid grid = LayOut(static_cast<int>(levels.size()));
    // Kept for the click captions below, so that no track is loaded twice.
    std::vector<std::string> trackNames;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        trackNames.push_back(TrackName(levels[i]));
        LockedMark& marks = logic.AddComponent<LockedMark>();
        select.LevelButtons.emplace_back(
            AddLevelCard(world, canvas, static_cast<int>(i), grid, levels[i], trackNames.back(), mode, marks));
    }
    // Built after the cards, so it is drawn over them.
    SceneObject& cover = AddLoadingCover(world, canvas, "Loading", "Loading", true);
    LoadingLabel(cover).Object().AddComponent<loadingAnimation>().Loading_text = "Loading";
    Text& heading = AddText(world, cover, "Level", {kCentre, kCentre, {0, 90}, {800, 60}}, "", 40);
    heading.color = kGold;
    // A second pass, because the handlers need the heading, which belongs to the cover, and the
    // cover has to be created after the cards.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const std::string caption = "LEVEL " + std::to_string(level) + "  \u2022  " + trackNames[i];
        select.LevelButtons[i]->onClick.Add(
            [ref = Ref<LevelSelect>(select), label = Ref<Text>(heading), caption, level] {
                // The caption is written before PlayLevel runs, so the cover already names the
                // level if it appears during that call.
                if (label) label->text = caption;
                if (ref) ref->PlayLevel(level);
            });
    }
    select.Load_Screen = Ref<SceneObject>(cover);
    // Needs the cover built with its progress bar, as above; without one LoadingProgress returns
    // null.
    select.FillBar = Ref<Slider>(LoadingProgress(cover));
    return {canvas, changeCar};
}

}  // namespace gf
