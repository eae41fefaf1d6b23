#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/WorldService.h"

namespace gf {

class Component;
class SceneObject;

/// A value read from the running game for traces, the race summary and tests.
using ObservedValue = std::variant<bool, int, double, std::string>;

/// The one registry of named observable state. Components register what they want seen
/// (a car's speed, a tracker's laps, a dialog's state); readers take a snapshot. An entry goes
/// away with the component that registered it.
class Observables : public WorldService {
public:
    using Getter = std::function<ObservedValue()>;

    struct Entry {
        std::string name;
        ObservedValue value;
    };

    /// Registers `name` (for example "cars/Police/speed"); a later registration of the same
    /// name replaces the earlier one.
    void Register(const Component& owner, std::string name, Getter getter);
    /// Values of every live entry, sorted by name.
    std::vector<Entry> Snapshot() const;
    /// One value, or nothing when no live entry has that name.
    std::optional<ObservedValue> Read(std::string_view name) const;

private:
    struct Registration {
        std::string name;
        Ref<const Component> owner;
        Getter getter;
    };
    mutable std::vector<Registration> entries_;
};

/// The '/'-separated names from the root down to the object ("Canvas/Dashboard/Speed").
std::string ObjectPath(const SceneObject& object);

}  // namespace gf
