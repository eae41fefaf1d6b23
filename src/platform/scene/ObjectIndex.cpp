#include "platform/scene/ObjectIndex.h"

#include "platform/scene/SceneObject.h"

namespace gf {

TextId ObjectIndex::Intern(std::string_view text) {
    if (auto it = ids_.find(text); it != ids_.end()) return it->second;
    const auto id = static_cast<TextId>(objects_.size());
    texts_.push_back(&ids_.emplace(std::string(text), id).first->first);
    objects_.push_back(std::make_unique<CreationOrderList<SceneObject>>(recycler_));
    return id;
}

const CreationOrderList<SceneObject>* ObjectIndex::ObjectsWith(std::string_view text) const {
    auto it = ids_.find(text);
    return it == ids_.end() ? nullptr : objects_[it->second].get();
}

void ObjectIndex::Add(SceneObject& object, TextId text) { objects_[text]->Insert({object.CreationIndex(), 0}, &object); }

void ObjectIndex::Remove(SceneObject& object, TextId text) {
    if (objects_[text]->Remove({object.CreationIndex(), 0}, &object)) holed_.push_back(text);
}

void ObjectIndex::Compact() {
    for (const TextId text : holed_) objects_[text]->Compact();
    holed_.clear();
}

}  // namespace gf
