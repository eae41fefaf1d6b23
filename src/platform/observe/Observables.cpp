/*
 * Keeps named getters tied to the components that registered them and runs them only when a reader
 * asks, so values are as fresh as the read. Entries with a dead owner are dropped lazily: Snapshot
 * erases them, while Read just passes over them.
 */
#include "platform/observe/Observables.h"

#include <algorithm>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

void Observables::Register(const Component& owner, std::string name, Getter getter) {
    // Erasing first keeps names unique, which lets Read stop at its first match.
    std::erase_if(entries_, [&](const Registration& r) { return r.name == name; });
    entries_.push_back({std::move(name), Ref<const Component>(owner), std::move(getter)});
}

std::vector<Observables::Entry> Observables::Snapshot() const {
    // Must precede the getter calls, which may reach into their owner.
    std::erase_if(entries_, [](const Registration& r) { return !r.owner; });
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back({entry.name, entry.getter()});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

std::optional<ObservedValue> Observables::Read(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (entry.name == name && entry.owner) return entry.getter();
    }
    return std::nullopt;
}

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* parent = object.Parent(); parent; parent = parent->Parent()) {
        path.insert(0, parent->Name() + "/");
    }
    return path;
}

}  // namespace gf
