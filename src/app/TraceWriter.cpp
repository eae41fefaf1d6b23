/*
 * Turns the state of a World into one line of JSON, and decides when such a line is due. LineOf
 * gathers the parts through the helpers above it and Dump makes the text, both for the static Line
 * and for MaybeWrite. MaybeWrite also keeps what it last saw (the next due time, the screens, the
 * count of ad events), so a call that finds nothing due or new writes nothing.
 */
#include "app/TraceWriter.h"

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/ads/AdNetworks.h"
#include "platform/observe/Observables.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

using nlohmann::json;

// Visits the variant, so a value keeps its own JSON type instead of becoming text.
json ToJson(const ObservedValue& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

json Widgets(const World& world) {
    json widgets = json::array();
    for (const WidgetInfo& info : UiSystem::ActiveWidgets(world)) {
        json entry = {{"path", info.path}, {"kind", info.kind}};
        // Text, interactable and value are added just for the kind they belong to, so a reader can
        // expect them to be absent elsewhere.
        if (info.kind == "Text") entry["text"] = info.text;
        if (info.kind == "Button") entry["interactable"] = info.interactable;
        if (info.kind == "Slider") entry["value"] = info.value;
        widgets.push_back(std::move(entry));
    }
    return widgets;
}

// Under a name, or under the whole path when another visible widget took the name first.
void Put(json& into, const SceneObject& object, json value) {
    // With two visible labels called Title, the first is stored under "Title" and the second under
    // its full path, so neither overwrites the other.
    const std::string& name = object.Name();
    into[into.contains(name) ? ObjectPath(object) : name] = std::move(value);
}

/// What a player sees, by object name: the active screens and dialogs, the labels' text (a
/// button's caption goes with the button), the buttons with whether they take a tap, and bars.
json Screen(const World& world) {
    json screens = json::array();
    json dialogs = json::array();
    for (const UiScreen* screen : world.FindComponents<UiScreen>()) {
        (screen->kind == UiScreen::Kind::Dialog ? dialogs : screens).push_back(screen->Object().Name());
    }
    json labels = json::object();
    json buttons = json::object();
    json bars = json::object();
    // Draw order also settles which of several widgets with one name gets the short key: the one
    // drawn first.
    for (const Widget* widget : WidgetsInDrawOrder(world)) {
        const SceneObject& object = widget->Object();
        if (const auto* text = dynamic_cast<const Text*>(widget)) {
            // Text under a button is left out of the labels, since the button's entry carries it
            // as the caption.
            const Button* owner = object.GetComponentInParent<Button>();
            if (!owner) Put(labels, object, text->text);
        } else if (const auto* button = dynamic_cast<const Button*>(widget)) {
            json entry = {{"interactable", button->interactable}};
            if (const Text* caption = object.GetComponentInChildren<Text>()) entry["caption"] = caption->text;
            Put(buttons, object, std::move(entry));
        } else if (const auto* bar = dynamic_cast<const Slider*>(widget)) {
            Put(bars, object, bar->Value());
        }
    }
    return {{"screens", std::move(screens)},
            {"dialogs", std::move(dialogs)},
            {"labels", std::move(labels)},
            {"buttons", std::move(buttons)},
            {"bars", std::move(bars)}};
}

/// The scene index and the names of the active screens and dialogs, in one string.
std::string ScreensOf(const World& world) {
    std::string names = std::to_string(world.CurrentSceneIndex());
    for (const UiScreen* screen : world.FindComponents<UiScreen>()) names += "/" + screen->Object().Name();
    return names;
}

// GameStatus is written as null while it is unset, so the key is present either way. The four CP
// values form one array in index order.
json Game(const GameManager& game) {
    return {{"CurrentLevel", game.CurrentLevel},
            {"GameStatus", game.GameStatus ? json(*game.GameStatus) : json(nullptr)},
            {"Game_Mode", game.Game_Mode},
            {"Controls_Id", game.Controls_Id},
            {"Car_Id", game.Car_Id},
            {"cash", game.cash},
            {"CP", {game.CP_0, game.CP_1, game.CP_2, game.CP_3}},
            {"Player_Rank", game.Player_Rank},
            {"IsPlayerFinish", game.IsPlayerFinish},
            {"shoot_status", game.shoot_status},
            {"Race_status", game.Race_status}};
}

json LineOf(const World& world) {
    const Time& time = world.GetTime();
    json settings = json::object();
    for (const auto& [key, value] : world.Context().Settings().AllEntries()) settings[key] = value;
    json observed = json::object();
    // Without an Observables service, "observed" stays an empty object.
    if (const auto* observables = world.GetService<Observables>()) {
        for (const auto& entry : observables->Snapshot()) observed[entry.name] = ToJson(entry.value);
    }
    json line = {{"time", time.GameTime()},
                 {"frame", time.FrameCount()},
                 {"scene", world.CurrentSceneIndex()},
                 {"timeScale", time.TimeScale()},
                 {"screen", Screen(world)},
                 {"widgets", Widgets(world)},
                 {"game", Game(GameManager::Instance(world.Context()))},
                 {"settings", std::move(settings)},
                 {"observed", std::move(observed)}};
    return line;
}

// Indent -1 keeps the JSON on one line, as the line-based file needs. Invalid UTF-8 is replaced,
// where the library's default would throw.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

TraceWriter::TraceWriter(const std::filesystem::path& file, double everySeconds) : out_(file), every_(everySeconds) {}

void TraceWriter::MaybeWrite(const World& world) {
    const double now = world.GetTime().GameTime();
    // Once the file has failed, later calls leave before any of the remembered state changes.
    if (!Error().empty()) return;
    // A screen or dialog that opens is written at once, even while time stands still.
    std::string screens = ScreensOf(world);
    // lastScreens_ starts empty while ScreensOf begins with the scene index, so the first call
    // counts as a change.
    const bool screensChanged = screens != lastScreens_;
    lastScreens_ = std::move(screens);
    const auto* ads = world.GetService<AdNetworks>();
    const std::size_t adEvents = ads ? ads->Log().Events().size() : 0;
    // The small tolerance absorbs rounding in summed frame times. With a step of 0.5, a dialog
    // opening at 0.7 gets a line at once and next_ stays at 1.0; a line written at 1.2 moves next_
    // to 1.5, so missed steps are skipped, not made up.
    if (now + 1e-9 < next_ && !screensChanged && adEvents == adEventsWritten_) return;
    json line = LineOf(world);
    if (ads && adEvents > adEventsWritten_) {
        // The ad requests and events since the last line, each once.
        json events = json::array();
        for (const AdEvent& event : ads->Log().Since(adEventsWritten_)) {
            events.push_back({{"network", event.network}, {"kind", event.kind}, {"outcome", event.outcome}});
        }
        line["ads"] = std::move(events);
        // Moved on only when the events go into a line, so the next Since call starts after them.
        adEventsWritten_ = adEvents;
    }
    out_.WriteLine(Dump(line));
    out_.Flush();
    while (next_ <= now + 1e-9) next_ += every_;
}

std::string TraceWriter::Line(const World& world) { return Dump(LineOf(world)); }

}  // namespace gf
