/*
 * Keeps the per-class component lists in step with the scene. Build fills a list by walking the
 * objects once; from then on Add, Ready and Remove test a component against every list built so
 * far, since one component can belong to several.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/scene/SceneObject.h"

namespace gf {
namespace {

CreationKey KeyOf(const Component& component) {
    return {component.Object().CreationIndex(), component.AttachOrder()};
}

}  // namespace

void ComponentRegistry::Add(Component& component) {
    for (TypeList* list : lists_) {
        if (!kinds_.Is(list->type, component, list->test)) continue;
        list->members.Insert(KeyOf(component), &component);
        ++list->changes;
    }
}

// Membership stays as Add left it; raising the count tells callers comparing ChangesOf that a find
// may now give more.
void ComponentRegistry::Ready(const Component& component) {
    for (TypeList* list : lists_) {
        if (kinds_.Is(list->type, component, list->test)) ++list->changes;
    }
}

void ComponentRegistry::Remove(Component& component) {
    for (TypeList* list : lists_) {
        // The count rises only if an entry was really there: Build leaves out components already
        // being destroyed.
        if (kinds_.Is(list->type, component, list->test) && list->members.Remove(KeyOf(component), &component)) {
            ++list->changes;
        }
    }
}

void ComponentRegistry::Compact() {
    for (TypeList* list : lists_) list->members.Compact();
}

const ComponentRegistry::TypeList* ComponentRegistry::Build(ComponentTypeId type, ComponentKinds::Test test,
                                                            const Objects& objects) const {
    // Asking for type 5 with two slots grows the table to six, leaving the new gaps null.
    if (byType_.size() <= type) byType_.resize(type + 1);
    auto list = std::make_unique<TypeList>(TypeList{type, test, {}});
    for (const auto& object : objects) {
        for (const auto& component : object->Components()) {
            if (!component->destroying_ && kinds_.Is(type, *component, test)) {
                list->members.Insert(KeyOf(*component), component.get());
            }
        }
    }
    lists_.push_back(list.get());
    byType_[type] = std::move(list);
    return byType_[type].get();
}

}  // namespace gf
