/*
 * Implements the scene node's own state changes and its message delivery. Changes to name, tag,
 * active state, parent or components are passed on to the world, which the object refers to
 * throughout its life. Messages by name, by typed message or by broadcast all end in Dispatch,
 * which goes through the handlers AddComponent bound.
 */
#include "platform/scene/SceneObject.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace gf {

SceneObject::SceneObject(World& world, const std::string& name, const std::string& tag)
    : world_(world),
      kinds_(world.Kinds()),
      storage_(world.Storage()),
      anchor_(world.Storage()),
      name_(&name),
      tag_(&tag),
      transform_(*this, world.Storage()),
      components_(ComponentList::allocator_type(world.Storage())),
      handlers_(decltype(handlers_)::allocator_type(world.Storage())) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    // Layer 32 is reported and the object keeps the layer it had.
    if (layer < 0 || layer > 31) {
        ReportMisuse("layer " + std::to_string(layer) + " of \"" + *name_ + "\" is outside 0..31");
        return;
    }
    layer_ = layer;
}

void SceneObject::SetName(std::string_view name) {
    if (name != *name_) world_.OnNameChanged(*this, name);
}

void SceneObject::SetTag(std::string_view tag) {
    if (tag != *tag_) world_.OnTagChanged(*this, tag);
}

void SceneObject::SetActive(bool active) {
    // Setting the value it already has costs no refresh of the hierarchy.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActive(*this);
}

SceneObject* SceneObject::Parent() const {
    Transform* parent = transform_.Parent();
    return parent ? &parent->Object() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    Transform* found = transform_.Find(path);
    return found ? &found->Object() : nullptr;
}

void SceneObject::OnParentChanged(SceneObject& formerRoot) {
    // The tree that was left must count the change here, because the object can no longer reach
    // that root through its parents.
    ++formerRoot.treeVersion_;
    world_.RefreshActive(*this);
}

SceneObject& SceneObject::Root() const {
    const Transform* at = &transform_;
    while (const Transform* parent = at->Parent()) at = parent;
    return at->Object();
}

void SceneObject::Attach(std::unique_ptr<Component> component, HookMask hooks) {
    component->hooks_ = hooks;
    // Taken before the move empties the pointer; the component itself stays at the same address,
    // now owned by components_. Its hooks and its place in the list are set before the world hears
    // of it.
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_.RegisterComponent(ref);
    world_.OnComponentAttached(ref);
}

void SceneObject::SendMessage(std::string_view name, const MessageArg& arg) {
    Dispatch(HashMessageName(name), name, arg);
}

void SceneObject::Broadcast(const Message<void>& message) {
    Send(message);
    // A handler may reparent or create objects: the walk sees the children as they were.
    world_.ForEachChild(*this, [&](SceneObject& child) { child.Broadcast(message); });
}

bool SceneObject::HandlesMessage(std::string_view name) const {
    const MessageId id = HashMessageName(name);
    for (const BoundHandler& bound : handlers_) {
        // Handlers of a component being destroyed are still in the list, so they are passed over
        // here just as in Dispatch.
        if (bound.handler->id == id && !bound.receiver->destroying_) return true;
    }
    return false;
}

void SceneObject::Dispatch(MessageId id, std::string_view name, const MessageArg& arg) {
    // An object that is inactive or still being built drops the message; it is not queued for
    // later.
    if (!activeInHierarchy_ || !hooksReady_) return;
    // Handlers added while dispatching wait for the next message.
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced: a handler that adds a component can make handlers_ reallocate
        // during the call.
        const BoundHandler bound = handlers_[i];
        if (bound.handler->id != id || bound.receiver->destroying_) continue;
        // The mismatch skips this one handler; later ones that take the right kind still run.
        if (bound.handler->kind != KindOf(arg)) {
            ReportMisuse("message \"" + std::string(name) + "\" to \"" + *name_ + "\" carries " +
                         MessageArgKindName(KindOf(arg)) + " but its handler takes " +
                         MessageArgKindName(bound.handler->kind));
            continue;
        }
        bound.handler->invoke(*bound.receiver, arg);
    }
}

}  // namespace gf
