/*
 * Lays out a dialog panel whose buttons set a level on a QualitySettings component that lives on
 * the panel itself. One table drives the row: an entry's index is its column, the level its click
 * sends and its place in the component's list of marks, so reordering the table changes all three
 * together. The builder creates the gold bars and hands them over without hiding any, so which one
 * shows is left to the component.
 */
#include "content/frontend/SettingsDialog.h"

#include <array>

#include "content/frontend/ScreenKit.h"
#include "frontend/QualitySettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {
namespace {

using namespace screen_kit;

struct QualityButton {
    const char* name;
    const char* caption;
    const char* suits;
};

constexpr std::array<QualityButton, 3> kQualityButtons{{
    {"Low", "LOW", "Fastest: software drawing, small devices"},
    {"Medium", "MEDIUM", "Shadows and smoke at a smaller size"},
    {"High", "HIGH", "Everything at full size: graphics cards"},
}};
constexpr float kButtonWidth = 210.0f;
constexpr float kButtonGap = 24.0f;

}  // namespace

SceneObject& AddSettingsDialog(World& world, SceneObject& canvas) {
    SceneObject& dialog = AddDialog(world, canvas, "SettingsDialog", {780.0f, 420.0f}, "SETTINGS");
    SceneObject& panel = DialogPanel(dialog);
    auto& quality = panel.AddComponent<QualitySettings>();
    AddText(world, panel, "QualityHeading", Anchored(kTop, {0.0f, -100.0f}, {700.0f, 40.0f}), "DRAWING QUALITY", 28)
        .color = kPlainText;
    for (std::size_t i = 0; i < kQualityButtons.size(); ++i) {
        const QualityButton& choice = kQualityButtons[i];
        // Centres the row on the middle entry: with a step of 210 + 24 = 234 the buttons sit at x
        // = -234, 0 and 234. The 1.0f is the middle index of three entries, so a longer table
        // needs another value.
        const float x = (static_cast<float>(i) - 1.0f) * (kButtonWidth + kButtonGap);
        Button& button = AddScreenButton(world, panel, choice.name, {kCentre, kCentre, {x, 10.0f}, {kButtonWidth, 80.0f}},
                                         choice.caption);
        const int level = static_cast<int>(i);
        OnClick<QualitySettings>(button, quality, [level](QualitySettings& q) { q.SetQuality(level); });
        // The chosen level's gold bar under its button, and what it suits under that.
        Image& mark = AddImage(world, button.Object(), "Chosen", Anchored(kBottom, {0.0f, -14.0f}, {150.0f, 6.0f}), "");
        mark.color = kGold;
        // As wide as the column step, 234, so neighbouring texts meet without overlapping.
        Text& suits = AddText(world, mark.Object(), "Suits", Anchored(kTop, {0.0f, -10.0f}, {kButtonWidth + kButtonGap, 60.0f}),
                              choice.suits, 18);
        suits.color = kDimText;
        quality.marks.emplace_back(mark.Object());
    }
    SwapOnClick(AddDialogButton(world, dialog, "Done", "DONE", 0, 1, ButtonStyle::Primary), nullptr, &dialog);
    return dialog;
}

}  // namespace gf
