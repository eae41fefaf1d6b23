#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/observe/Observables.h"

namespace gf {

class World;

/// The race as its observables tell it. The headless runner and its reports read nothing
/// else of the game.
class RaceReadout {
public:
    explicit RaceReadout(const World& world);

    std::optional<ObservedValue> Read(std::string_view name) const;
    /// The value of `name` when it is there and of type T, else `fallback`.
    template <class T>
    T Get(std::string_view name, T fallback) const {
        const std::optional<ObservedValue> value = Read(name);
        const T* typed = value ? std::get_if<T>(&*value) : nullptr;
        return typed ? *typed : fallback;
    }
    /// "briefing", "countdown", "racing", "end sequence", "result shown", "paused",
    /// "exit dialog"; empty outside a race.
    std::string Phase() const { return Get<std::string>("race/phase", ""); }

    /// The cars in the race (those with race progress): the player's first, then the rivals by
    /// name.
    std::vector<std::string> Cars() const;
    /// The player's car in the race, if there is one.
    std::optional<std::string> Player() const;
    /// One car's line of the race report: name, tag, laps completed, checkpoint, finished, hp.
    nlohmann::json CarEntry(const std::string& car) const;

private:
    bool IsPlayer(const std::string& car) const;

    const Observables* observables_;
};

}  // namespace gf
