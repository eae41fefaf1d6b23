#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/Handle.h"
#include "platform/time/Sequence.h"

namespace gf {

class Collider;
class SceneObject;
class Transform;
class RunContext;
class World;
struct Collision;

/// The hooks a component may override. The world keeps one list per hook and a component
/// joins only the lists of the hooks its class overrides.
///
/// ShownUpdate and ShownAfterUpdate hold the OnUpdate and OnAfterUpdate of classes that only
/// change what is drawn (they declare `static constexpr bool kShowsOnly = true;`): they run
/// after the frame's other Update (AfterUpdate) hooks, and only in a drawn run, so an undrawn
/// run does not call them at all.
enum class Hook : std::uint8_t { Start, Update, AfterUpdate, PhysicsStep, DrawGui, ShownUpdate, ShownAfterUpdate, Count };
using HookMask = std::uint32_t;
constexpr HookMask HookBit(Hook hook) { return HookMask{1} << static_cast<unsigned>(hook); }

/// Game logic attached to a scene object. Override the hooks in the public section of the
/// derived class (the world detects overrides at compile time). Components are created with
/// SceneObject::AddComponent and destroyed with their object or by World::Destroy.
///
/// Lifecycle: OnCreated once, when the object is first active (after a scene or template is
/// fully built); OnEnabled / OnDisabled as the component or its object switch; OnStart once,
/// before the first physics step or update it takes part in; OnDestroyed last.
/// AddComponent makes it in its world's recycler (RecycledIn).
class Component : public RecycledIn<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDrawGui() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnCollisionBegan(const Collision& /*collision*/) {}
    virtual void OnCollisionContinuing(const Collision& /*collision*/) {}
    virtual void OnDestroyed() {}

    SceneObject& Object() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    /// The run context of this component's world.
    RunContext& Context() const;

    bool Enabled() const { return enabled_; }
    /// Disabled components get no hooks but still receive named messages.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // --- Timed calls and sequences --------------------------------------------------
    /// Calls `call` after `delay` seconds of game time, then every `period` seconds (<= 0: once).
    void InvokeRepeating(std::function<void()> call, double delay, double period);
    void Invoke(std::function<void()> call, double delay) { InvokeRepeating(std::move(call), delay, 0.0); }
    /// Cancels every call this component scheduled.
    void CancelInvokes();
    /// Runs the sequence up to its first wait; it stops with this component's object.
    SequenceHandle StartSequence(Sequence sequence);
    void StopAllSequences();

    const LifeAnchor& Anchor() const { return anchor_; }
    HookMask Hooks() const { return hooks_; }
    /// Rises with every component attached in this world: orders an object's components.
    std::uint64_t AttachOrder() const { return attachOrder_; }

private:
    friend class SceneObject;
    friend class World;
    friend class ComponentKinds;
    friend class ComponentRegistry;

    SceneObject* owner_ = nullptr;
    std::uint32_t typeId_ = 0;  // the concrete class (ComponentTypeOf)
    std::uint64_t attachOrder_ = 0;
    LifeAnchor anchor_;
    HookMask hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;  // OnCreated has run
    bool live_ = false;     // active, enabled and in the hook lists
    bool started_ = false;
    bool destroying_ = false;
};

/// The hooks class T overrides, found by comparing member pointers with the base's.
template <class T>
constexpr HookMask HooksOf() {
    constexpr bool showsOnly = requires { requires T::kShowsOnly; };
    HookMask mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) mask |= HookBit(Hook::Start);
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
        mask |= HookBit(showsOnly ? Hook::ShownUpdate : Hook::Update);
    if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>)
        mask |= HookBit(showsOnly ? Hook::ShownAfterUpdate : Hook::AfterUpdate);
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= HookBit(Hook::PhysicsStep);
    if constexpr (!std::is_same_v<decltype(&T::OnDrawGui), void (Component::*)()>) mask |= HookBit(Hook::DrawGui);
    return mask;
}

}  // namespace gf
