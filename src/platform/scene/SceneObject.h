#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/messages/Message.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentKinds.h"
#include "platform/scene/ObjectIndex.h"
#include "platform/scene/Transform.h"

namespace gf {

class World;

/// A node of the scene: name, tag, layer, active flag, transform and components.
/// Created and destroyed only through its World (in its recycler); hold it across frames as
/// Ref<SceneObject>.
class SceneObject : public RecycledIn<SceneObject> {
public:
    /// `name` and `tag` are the world's interned texts (see World::CreateObject).
    SceneObject(World& world, const std::string& name, const std::string& tag);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return *name_; }
    void SetName(std::string_view name);
    const std::string& Tag() const { return *tag_; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    /// The tag's number in this world (equal numbers, equal tags).
    TagId TagNumber() const { return tagId_; }
    int Layer() const { return layer_; }
    /// Layers are 0..31; anything else is refused as a programming error.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }
    /// Rises with every object made in this world: the order finds report objects in.
    std::uint64_t CreationIndex() const { return creationIndex_; }
    SceneObject* Parent() const;
    /// The object at the top of this one's tree (itself when it has no parent).
    SceneObject& Root() const;
    /// Of a root object: changes whenever the structure of its tree changes - an object or
    /// component in it made, destroyed, switched on or off, or an object moved into or out of
    /// it (the events that change World::StructureVersion, seen from one tree).
    std::uint64_t TreeVersion() const { return treeVersion_; }
    /// The direct child with this name, or a descendant by '/'-separated path.
    SceneObject* FindChild(std::string_view path) const;

    // --- Components ---------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object's component or the first one found depth-first below it.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The same, appended to `out` (a list kept by the caller, to spare an allocation).
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// This object's component or the nearest ancestor's.
    template <class T>
    T* GetComponentInParent() const;
    /// In the order they were added; the list lives in the world's recycler.
    using ComponentList = std::vector<std::unique_ptr<Component>, RecyclingAllocator<std::unique_ptr<Component>>>;
    const ComponentList& Components() const { return components_; }

    // --- Named messages -----------------------------------------------------------
    /// Calls the handler of that name on every component of this object, in the order they
    /// were added, before returning. Disabled components receive it; an inactive object does
    /// not. No receiver: nothing happens. A handler expecting another argument kind is a
    /// programming error and is skipped.
    void SendMessage(std::string_view name, const MessageArg& arg = {});
    template <class A>
    void Send(const Message<A>& message, std::type_identity_t<A> arg) {
        Dispatch(message.id, message.name, MessageArg(std::move(arg)));
    }
    void Send(const Message<void>& message) { Dispatch(message.id, message.name, MessageArg{}); }
    /// Sends the message to this object and then to every descendant, depth-first.
    void Broadcast(const Message<void>& message);
    /// True when some component of this object handles the message.
    bool HandlesMessage(std::string_view name) const;

    const LifeAnchor& Anchor() const { return anchor_; }
    /// Destruction has been requested and takes effect at the end of the frame.
    bool IsBeingDestroyed() const { return destroyRequested_; }
    /// False while its scene or template is still being built: finds do not see it yet.
    bool HooksReady() const { return hooksReady_; }

    /// Called by Transform when the parent has changed; `formerRoot` is the root the object was under.
    void OnParentChanged(SceneObject& formerRoot);

private:
    friend class World;

    struct BoundHandler {
        const MessageHandler* handler;
        Component* receiver;
    };

    void Attach(std::unique_ptr<Component> component, HookMask hooks);
    void Dispatch(MessageId id, std::string_view name, const MessageArg& arg);

    World& world_;
    const ComponentKinds& kinds_;
    const std::shared_ptr<BlockRecycler>& storage_;  // the world's
    LifeAnchor anchor_;
    const std::string* name_;  // the world's interned texts
    const std::string* tag_;
    TextId nameId_ = 0;
    TagId tagId_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool hooksReady_ = false;  // false while its scene or template is still being built
    bool destroyRequested_ = false;
    bool keepAcrossLoads_ = false;
    std::uint64_t creationIndex_ = 0;
    std::uint64_t treeVersion_ = 0;  // of the tree below, while a root
    Transform transform_;
    ComponentList components_;
    std::vector<BoundHandler, RecyclingAllocator<BoundHandler>> handlers_;
};

// --- Template implementations -----------------------------------------------------

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from gf::Component");
    static_assert(alignof(T) <= BlockRecycler::kAlignment);
    T& ref = *new (*storage_) T(std::forward<Args>(args)...);
    std::unique_ptr<Component> component(&ref);
    component->owner_ = this;
    component->anchor_.Arm(storage_);
    component->typeId_ = ComponentTypeOf<T>();
    // A component that needs its object (or its world) to finish its construction does it in
    // OnAttached, at once, before any hook.
    if constexpr (requires { ref.OnAttached(); }) ref.OnAttached();
    if constexpr (requires { T::kMessages; }) {
        for (const MessageHandler& handler : T::kMessages) {
            RegisterMessageName(handler.id, handler.name);
            handlers_.push_back({&handler, &ref});
        }
    }
    Attach(std::move(component), HooksOf<T>());
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (T* typed = kinds_.Cast<T>(*component); typed && !component->destroying_) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (T* typed = kinds_.Cast<T>(*component); typed && !component->destroying_) out.push_back(typed);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.Children()) {
        if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (T* typed = kinds_.Cast<T>(*component); typed && !component->destroying_) out.push_back(typed);
    }
    for (Transform* child : transform_.Children()) child->Object().CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object; object = object->Parent()) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace gf
