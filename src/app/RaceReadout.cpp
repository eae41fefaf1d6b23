/*
 * Answers questions about a race purely from the world's observables. Cars() discovers car names
 * by scanning a snapshot, and the other car methods build "cars/NAME/field" paths from such names.
 * Where the world has no Observables service, reads give nothing and the callers' fallbacks apply.
 */
#include "app/RaceReadout.h"

#include <algorithm>
#include <string_view>

#include "core/RaceTags.h"
#include "platform/scene/World.h"

namespace gf {

RaceReadout::RaceReadout(const World& world) : observables_(world.GetService<Observables>()) {}

std::optional<ObservedValue> RaceReadout::Read(std::string_view name) const {
    return observables_ ? observables_->Read(name) : std::nullopt;
}

std::vector<std::string> RaceReadout::Cars() const {
    constexpr std::string_view kPrefix = "cars/";
    constexpr std::string_view kSuffix = "/finished";
    std::vector<std::string> names;
    if (!observables_) return names;
    for (const Observables::Entry& entry : observables_->Snapshot()) {
        const std::string_view name = entry.name;
        if (name.starts_with(kPrefix) && name.ends_with(kSuffix)) {
            // For "cars/Red/finished" (17 characters) this takes 17 - 5 - 9 = 3 characters from
            // position 5, giving "Red".
            names.emplace_back(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
        }
    }
    // A stable partition moves the player forward and leaves the rivals in snapshot order.
    std::stable_partition(names.begin(), names.end(), [this](const std::string& car) { return IsPlayer(car); });
    return names;
}

std::optional<std::string> RaceReadout::Player() const {
    for (const std::string& car : Cars()) {
        if (IsPlayer(car)) return car;
    }
    return std::nullopt;
}

bool RaceReadout::IsPlayer(const std::string& car) const {
    return Get<std::string>("cars/" + car + "/tag", "") == race_tags::kPlayer;
}

nlohmann::json RaceReadout::CarEntry(const std::string& car) const {
    const std::string prefix = "cars/" + car + "/";
    nlohmann::json entry = {{"name", car},
                            {"tag", Get<std::string>(prefix + "tag", "")},
                            {"laps", Get<int>(prefix + "lapsCompleted", 0)},
                            {"checkpoint", Get<int>(prefix + "checkpoint", 0)},
                            {"finished", Get<bool>(prefix + "finished", false)},
                            {"hp", nullptr}};
    // Without a double value, hp stays null, so missing hit points do not look like a destroyed
    // car's 0.
    if (const auto hp = Read(prefix + "hp"); hp && std::holds_alternative<double>(*hp)) {
        entry["hp"] = std::get<double>(*hp);
    }
    return entry;
}

}  // namespace gf
