#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeNumber.h"

namespace gf {

/// A small number standing for one component class, handed out on first use.
using ComponentTypeId = std::uint32_t;

template <class T>
ComponentTypeId ComponentTypeOf() {
    return TypeNumberOf<TypeFamily::Component, T>();
}

/// Answers "is this component a T?" for any class T (a base or an interface included) without
/// walking the class hierarchy each time: the answer for each pair of asked class and concrete
/// class is worked out once, on the first component of that concrete class, and kept. The table
/// has room for every class of the game from the start, so a first answer allocates nothing;
/// a program with more classes keeps the answers for the others aside.
class ComponentKinds {
public:
    ComponentKinds() : answers_(kRoomFor * kRoomFor, Answer::Unknown) {}

    template <class T>
    T* Cast(Component& component) const {
        if constexpr (!std::is_base_of_v<Component, T>) {
            // An interface beside Component: only the answer is kept, the cast is a cross cast.
            return Is(ComponentTypeOf<T>(), component, &IsA<T>) ? dynamic_cast<T*>(&component) : nullptr;
        } else if constexpr (std::is_final_v<T>) {
            return component.typeId_ == ComponentTypeOf<T>() ? static_cast<T*>(&component) : nullptr;
        } else {
            return Is(ComponentTypeOf<T>(), component, &IsA<T>) ? static_cast<T*>(&component) : nullptr;
        }
    }

    /// The class test a list of T keeps to sort newly attached components.
    using Test = bool (*)(const Component&);
    template <class T>
    static bool IsA(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    /// True when `component` is of the asked class `query`, whose test is `test`.
    bool Is(ComponentTypeId query, const Component& component, Test test) const {
        if (component.typeId_ == query) return true;
        if ((query | component.typeId_) < kRoomFor) {
            const Answer answer = answers_[query * kRoomFor + component.typeId_];
            if (answer != Answer::Unknown) return answer == Answer::Yes;
        }
        return Learn(query, component, test);
    }

private:
    enum class Answer : std::int8_t { Unknown, No, Yes };
    /// Classes the table has room for (a power of two).
    static constexpr ComponentTypeId kRoomFor = 256;
    /// Works the answer out the first time the pair is asked.
    bool Learn(ComponentTypeId query, const Component& component, Test test) const;
    mutable std::vector<Answer> answers_;  // [asked class * kRoomFor + concrete class]
    /// Answers for pairs with a class beyond the table's room.
    mutable std::map<std::pair<ComponentTypeId, ComponentTypeId>, bool> beyond_;
};

}  // namespace gf
