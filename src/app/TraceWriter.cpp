#include "app/TraceWriter.h"

#include <nlohmann/json.hpp>

#include "platform/observe/Observables.h"
#include "platform/scene/World.h"
#include "platform/scene/RunContext.h"
#include "platform/ui/UiSystem.h"

namespace gf {
namespace {

using nlohmann::json;

json ToJson(const ObservedValue& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

json Widgets(const World& world) {
    json widgets = json::array();
    for (const WidgetInfo& info : UiSystem::ActiveWidgets(world)) {
        json entry = {{"path", info.path}, {"kind", info.kind}};
        if (info.kind == "Text") entry["text"] = info.text;
        if (info.kind == "Button") entry["interactable"] = info.interactable;
        if (info.kind == "Slider") entry["value"] = info.value;
        widgets.push_back(std::move(entry));
    }
    return widgets;
}

}  // namespace

TraceWriter::TraceWriter(const std::filesystem::path& file, double everySeconds) : out_(file), every_(everySeconds) {}

void TraceWriter::MaybeWrite(const World& world) {
    const double now = world.GetTime().GameTime();
    if (!Error().empty() || now + 1e-9 < next_) return;
    out_.WriteLine(Line(world));
    out_.Flush();
    while (next_ <= now + 1e-9) next_ += every_;
}

std::string TraceWriter::Line(const World& world) {
    const Time& time = world.GetTime();
    json settings = json::object();
    for (const auto& [key, value] : world.Context().Settings().AllEntries()) settings[key] = value;
    json observed = json::object();
    if (const auto* observables = world.GetService<Observables>()) {
        for (const auto& entry : observables->Snapshot()) observed[entry.name] = ToJson(entry.value);
    }
    json line = {{"time", time.GameTime()},       {"frame", time.FrameCount()},
                 {"scene", world.CurrentSceneIndex()}, {"timeScale", time.TimeScale()},
                 {"widgets", Widgets(world)},     {"settings", std::move(settings)},
                 {"observed", std::move(observed)}};
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace gf
