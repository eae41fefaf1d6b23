/*
 * Builds the screen where the player chooses a game mode: a row per entry of kModes, a back
 * button, and a continue button that raises a loading cover. Tapping a row does two separate
 * things: it passes the mode to Mode_Selection and moves the amber marker to that row. The scene
 * change is left to Mode_Selection, through Back and CallScene. Rows are built in a first pass and
 * wired in a second, because every row's handler needs the markers of all rows.
 */
#include "content/frontend/ModeSelectionScreen.h"

#include <array>
#include <vector>

#include "content/frontend/ScreenKit.h"
#include "core/GameManager.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/ModeSelection.h"
#include "platform/scene/SceneLoading.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

using namespace screen_kit;

const glm::vec4 kBackdrop{0.05f, 0.07f, 0.12f, 1.0f};
constexpr glm::vec2 kRowSize{720.0f, 116.0f};
// Row height plus the gap: 116 + 18.
constexpr float kRowPitch = 134.0f;

struct ModeCard {
    int mode;
    const char* title;
    const char* description;
};

// The position in this array also picks the button's name from mode_ui::kModeButtons, so both
// lists need the same order and length.
constexpr std::array<ModeCard, 3> kModes{{
    {game_modes::kCombat, "COMBAT RACE", "Rivals carry weapons and fire back: outgun them."},
    {game_modes::kRace, "RACE", "Rivals unarmed: first or second place wins."},
    {game_modes::kTimed, "RACE AGAINST THE CLOCK", "Finish before the race clock runs out."},
}};

// One mode row: title and description on a dark key, an amber bar while it is the chosen mode.
Button& AddModeRow(World& world, SceneObject& canvas, const ModeCard& card, int row, SceneObject*& marker) {
    // Puts the rows at y = 144, 10 and -124, that is one pitch either side of 10. The formula is
    // centred for three rows; a fourth would hang below.
    const float y = kRowPitch - static_cast<float>(row) * kRowPitch + 10.0f;
    Button& button =
        AddScreenButton(world, canvas, mode_ui::kModeButtons[row], {kCentre, kCentre, {0.0f, y}, kRowSize}, "");
    SceneObject& face = button.Object();
    // Handed back through `marker` so the caller can switch it on and off; it starts at the left
    // edge and spans the row's full height.
    marker = &AddImage(world, face, "Selected", Anchored(kLeft, {0.0f, 0.0f}, {12.0f, kRowSize.y}), "menu_selected")
                  .Object();
    Text& title =
        AddText(world, face, "Label", Anchored(kTopLeft, {36.0f, -14.0f}, {kRowSize.x - 60.0f, 46.0f}), card.title, 34);
    title.alignment = TextAlignment::MiddleLeft;
    title.color = kGold;
    Text& line = AddText(world, face, "Description", Anchored(kBottomLeft, {36.0f, 14.0f}, {kRowSize.x - 60.0f, 40.0f}),
                         card.description, 24);
    line.alignment = TextAlignment::MiddleLeft;
    line.color = kPlainText;
    return button;
}

}  // namespace

void BuildModeSelectionScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    SceneObject& canvas = AddScreenCanvas(world, mode_ui::kCanvas);
    AddBackdrop(world, canvas, kBackdrop);
    auto& selection = canvas.AddComponent<Mode_Selection>();
    AddTitle(world, canvas, "Title", "CHOOSE A MODE");

    std::vector<Ref<SceneObject>> markers;
    std::vector<Button*> rows;
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        SceneObject* marker = nullptr;
        rows.push_back(&AddModeRow(world, canvas, kModes[i], static_cast<int>(i), marker));
        marker->SetActive(kModes[i].mode == game_modes::kCombat);  // opening the screen chooses mode 0
        markers.emplace_back(marker);
    }
    // Each handler copies `markers`, so the list has to be complete before the first one is made;
    // a copy taken in the loop above would lack the later rows.
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        const int mode = kModes[i].mode;
        OnClick<Mode_Selection>(*rows[i], selection, [mode](Mode_Selection& s) { s.Set_GameMode(mode); });
        rows[i]->onClick.Add([markers, i] {
            for (std::size_t m = 0; m < markers.size(); ++m) {
                // Sets every marker, not just the tapped one, so one row at most stays marked. A
                // marker that no longer exists is skipped.
                if (markers[m]) markers[m]->SetActive(m == i);
            }
        });
    }

    OnClick<Mode_Selection>(AddBackButton(world, canvas), selection, &Mode_Selection::Back);
    Button& next =
        AddScreenButton(world, canvas, "Continue", Anchored(kBottomRight, {-kSafeMargin, kSafeMargin}, {280.0f, 88.0f}),
                        "CONTINUE", ButtonStyle::Primary);
    // Created after the other widgets so that it lies over them; it stays hidden until the
    // continue button shows it.
    SceneObject& loading = AddLoadingCover(world, canvas, "Loading", "Loading");
    LoadingLabel(loading).Object().AddComponent<loadingAnimation>().Loading_text = "Loading";
    OnClick<Mode_Selection>(next, selection, &Mode_Selection::CallScene);
    SwapOnClick(next, &loading, nullptr);
}

}  // namespace gf
