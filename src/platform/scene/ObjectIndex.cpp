/*
 * Gives each distinct text a number and files objects in the list at that number. The map owns the
 * text, while texts_ and lists_ are indexed by its number, so Intern must grow both together.
 */
#include "platform/scene/ObjectIndex.h"

#include "platform/scene/SceneObject.h"

namespace gf {

ObjectIndex::ObjectIndex(const std::shared_ptr<BlockRecycler>& recycler)
    : ids_(kTextsAhead, TextHash{}, std::equal_to<>{}, RecyclingAllocator<std::pair<const std::string, TextId>>(recycler)),
      lists_(RecyclingAllocator<List>(recycler)) {
    texts_.reserve(kTextsAhead);
    holed_.reserve(kHolesAhead);
}

TextId ObjectIndex::Intern(std::string_view text) {
    if (auto it = ids_.find(text); it != ids_.end()) return it->second;
    const auto id = static_cast<TextId>(lists_.size());
    // The map's nodes stay put when it rehashes, so this pointer to the key remains valid as more
    // texts arrive.
    texts_.push_back(&ids_.emplace(std::string(text), id).first->first);
    lists_.emplace_back(lists_.get_allocator().Recycler());
    return id;
}

const CreationOrderList<SceneObject>* ObjectIndex::ObjectsWith(std::string_view text) const {
    auto it = ids_.find(text);
    return it == ids_.end() ? nullptr : &lists_[it->second];
}

void ObjectIndex::Add(SceneObject& object, TextId text) { lists_[text].Insert({object.CreationIndex(), 0}, &object); }

void ObjectIndex::Remove(SceneObject& object, TextId text) {
    // A text noted twice is harmless: its second Compact finds no hole.
    if (lists_[text].Remove({object.CreationIndex(), 0}, &object)) holed_.push_back(text);
}

void ObjectIndex::Compact() {
    for (const TextId text : holed_) lists_[text].Compact();
    holed_.clear();
}

}  // namespace gf
