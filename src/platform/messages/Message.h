#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/base/Handle.h"
#include "platform/messages/DamagePackage.h"

namespace gf {

class Component;
class SceneObject;

using MessageId = std::uint32_t;

/// FNV-1a over the message name; usable at compile time and on names read from content.
constexpr MessageId HashMessageName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

/// The value a named message carries: nothing, or one of five kinds.
using MessageArg = std::variant<std::monostate, int, float, bool, Ref<SceneObject>, DamagePackage>;

enum class MessageArgKind : std::uint8_t { None, Int, Float, Bool, Object, Damage };

const char* MessageArgKindName(MessageArgKind kind);
inline MessageArgKind KindOf(const MessageArg& arg) { return static_cast<MessageArgKind>(arg.index()); }

template <class A>
struct MessageArgTraits;
template <>
struct MessageArgTraits<void> {
    static constexpr MessageArgKind kKind = MessageArgKind::None;
};
template <>
struct MessageArgTraits<int> {
    static constexpr MessageArgKind kKind = MessageArgKind::Int;
};
template <>
struct MessageArgTraits<float> {
    static constexpr MessageArgKind kKind = MessageArgKind::Float;
};
template <>
struct MessageArgTraits<bool> {
    static constexpr MessageArgKind kKind = MessageArgKind::Bool;
};
template <>
struct MessageArgTraits<Ref<SceneObject>> {
    static constexpr MessageArgKind kKind = MessageArgKind::Object;
};
template <>
struct MessageArgTraits<DamagePackage> {
    static constexpr MessageArgKind kKind = MessageArgKind::Damage;
};

/// A message name bound to the type of its argument (`void` for none). Declare each one once,
/// as a constant beside the components that handle it:
///     inline constexpr Message<int> kSwitchWeapon{"Switch_Selective_Weapon"};
template <class A = void>
struct Message {
    using Arg = A;
    static constexpr MessageArgKind kKind = MessageArgTraits<A>::kKind;

    consteval Message(const char* messageName) : name(messageName), id(HashMessageName(messageName)) {}

    std::string_view name;
    MessageId id;
};

/// One entry of a component class's handler table.
struct MessageHandler {
    MessageId id;
    std::string_view name;
    MessageArgKind kind;
    void (*invoke)(Component& receiver, const MessageArg& arg);
};

namespace detail {
template <class M>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
    using Class = C;
    using Arg = void;
};
template <class C, class P>
struct MethodTraits<void (C::*)(P)> {
    using Class = C;
    using Arg = std::remove_cvref_t<P>;
};

template <auto Method>
void InvokeHandler(Component& receiver, const MessageArg& arg) {
    using Traits = MethodTraits<decltype(Method)>;
    auto& self = static_cast<typename Traits::Class&>(receiver);
    if constexpr (std::is_void_v<typename Traits::Arg>) {
        (void)arg;
        (self.*Method)();
    } else {
        (self.*Method)(std::get<typename Traits::Arg>(arg));
    }
}
}  // namespace detail

/// Binds a member function to a message; the argument types must agree at compile time.
///     static constexpr auto kMessages = MessageTable(On<&LevelManager::EnableBarrier>(kEnableBarirrier));
template <auto Method, class A>
consteval MessageHandler On(const Message<A>& message) {
    using Traits = detail::MethodTraits<decltype(Method)>;
    static_assert(std::is_same_v<typename Traits::Arg, A>,
                  "handler parameter does not match the message's argument type");
    return MessageHandler{message.id, message.name, Message<A>::kKind, &detail::InvokeHandler<Method>};
}

template <class... H>
consteval std::array<MessageHandler, sizeof...(H)> MessageTable(H... handlers) {
    return {handlers...};
}

/// Remembers which name each id came from and reports two names with one hash.
void RegisterMessageName(MessageId id, std::string_view name);

}  // namespace gf
