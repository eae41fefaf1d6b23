#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentKinds.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CreationOrderView.h"
#include "platform/scene/FrameTimings.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/SceneLoading.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/ObjectIndex.h"
#include "platform/scene/Template.h"
#include "platform/scene/WorldService.h"
#include "platform/time/Time.h"

namespace gf {

struct Collision;

/// What finds by name and by tag see: objects that are built and active.
struct FoundObject {
    bool operator()(const SceneObject& object) const { return object.HooksReady() && object.ActiveInHierarchy(); }
};
/// What finds of components see: components of built objects not being destroyed, on active
/// objects unless inactive ones are asked for too.
struct FoundComponent {
    bool includeInactive = false;
    bool operator()(const Component& component) const {
        const SceneObject& object = component.Object();
        return object.HooksReady() && !object.IsBeingDestroyed() && (includeInactive || object.ActiveInHierarchy());
    }
};
using FoundObjects = CreationOrderView<SceneObject, SceneObject, FoundObject>;
template <class T>
using ComponentsOf = CreationOrderView<T, Component, FoundComponent>;

/// Owns every scene object, the hook lists, the clocks, the scheduler and the services, and
/// runs frames. One frame, in order:
///   1. services' BeginFrame (input is read);
///   2. physics steps of 0.02 s while the scaled time allows (none at time scale 0): starts
///      pending, physics-step hooks, services' StepPhysics (advance + contacts), sequences
///      waiting for a physics step;
///   3. starts pending, update hooks;
///   4. repeating calls and timed sequences whose time has come;
///   5. after-update hooks;
///   6. GUI-drawing hooks (none in a run that is never drawn, RunContext::Drawn);
///   7. destructions, then a requested scene load; services' EndFrame.
class World {
public:
    /// At most this many physics steps per frame; a longer frame drops the backlog.
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    /// A world with a fresh run context of its own (tests, tools).
    World();
    /// A world of the host's run: `context` outlives the world.
    explicit World(RunContext& context);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The run's state that outlives scenes: settings store, random source, game records.
    RunContext& Context() const { return *context_; }
    /// Where the world's objects, components and handle tokens live (see BlockRecycler).
    const std::shared_ptr<BlockRecycler>& Storage() const { return storage_; }

    // --- Objects ------------------------------------------------------------------
    SceneObject& CreateObject(std::string_view name = "Object", SceneObject* parent = nullptr);
    /// Builds the template under `parent` at a world pose; hooks run once the tree is complete.
    SceneObject& Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& recipe) { return Instantiate(recipe, {}, {1, 0, 0, 0}); }
    /// Destroys the object and its children at the end of the frame, or after `delay` seconds
    /// of game time. Components get OnDestroyed first.
    void Destroy(SceneObject& object, double delay = 0.0);
    void Destroy(Component& component);
    /// Keeps a root object (and its children) when scenes are loaded.
    void KeepAcrossLoads(SceneObject& object);

    /// Holds back lifecycle hooks of objects created while the returned guard lives; when the
    /// last guard ends, the new objects that are active get OnCreated/OnEnabled in creation order.
    class BuildGuard {
    public:
        explicit BuildGuard(World& world);
        ~BuildGuard();
        BuildGuard(const BuildGuard&) = delete;
        BuildGuard& operator=(const BuildGuard&) = delete;

    private:
        World& world_;
    };

