/*
 * Gives each tag text a number that is also the index of its object list, so Add and Remove need a
 * number that Intern returned.
 */
#include "platform/scene/TagRegistry.h"

#include "platform/scene/SceneObject.h"

namespace gf {

TagId TagRegistry::Intern(std::string_view tag) {
    if (auto it = ids_.find(tag); it != ids_.end()) return it->second;
    // The list count before the push is the new index: with three tags known, the next gets 3. Map
    // and vector must therefore grow together.
    const auto id = static_cast<TagId>(objects_.size());
    ids_.emplace(std::string(tag), id);
    objects_.push_back(std::make_unique<CreationOrderList<SceneObject>>());
    return id;
}

const CreationOrderList<SceneObject>* TagRegistry::ObjectsWith(std::string_view tag) const {
    auto it = ids_.find(tag);
    return it == ids_.end() ? nullptr : objects_[it->second].get();
}

void TagRegistry::Add(SceneObject& object, TagId tag) { objects_[tag]->Insert({object.CreationIndex(), 0}, &object); }

void TagRegistry::Remove(SceneObject& object, TagId tag) {
    objects_[tag]->Remove({object.CreationIndex(), 0}, &object);
}

void TagRegistry::Compact() {
    for (auto& list : objects_) list->Compact();
}

}  // namespace gf
