/*
 * Decides whether a race gets the tutorial and builds its widgets under the HUD. The card holds
 * one background panel and one entry per message, and their buttons reach the tutorial component
 * through handles. Everything that shows is built inactive; a cue on the HUD canvas gets handles
 * to the race, the tutorial object and the card.
 */
#include "content/race/RaceTutorial.h"

#include <string>

#include "content/hud/HudWidgets.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/StoredKeys.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/GameTutorial.h"
#include "race/LevelManager.h"
#include "race/TutorialCue.h"

namespace gf {
namespace {

using namespace anchors;

struct TutorialMessage {
    const char* text;
    const char* button;
};

// The order here is the order of the entries in `Instruction`, and it also gives the object names,
// from Message1 to Message4.
const TutorialMessage kMessages[] = {
    {"Steer with the arrows at the bottom left.\nThe pedals at the bottom right\nspeed you up and slow you down.",
     "GOT IT"},
    {"BOOST gives a burst of speed.\nBRAKE is the handbrake\nfor the tight bends.", "OK"},
    {"Pick GUN, MISSILE or RAY,\nthen tap FIRE to damage\nthe rivals around you.", "OK"},
    {"Finish first or second to win.\nThe map shows where everyone\nis on the track.", "LET'S RACE"},
};

constexpr glm::vec2 kCardSize{600.0f, 150.0f};

}  // namespace

bool WantsRaceTutorial(World& world) {
    RunContext& context = world.Context();
    return GameManager::Instance(context).CurrentLevel == 1 && !GameplayOptions::Of(context).autopilot &&
           ReadKey(context.Settings(), keys::kIsPlayedOnce) == 0;
}

void BuildRaceTutorial(World& world, SceneObject& hudCanvas, LevelManager& controller) {
    SceneObject& host = world.CreateObject("Tutorial", &hudCanvas);
    // Above the dashboard, between the weapon buttons and the pedals: clear of every control,
    // of the minimap and of the road ahead.
    SceneObject& card = AddWidgetObject(world, host, "Card", {kBottomCentre, kBottomCentre, {0, 218}, kCardSize});
    Image& panel = AddImage(world, card, "Panel", {kCentre, kCentre, {0, 0}, kCardSize}, "hud_panel", true);
    panel.color = {1.0f, 1.0f, 1.0f, 0.9f};
    auto& tutorial = host.AddComponent<GameTutorial>();
    tutorial.MsgPanel = Ref<SceneObject>(panel.Object());

    const Ref<GameTutorial> ref(tutorial);
    int number = 1;
    for (const TutorialMessage& message : kMessages) {
        SceneObject& entry =
            AddWidgetObject(world, card, "Message" + std::to_string(number), {kCentre, kCentre, {0, 0}, kCardSize});
        // Text and button share the 600-wide card without touching: the text spans 22 to 432 and
        // the button 440 to 580.
        Text& text = AddText(world, entry, "Text", {kLeftMiddle, kLeftMiddle, {22, 0}, {410, 130}}, message.text, 20);
        text.alignment = TextAlignment::MiddleLeft;
        Button& next = AddButton(world, entry, "Next", {kRightMiddle, kRightMiddle, {-20, 10}, {140, 64}}, "hud_button",
                                 message.button);
        // The number is captured by value, so each button keeps its own. Message 1 sits at index 0
        // of `Instruction` and its button passes 1, the index of the message after it; the last
        // button passes 4, one past the last index.
        next.onClick.Add([ref, number] {
            if (GameTutorial* shown = ref.Get()) shown->ShowInstruction(number);
        });
        entry.SetActive(false);
        tutorial.Instruction.emplace_back(entry);
        ++number;
    }
    Button& skip = AddButton(world, panel.Object(), "Skip", {kBottomRight, kBottomRight, {-20, 10}, {140, 40}}, "hud_skip",
                             "SKIP");
    // Switching off the host takes the card, the panel and the messages with it, as they are all
    // below it.
    skip.onClick.Add([host = Ref<SceneObject>(host)] {
        if (SceneObject* shown = host.Get()) shown->SetActive(false);
    });
    panel.Object().SetActive(false);
    host.SetActive(false);

    // The cue sits on the canvas and not on the host, because the host has just been made
    // inactive.
    auto& cue = hudCanvas.AddComponent<TutorialCue>();
    cue.race = Ref<LevelManager>(controller);
    cue.tutorial = Ref<SceneObject>(host);
    cue.card = Ref<SceneObject>(card);
}

}  // namespace gf