    // --- Finding ------------------------------------------------------------------
    /// The first active object with this name (objects kept across loads included).
    SceneObject* Find(std::string_view name) const;
    /// An object by '/'-separated path from a root object ("Canvas/Dashboard/Speed").
    SceneObject* FindPath(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    /// Every active object with the tag, in creation order.
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// The same objects walked in place, copying nothing (for loops that run every frame):
    /// objects tagged during the walk are left out, ones switched off or untagged skipped.
    FoundObjects EachWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    /// The components FindComponents lists, walked in place like EachWithTag.
    template <class T>
    ComponentsOf<T> EachComponent(bool includeInactive = false) const {
        static_assert(std::is_base_of_v<Component, T>, "walks in place only over component classes");
        return {&componentRegistry_.ListOf<T>(objects_), FoundComponent{includeInactive}};
    }
    /// Changes whenever an object or component is made or destroyed, switched on or off, or
    /// moved in the tree: caches of the scene's shape keep the value they were built at.
    std::uint64_t StructureVersion() const { return structureVersion_; }
    /// Changes whenever a component of class T (or derived from it) is added, destroyed or
    /// becomes visible to finds (at the end of its object's build), anywhere. With
    /// SceneObject::TreeVersion, a cache of a few trees need not be rebuilt for changes
    /// elsewhere in the scene.
    template <class T>
    std::uint64_t ComponentSetVersion() const {
        return componentRegistry_.ChangesOf<T>(objects_);
    }
    /// Tells which class a component is, for GetComponent and the registries.
    const ComponentKinds& Kinds() const { return kinds_; }
    /// Every live object in creation order (for tracing and dumps).
    std::vector<SceneObject*> AllObjects() const;

    // --- Time ---------------------------------------------------------------------
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scheduler& GetScheduler() { return scheduler_; }
    /// Runs one frame of `unscaledSeconds` real time.
    void RunFrame(double unscaledSeconds);
    /// Sums the wall time of each part of the coming frames into `timings` (null: stop).
    void SetFrameTimings(FrameTimings* timings) { timings_ = timings; }
    /// How many objects this world has made so far.
    std::uint64_t ObjectsCreated() const { return nextCreationIndex_; }

    // --- Scenes -------------------------------------------------------------------
    void RegisterScene(int index, SceneBuilder builder);
    bool HasScene(int index) const { return scenes_.contains(index); }
    /// Replaces the current scene at the end of this frame. Unknown indexes are refused.
    void LoadScene(int index);
    /// Builds the scene over the next frames (one builder step per frame) while the current
    /// one keeps running, then swaps. Progress rises from 0 to 1.
    std::shared_ptr<const SceneLoadProgress> LoadSceneAsync(int index);
    void ReloadScene() { LoadScene(currentScene_); }
    int CurrentSceneIndex() const { return currentScene_; }
    /// Loads a scene at once, outside a frame (start-up and tests).
    void LoadSceneNow(int index);

    // --- Services -----------------------------------------------------------------
    template <class T>
    T& AddService(std::unique_ptr<T> service);
    template <class T, class... Args>
    T& EmplaceService(Args&&... args) {
        return AddService(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <class T>
    T* GetService() const;

    /// Calls `visit` with each child the object has now, in order, even when `visit` moves
    /// or destroys children.
    template <class Visit>
    void ForEachChild(const SceneObject& object, Visit&& visit) {
        // The children are copied to the end of one list kept for all such walks, nested
        // ones included, and read back by index, so no walk allocates once it has grown.
        const std::size_t first = childWalk_.size();
        const auto& children = object.GetTransform().Children();
        childWalk_.insert(childWalk_.end(), children.begin(), children.end());
        const std::size_t last = childWalk_.size();
        for (std::size_t i = first; i < last; ++i) visit(childWalk_[i]->Object());
        childWalk_.resize(first);
    }

    // --- Contact delivery (used by the physics service) ------------------------------
    void DeliverTriggerEntered(SceneObject& target, Collider& other);
    void DeliverCollision(SceneObject& target, const Collision& collision, bool began);

    // --- Called by SceneObject and Component ---------------------------------------
    void RegisterComponent(Component& component);
    void OnComponentAttached(Component& component);
    void OnNameChanged(SceneObject& object, std::string_view name);
    void OnTagChanged(SceneObject& object, std::string_view tag);
    void RefreshActive(SceneObject& root);
    void OnComponentEnabledChanged(Component& component);

private:
    // First, so it outlives every object and component it holds (a handle's token may keep
    // it alive longer still).
    std::shared_ptr<BlockRecycler> storage_ = std::make_shared<BlockRecycler>();
    std::unique_ptr<RunContext> ownContext_;
    RunContext* context_;

    struct PendingLoad {
        int index;
        bool async;
        std::shared_ptr<SceneLoadProgress> progress;
        std::unique_ptr<SceneLoadContext> context;
        std::size_t nextStep = 0;
        std::vector<SceneObject*> staged;
    };

    /// Counts a change of the scene's structure at `object` (see StructureVersion, TreeVersion).
    void NoteStructureChange(const SceneObject& object);
    void UpdateActiveRecursive(SceneObject& object, bool parentActive);
    void GoLive(Component& component);
    void LeaveLive(Component& component);
    void FlushStarts();
    void RunHook(Hook hook);
    /// RunHook for one hook, chosen at compile time so the loop holds nothing but the call.
    template <void (Component::*Run)()>
    void RunEach(std::vector<Component*>& list);
    /// Files the object under a changed text (its name or its tag) in `index`.
    /// Files the object under `text` in `index` and points `text` at the interned copy.
    void Refile(ObjectIndex& index, TextId& filedUnder, const std::string*& held, std::string_view text,
                SceneObject& object);
    /// Adds the time since the last mark to `part` when timings are attached.
    void MarkTime(FrameTimings::Part part, FrameTimings::Clock::time_point& since) const;
    void CompactHookLists();
    void ProcessDestroys();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    /// Frees the objects destroyed since the last call (nothing to scan when none were).
    void ReleaseDeadObjects();
    void ProcessSceneLoad();
    void UnloadCurrentScene(const std::vector<SceneObject*>& keep);
    void ReleaseBuild();
    void ReadyObjects(const std::vector<SceneObject*>& objects);
    /// Lists one pass of ReleaseBuild or ReadyObjects works from. Hooks they run may build
    /// more (a spawn from OnCreated), so there is one per nesting level, each kept with its
    /// memory: a template spawned in a steady frame allocates nothing for them.
    struct ReadyBatch {
        std::vector<SceneObject*> built;
        std::vector<Ref<SceneObject>> refs;
    };
    /// Nesting levels that have their batch, with room, from the start.
    static constexpr std::size_t kReadyDepthsAhead = 4;
    void NewReadyBatch();
    ReadyBatch& EnterReadyBatch();
    void LeaveReadyBatch() { --readyDepth_; }

    Time time_;
    Scheduler scheduler_;
    ComponentKinds kinds_;
    ComponentRegistry componentRegistry_{kinds_};
    ObjectIndex names_{storage_};
    ObjectIndex tags_{storage_};
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::uint64_t nextCreationIndex_ = 0;
    std::uint64_t nextAttachOrder_ = 0;
    std::uint64_t structureVersion_ = 0;
    FrameTimings* timings_ = nullptr;

    std::array<std::vector<Component*>, static_cast<std::size_t>(Hook::Count)> hookLists_;
    int iteratingHooks_ = 0;
    bool hookListsDirty_ = false;
    std::vector<Ref<Component>> pendingStarts_;

    /// Room the frame's queues have from the start, so a burst of spawns and destructions
    /// during play does not grow them.
    static constexpr std::size_t kQueuedAhead = 256;
    void ReserveQueues();

    int buildDepth_ = 0;
    std::vector<SceneObject*> building_;
    std::vector<std::unique_ptr<ReadyBatch>> readyBatches_;  // by nesting level
    std::size_t readyDepth_ = 0;

    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<SceneObject>> destroyBatch_;
    std::vector<Ref<Component>> componentDestroyBatch_;
    std::vector<Transform*> childWalk_;
    struct DelayedDestroy {
        double due;
        Ref<SceneObject> object;
    };
    /// By due time; a flat list keeps its memory from frame to frame.
    std::vector<DelayedDestroy> delayedDestroys_;
    /// Objects torn down since the last release, and the lowest creation index among them.
    std::size_t deadObjects_ = 0;
    static constexpr std::uint64_t kNoneDead = static_cast<std::uint64_t>(-1);
    std::uint64_t firstDead_ = kNoneDead;

    std::map<int, SceneBuilder> scenes_;
    int currentScene_ = -1;
    std::optional<PendingLoad> pendingLoad_;

    std::vector<std::unique_ptr<WorldService>> services_;
    std::vector<WorldService*> serviceSlots_;  // by ServiceTypeOf, null where none
};

// --- Template implementations -----------------------------------------------------

template <class T>
T* World::FindComponent(bool includeInactive) const {
    for (Component* component : ComponentsOf<Component>(&componentRegistry_.ListOf<T>(objects_),
                                                         FoundComponent{includeInactive})) {
        return kinds_.Cast<T>(*component);
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* component : ComponentsOf<Component>(&componentRegistry_.ListOf<T>(objects_),
                                                         FoundComponent{includeInactive})) {
        out.push_back(kinds_.Cast<T>(*component));
    }
    return out;
}

template <class T>
T& World::AddService(std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<WorldService, T>);
    T& ref = *service;
    const ServiceTypeId slot = ServiceTypeOf<T>();
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = service.get();
    services_.push_back(std::move(service));
    return ref;
}

template <class T>
T* World::GetService() const {
    const ServiceTypeId slot = ServiceTypeOf<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
}

}  // namespace gf
