#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/ComponentKinds.h"
#include "platform/scene/CreationOrderList.h"

namespace gf {

class SceneObject;

/// One list per component class that has been looked for (bases and interfaces included), of
/// every attached component of that class in creation order: objects in the order they were
/// made, an object's components in the order they were added. A list is built on the first
/// look-up and kept up to date as components come and go, so finding every component of a
/// class costs no walk over the scene.
class ComponentRegistry {
public:
    using Objects = std::vector<std::unique_ptr<SceneObject>>;

    explicit ComponentRegistry(const ComponentKinds& kinds) : kinds_(kinds) {}

    template <class T>
    const CreationOrderList<Component>& ListOf(const Objects& objects) const {
        const ComponentTypeId type = ComponentTypeOf<T>();
        if (type < byType_.size() && byType_[type]) return byType_[type]->members;
        return Build(type, &ComponentKinds::IsA<T>, objects)->members;
    }
    /// Changes whenever a component of class T is added, becomes visible to finds (its
    /// object's build has ended: Ready) or is removed.
    template <class T>
    std::uint64_t ChangesOf(const Objects& objects) const {
        const ComponentTypeId type = ComponentTypeOf<T>();
        if (type < byType_.size() && byType_[type]) return byType_[type]->changes;
        return Build(type, &ComponentKinds::IsA<T>, objects)->changes;
    }

    void Add(Component& component);
    /// The component's object has become visible to finds.
    void Ready(const Component& component);
    /// Leaves holes until Compact.
    void Remove(Component& component);
    void Compact();

private:
    struct TypeList {
        ComponentTypeId type;
        ComponentKinds::Test test;
        CreationOrderList<Component> members;
        std::uint64_t changes = 0;
    };

    const TypeList* Build(ComponentTypeId type, ComponentKinds::Test test,
                                              const Objects& objects) const;

    const ComponentKinds& kinds_;
    mutable std::vector<std::unique_ptr<TypeList>> byType_;  // by asked class, null until asked
    mutable std::vector<TypeList*> lists_;                   // the asked ones
};

}  // namespace gf
