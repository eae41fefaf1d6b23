/*
 * Builds trees of objects, moves their components through created, enabled, started, disabled and
 * destroyed, and drives them frame by frame. A component runs its frame hooks while it sits in the
 * hook lists, which it joins on going live, and once FlushStarts has marked it started. Hooks may
 * create, switch off or destroy things at any point, so removals leave null slots, destructions
 * are queued and loops go by index. Torn-down objects first expire their anchors, which empties
 * the Refs to them, and are freed later in one sweep. Scene loads reuse the same build and
 * teardown paths at the end of a frame.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Collision.h"

namespace gf {
namespace {
// Slack in seconds for comparing summed times. Taking 0.02 twice from 0.06 may leave a hair under
// 0.02, and without the slack the third physics step would slip to the next frame.
constexpr double kStepEpsilon = 1e-9;
/// The tag every object starts with.
constexpr std::string_view kUntagged = "Untagged";

std::size_t HookIndex(Hook hook) { return static_cast<std::size_t>(hook); }
}  // namespace

// Relies on the order of the members: ownContext_ is declared before context_, and time_ and
// storage_ before scheduler_, so each is ready when the next one uses it.
World::World() : ownContext_(std::make_unique<RunContext>()), context_(ownContext_.get()), scheduler_(time_, storage_) {
    ReserveQueues();
}

World::World(RunContext& context) : context_(&context), scheduler_(time_, storage_) { ReserveQueues(); }

void World::ReserveQueues() {
    for (auto* queue : {&destroyQueue_, &destroyBatch_}) queue->reserve(kQueuedAhead);
    for (auto* queue : {&componentDestroyQueue_, &componentDestroyBatch_, &pendingStarts_}) queue->reserve(kQueuedAhead);
    building_.reserve(kQueuedAhead);
    delayedDestroys_.reserve(kQueuedAhead);
    // One build takes two levels, one in ReleaseBuild and one in ReadyObjects, so four batches
    // cover a spawn made from a hook of another spawn.
    for (std::size_t depth = 0; depth < kReadyDepthsAhead; ++depth) NewReadyBatch();
}

World::~World() {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& object : objects_) {
        // Children go down with their root. The roots are held as Refs because hooks run during
        // the teardown, and one that moves a root under another gets it destroyed early.
        if (!object->transform_.Parent()) roots.emplace_back(object.get());
    }
    for (auto& root : roots) {
        if (root) DestroyNow(*root);
    }
    // Frees the objects while the services and hook lists still exist. Those members are declared
    // after objects_ and would otherwise be destroyed before it.
    objects_.clear();
}

// --- Objects ----------------------------------------------------------------------

SceneObject& World::CreateObject(std::string_view name, SceneObject* parent) {
    const TextId nameId = names_.Intern(name);
    const TagId tagId = tags_.Intern(kUntagged);
    // The texts are interned first because the object refers to the index's copies of its name and
    // tag.
    std::unique_ptr<SceneObject> object(new (*storage_) SceneObject(*this, names_.Text(nameId), tags_.Text(tagId)));
    SceneObject& ref = *object;
    ref.creationIndex_ = nextCreationIndex_++;
    ref.nameId_ = nameId;
    names_.Add(ref, ref.nameId_);
    ref.tagId_ = tagId;
    tags_.Add(ref, ref.tagId_);
    // Inside a build the object stays hidden from finds and gets no hooks until ReadyObjects sets
    // this flag. Outside one it is ready at once.
    ref.hooksReady_ = buildDepth_ == 0;
    if (!ref.hooksReady_) building_.push_back(&ref);
    objects_.push_back(std::move(object));
    if (parent) {
        ref.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&ref.transform_);
        parent->transform_.MarkSeen();  // so that the next move of the parent reaches the child
    }
    // Comes after the linking to the parent, so that the version counted up is that of the tree
    // the object joined, not of the object alone.
    NoteStructureChange(ref);
    // Set directly rather than through RefreshActive: the new object has no components yet, so
    // there are no hooks to run.
    ref.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return ref;
}

SceneObject& World::Instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
    // Ends as the function returns, after the pose is set, so OnCreated and OnEnabled see the
    // object where it belongs. Within an outer guard they wait for that one instead.
    BuildGuard guard(*this);
    SceneObject& root = CreateObject(recipe.name, parent);
    root.SetTag(recipe.rootTag);
    if (recipe.build) recipe.build(root);
    root.GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

// A delay of zero or less queues the object for the end of this frame. A delayed request does not
// set destroyRequested_, so an immediate one made in the meantime still works and the delayed
// entry then finds its Ref empty.
void World::Destroy(SceneObject& object, double delay) {
    if (delay > 0.0) {
        // After those due at the same time, as they were asked for in that order.
        const double due = time_.GameTime() + delay;
        const auto at = std::upper_bound(delayedDestroys_.begin(), delayedDestroys_.end(), due,
                                         [](double t, const DelayedDestroy& d) { return t < d.due; });
        delayedDestroys_.insert(at, {due, Ref<SceneObject>(object)});
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(object);
}

// Queuing a component twice does no harm: the first teardown expires its anchor, and the second
// Ref then gives null in ProcessDestroys.
void World::Destroy(Component& component) { componentDestroyQueue_.emplace_back(component); }

// The mark goes on the root even when a child is passed, because UnloadCurrentScene looks at roots
// only and keeps or destroys whole trees.
void World::KeepAcrossLoads(SceneObject& object) { object.GetTransform().Root().Object().keepAcrossLoads_ = true; }

World::BuildGuard::BuildGuard(World& world) : world_(world) { ++world_.buildDepth_; }

World::BuildGuard::~BuildGuard() {
    // Inner guards only count down. The depth is already 0 when the hooks run, so a guard opened
    // by a hook releases its own objects when it ends.
    if (--world_.buildDepth_ == 0) world_.ReleaseBuild();
}

void World::NewReadyBatch() {
    // Its lists trade places with building_ and keep its room.
    ReadyBatch& batch = *readyBatches_.emplace_back(std::make_unique<ReadyBatch>());
    batch.built.reserve(kQueuedAhead);
    batch.refs.reserve(kQueuedAhead);
}

// Each call needs a matching LeaveReadyBatch. Batches are held by pointer, so the returned
// reference stays valid when a deeper level makes the list grow.
World::ReadyBatch& World::EnterReadyBatch() {
    if (readyDepth_ == readyBatches_.size()) NewReadyBatch();
    return *readyBatches_[readyDepth_++];
}

void World::ReleaseBuild() {
    ReadyBatch& batch = EnterReadyBatch();
    // Has to happen before any hook runs, since a hook that builds something fills building_
    // again.
    batch.built.swap(building_);  // building_ takes the batch's empty list, with its memory
    ReadyObjects(batch.built);
    batch.built.clear();
    LeaveReadyBatch();
}

// Works in two passes. The first runs no hooks and makes every object visible, so that a hook of
// the first object can already find the last one; the second runs the hooks.
void World::ReadyObjects(const std::vector<SceneObject*>& objects) {
    ReadyBatch& batch = EnterReadyBatch();
    std::vector<Ref<SceneObject>>& refs = batch.refs;
    for (SceneObject* object : objects) {
        object->hooksReady_ = true;
        NoteStructureChange(*object);  // finds see it from now on
        for (const auto& component : object->components_) componentRegistry_.Ready(*component);
        // Hooks of earlier objects may destroy later ones, so the second pass goes through Refs
        // and not through the plain pointers.
        refs.emplace_back(object);
    }
    for (auto& ref : refs) {
        SceneObject* object = ref.Get();
        if (!object || !object->activeInHierarchy_) continue;
        // OnCreated may add components, which can move the array, so the size is read anew each
        // time. A component met twice gets its hooks once, thanks to created_ and live_.
        for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i) {
            OnComponentAttached(*object->components_[i]);
        }
    }
    refs.clear();
    LeaveReadyBatch();
}

// --- Activation -------------------------------------------------------------------

void World::RegisterComponent(Component& component) {
    component.attachOrder_ = nextAttachOrder_++;
    NoteStructureChange(component.Object());
    // A component added to an object already torn down is never found.
    if (!component.Object().anchor_.Expired()) componentRegistry_.Add(component);
}

// A rename or a new tag does not change StructureVersion, so a cache that depends on names or tags
// cannot rely on that number alone.
void World::OnNameChanged(SceneObject& object, std::string_view name) {
    Refile(names_, object.nameId_, object.name_, name, object);
}

void World::OnTagChanged(SceneObject& object, std::string_view tag) {
    Refile(tags_, object.tagId_, object.tag_, tag, object);
}

void World::Refile(ObjectIndex& index, TextId& filedUnder, const std::string*& held, std::string_view text,
                   SceneObject& object) {
    const TextId id = index.Intern(text);
    held = &index.Text(id);
    if (id == filedUnder) return;
    // A destroyed object has already left the lists and must not come back.
    const bool listed = !object.anchor_.Expired();
    // Needs the old id to find the list the object is in, so it must run before filedUnder is
    // overwritten.
    if (listed) index.Remove(object, filedUnder);
    filedUnder = id;
    if (listed) index.Add(object, id);
}

void World::OnComponentAttached(Component& component) {
    SceneObject& object = component.Object();
    if (!object.hooksReady_ || !object.activeInHierarchy_ || component.destroying_) return;
    if (!component.created_) {
        // Set before the call, so that coming back here from within OnCreated does not create the
        // component twice.
        component.created_ = true;
        component.OnCreated();
    }
    // Checked again because OnCreated may have disabled the component, switched its object off or
    // already brought it live.
    if (component.enabled_ && !component.live_ && object.activeInHierarchy_) GoLive(component);
}

void World::OnComponentEnabledChanged(Component& component) {
    NoteStructureChange(component.Object());
    SceneObject& object = component.Object();
    // In these states the new enabled_ value is merely kept. OnComponentAttached reads it when the
    // object is released or switched on, and decides then whether the component goes live.
    if (!object.hooksReady_ || !object.activeInHierarchy_ || !component.created_) return;
    if (component.enabled_ && !component.live_) {
        GoLive(component);
    } else if (!component.enabled_ && component.live_) {
        LeaveLive(component);
    }
}

void World::NoteStructureChange(const SceneObject& object) {
    ++structureVersion_;
    ++object.Root().treeVersion_;
}

void World::RefreshActive(SceneObject& root) {
    NoteStructureChange(root);  // also called when the object moved to another parent
    const SceneObject* parent = root.Parent();
    UpdateActiveRecursive(root, !parent || parent->activeInHierarchy_);
}

void World::UpdateActiveRecursive(SceneObject& object, bool parentActive) {
    const bool active = object.activeSelf_ && parentActive && !object.destroyRequested_;
    // An unchanged object ends the walk, as its children depend on it only through this value. A
    // child of an inactive parent that is switched on therefore runs nothing until the parent is
    // on too.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    if (object.hooksReady_) {
        // A hook may switch the object back while this loop runs. The nested call then does the
        // remaining work, and this loop stops rather than undo it.
        for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy_ == active; ++i) {
            Component& component = *object.components_[i];
            if (active) {
                OnComponentAttached(component);
            } else {
                if (component.live_) LeaveLive(component);
                // Runs for components that are not live too, since disabling a component alone
                // leaves its sequences running. Invokes are not cancelled here, only on
                // destruction.
                scheduler_.StopSequences(component);
            }
        }
    }
    // Passes the value as it is now, not `active`, in case a hook has changed it since.
    ForEachChild(object, [&](SceneObject& child) { UpdateActiveRecursive(child, object.activeInHierarchy_); });
}

void World::GoLive(Component& component) {
    // Set before OnEnabled, so that a component disabled from within that hook is seen as live and
    // is taken out of the lists again.
    component.live_ = true;
    for (std::size_t h = 0; h < HookIndex(Hook::Count); ++h) {
        if (h != HookIndex(Hook::Start) && (component.hooks_ & HookBit(static_cast<Hook>(h)))) {
            hookLists_[h].push_back(&component);
        }
    }
    // A component switched off and on before its start is queued twice; FlushStarts skips the
    // second entry because started_ is set by then.
    if (!component.started_) pendingStarts_.emplace_back(component);
    component.OnEnabled();
}

void World::LeaveLive(Component& component) {
    component.live_ = false;
    for (std::size_t h = 0; h < HookIndex(Hook::Count); ++h) {
        if (!(component.hooks_ & HookBit(static_cast<Hook>(h)))) continue;  // it never joined this list
        auto& list = hookLists_[h];
        // The slot is cleared, not erased: RunEach may be walking this list by index, and an erase
        // would shift the next component into the current place and skip it.
        auto it = std::find(list.begin(), list.end(), &component);
        if (it != list.end()) {
            *it = nullptr;
            hookListsDirty_ = true;
        }
    }
    component.OnDisabled();
    CompactHookLists();
}

void World::CompactHookLists() {
    // During a pass the dirty flag stays set, and the outermost RunEach cleans up when it ends.
    if (iteratingHooks_ > 0 || !hookListsDirty_) return;
    for (auto& list : hookLists_) std::erase(list, nullptr);
    hookListsDirty_ = false;
}

// --- Finding ----------------------------------------------------------------------

SceneObject* World::Find(std::string_view name) const {
    return FoundObjects(names_.ObjectsWith(name), FoundObject{}).front();
}

// For "Canvas/Dashboard/Speed" the head is "Canvas" and FindChild gets "Dashboard/Speed". Roots
// sharing the head's name are tried in turn until one has the rest of the path. Unlike Find, this
// also returns inactive objects.
SceneObject* World::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const CreationOrderList<SceneObject>* named = names_.ObjectsWith(head);
    for (std::size_t i = 0; named && i < named->Size(); ++i) {
        SceneObject* object = named->At(i).item;
        if (!object || !object->hooksReady_ || object->transform_.Parent()) continue;
        if (slash == std::string_view::npos) return object;
        if (SceneObject* found = object->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const { return EachWithTag(tag).front(); }

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    const FoundObjects tagged = EachWithTag(tag);
    return {tagged.begin(), tagged.end()};
}

FoundObjects World::EachWithTag(std::string_view tag) const { return {tags_.ObjectsWith(tag), FoundObject{}}; }

std::vector<SceneObject*> World::AllObjects() const {
    std::vector<SceneObject*> all;
    for (const auto& object : objects_) {
        if (object->hooksReady_) all.push_back(object.get());
    }
    return all;
}

// --- The frame --------------------------------------------------------------------

void World::RunFrame(double unscaledSeconds) {
    const double dt = std::max(unscaledSeconds, 0.0);
    time_.frameCount_++;
    time_.unscaledDeltaTime_ = dt;
    time_.realTime_ += dt;
    // Scaled time drives game time and physics, while realTime_ takes the unscaled value and runs
    // on at time scale 0.
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.gameTime_ += time_.deltaTime_;

    FrameTimings::Clock::time_point mark{};
    // Count is no real part; it only sets the starting mark.
    MarkTime(FrameTimings::Count, mark);
    for (auto& service : services_) service->BeginFrame(*this);
    MarkTime(FrameTimings::Input, mark);

    time_.physicsAccumulator_ += time_.deltaTime_;
    int steps = 0;
    // With 0.05 s gathered, two steps run and 0.01 s is carried over, so another 0.05 s frame runs
    // three.
    while (time_.physicsAccumulator_ + kStepEpsilon >= Time::kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
        time_.physicsAccumulator_ -= Time::kFixedStep;
        time_.physicsTime_ += Time::kFixedStep;
        time_.inPhysicsStep_ = true;
        FlushStarts();
        RunHook(Hook::PhysicsStep);
        MarkTime(FrameTimings::PhysicsHooks, mark);
        for (auto& service : services_) service->StepPhysics(*this);
        MarkTime(FrameTimings::PhysicsStep, mark);
        scheduler_.RunAfterPhysicsStep();
        time_.inPhysicsStep_ = false;
        ++steps;
    }
    // After a 0.5 s frame, eight steps cover 0.16 s and the other 0.34 s is dropped, so that one
    // slow frame does not load the following ones with extra steps.
    if (steps == kMaxPhysicsStepsPerFrame) time_.physicsAccumulator_ = std::min(time_.physicsAccumulator_, 0.0);
    // The slack in the loop can let a step take slightly more than was there, which leaves a tiny
    // negative rest.
    time_.physicsAccumulator_ = std::max(time_.physicsAccumulator_, 0.0);

    MarkTime(FrameTimings::PhysicsHooks, mark);  // sequences waiting for the last step
    FlushStarts();
    // Only a renderer reads what the shown-only hooks and the GUI hooks change.
    const bool drawn = Context().Drawn();
    RunHook(Hook::Update);
    if (drawn) RunHook(Hook::ShownUpdate);
    scheduler_.RunDue();
    MarkTime(FrameTimings::Update, mark);
    RunHook(Hook::AfterUpdate);
    if (drawn) RunHook(Hook::ShownAfterUpdate);
    if (drawn) RunHook(Hook::DrawGui);
    MarkTime(FrameTimings::Late, mark);

    ProcessDestroys();
    // Runs after the destructions, so whatever hooks ask to destroy during the load waits for the
    // end of the next frame.
    ProcessSceneLoad();
    for (auto& service : services_) service->EndFrame(*this);
    MarkTime(FrameTimings::EndOfFrame, mark);
}

void World::MarkTime(FrameTimings::Part part, FrameTimings::Clock::time_point& since) const {
    if (!timings_) return;
    const auto now = FrameTimings::Clock::now();
    if (part < FrameTimings::Count) timings_->spent[part] += now - since;
    since = now;
}

void World::FlushStarts() {
    // OnStart may bring more components live; they are added to this list and started in the same
    // pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i].Get();
        if (!component || !component->live_ || component->started_) continue;
        // Set even without a Start hook, because RunEach passes over components that are not
        // started.
        component->started_ = true;
        if (component->hooks_ & HookBit(Hook::Start)) component->OnStart();
    }
    pendingStarts_.clear();
}

// The shown-only hooks call the same methods as the plain ones but have lists of their own, so
// RunFrame can leave them out. Start has no pass, as FlushStarts handles it.
void World::RunHook(Hook hook) {
    auto& list = hookLists_[HookIndex(hook)];
    switch (hook) {
        case Hook::Update:
        case Hook::ShownUpdate: RunEach<&Component::OnUpdate>(list); break;
        case Hook::AfterUpdate:
        case Hook::ShownAfterUpdate: RunEach<&Component::OnAfterUpdate>(list); break;
        case Hook::PhysicsStep: RunEach<&Component::OnPhysicsStep>(list); break;
        case Hook::DrawGui: RunEach<&Component::OnDrawGui>(list); break;
        case Hook::Start:
        case Hook::Count: break;
    }
}

template <void (Component::*Run)()>
void World::RunEach(std::vector<Component*>& list) {
    ++iteratingHooks_;
    // Components that join during the pass are not started yet and wait for the next frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        if (component && component->started_) (component->*Run)();
    }
    --iteratingHooks_;
    CompactHookLists();
}

// --- Destruction ------------------------------------------------------------------

void World::ProcessDestroys() {
    const double now = time_.GameTime() + kStepEpsilon;
    std::size_t due = 0;
    while (due < delayedDestroys_.size() && delayedDestroys_[due].due <= now) {
        // Only moves the object into destroyQueue_, so that delayed and immediate requests are
        // torn down by the same loop below.
        if (SceneObject* object = delayedDestroys_[due].object.Get()) Destroy(*object);
        ++due;
    }
    delayedDestroys_.erase(delayedDestroys_.begin(), delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(due));
    // Destroying may queue more; the batches swap with the queues and keep their memory.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        componentDestroyBatch_.clear();
        componentDestroyBatch_.swap(componentDestroyQueue_);
        for (auto& ref : componentDestroyBatch_) {
            if (Component* component = ref.Get()) DestroyComponentNow(*component);
        }
        destroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        for (auto& ref : destroyBatch_) {
            if (SceneObject* object = ref.Get()) DestroyNow(*object);
        }
    }
    componentDestroyBatch_.clear();
    destroyBatch_.clear();
    ReleaseDeadObjects();
}

void World::ReleaseDeadObjects() {
    // The indexes are compacted even when no object died, since single components may have been
    // removed, and before the objects their entries referred to are freed.
    componentRegistry_.Compact();
    names_.Compact();
    tags_.Compact();
    if (deadObjects_ == 0) return;
    // The list is in creation order, so the objects from the oldest dead one on are found by
    // search; only they are looked at (a shot's or a wreck's are usually the newest).
    const auto from = std::lower_bound(objects_.begin(), objects_.end(), firstDead_,
                                       [](const std::unique_ptr<SceneObject>& o, std::uint64_t index) {
                                           return o->creationIndex_ < index;
                                       });
    objects_.erase(std::remove_if(from, objects_.end(),
                                  [](const std::unique_ptr<SceneObject>& o) { return o->anchor_.Expired(); }),
                   objects_.end());
    deadObjects_ = 0;
    firstDead_ = kNoneDead;
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroying_) return;
    SceneObject& object = component.Object();
    // Gives OnDisabled before OnDestroyed, and takes the component's pointer out of the hook lists
    // before it is freed.
    if (component.live_) LeaveLive(component);
    scheduler_.StopSequences(component);
    scheduler_.CancelInvokes(component);
    component.destroying_ = true;
    componentRegistry_.Remove(component);
    NoteStructureChange(object);
    if (component.created_) component.OnDestroyed();
    component.anchor_.Expire();
    // Handlers hold a plain pointer to their receiver, so they must go before the next line frees
    // the component.
    std::erase_if(object.handlers_, [&](const SceneObject::BoundHandler& b) { return b.receiver == &component; });
    std::erase_if(object.components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::DestroyNow(SceneObject& object) {
    if (object.anchor_.Expired()) return;
    object.destroyRequested_ = true;
    // Switch the whole subtree off first, so nothing below runs hooks while it is torn down.
    UpdateActiveRecursive(object, false);
    // Children are torn down before the object's own components, so a parent's OnDestroyed runs
    // after those of everything below it.
    ForEachChild(object, [&](SceneObject& child) { DestroyNow(child); });
    for (auto& component : object.components_) {
        if (component->destroying_) continue;
        scheduler_.StopSequences(*component);
        scheduler_.CancelInvokes(*component);
        component->destroying_ = true;
        componentRegistry_.Remove(*component);
        if (component->created_) component->OnDestroyed();
        component->anchor_.Expire();
    }
    NoteStructureChange(object);  // while it is still in its tree
    if (Transform* parent = object.transform_.Parent()) parent->RemoveChild(&object.transform_);
    object.transform_.parent_ = nullptr;
    // From here on Refs to the object are empty, but its memory stays until ReleaseDeadObjects, so
    // code still on the stack may hold a reference to it.
    object.anchor_.Expire();
    names_.Remove(object, object.nameId_);
    tags_.Remove(object, object.tagId_);
    ++deadObjects_;
    firstDead_ = std::min(firstDead_, object.creationIndex_);
    std::erase(building_, &object);
}

// --- Scenes -----------------------------------------------------------------------

void World::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void World::LoadScene(int index) {
    if (!HasScene(index)) {
        LogWarning("scene " + std::to_string(index) + " does not exist; load ignored");
        return;
    }
    pendingLoad_ = PendingLoad{index, false, std::make_shared<SceneLoadProgress>(), nullptr, 0, {}};
}

std::shared_ptr<const SceneLoadProgress> World::LoadSceneAsync(int index) {
    auto progress = std::make_shared<SceneLoadProgress>();
    if (!HasScene(index)) {
        LogWarning("scene " + std::to_string(index) + " does not exist; load ignored");
        // No load is tied to this progress, so it keeps its initial values.
        return progress;
    }
    pendingLoad_ = PendingLoad{index, true, progress, nullptr, 0, {}};
    return progress;
}

void World::LoadSceneNow(int index) {
    LoadScene(index);
    ProcessSceneLoad();
}

void World::UnloadCurrentScene(const std::vector<SceneObject*>& keep) {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& object : objects_) {
        SceneObject* o = object.get();
        if (o->transform_.Parent() || o->keepAcrossLoads_) continue;
        // `keep` may list whole trees, as the staged objects of an asynchronous load do, but only
        // its roots matter here.
        if (std::find(keep.begin(), keep.end(), o) != keep.end()) continue;
        roots.emplace_back(o);
    }
    for (auto& root : roots) {
        if (root) DestroyNow(*root);
    }
    ReleaseDeadObjects();
}

void World::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    PendingLoad& load = *pendingLoad_;
    const SceneBuilder& builder = scenes_.at(load.index);

    if (!load.async) {
        const int index = load.index;
        auto progress = load.progress;
        // Cleared before anything runs, so that a load requested by the builder or a hook stays
        // pending for later. `load` dangles from here on, hence the copies above.
        pendingLoad_.reset();
        UnloadCurrentScene({});
        {
            // The hooks of the new objects run when this block ends, before currentScene_ and the
            // load time change.
            BuildGuard guard(*this);
            SceneLoadContext context(*this, index);
            builder(context);
            for (auto& step : context.steps_) step();
        }
        currentScene_ = index;
        time_.sceneLoadTime_ = time_.GameTime();
        progress->progress = 1.0f;
        progress->done = true;
        return;
    }

    // Asynchronous: the builder's steps run one per frame into hidden objects.
    ++buildDepth_;
    if (!load.context) {
        load.context = std::make_unique<SceneLoadContext>(*this, load.index);
        builder(*load.context);
    } else if (load.nextStep < load.context->steps_.size()) {
        load.context->steps_[load.nextStep++]();
    }
    // Counted by hand and not with a BuildGuard, whose end would release the objects and run their
    // hooks while the old scene is still playing.
    --buildDepth_;
    load.staged.insert(load.staged.end(), building_.begin(), building_.end());
    building_.clear();

    const std::size_t total = load.context->steps_.size();
    // The first frame only lets the builder list its steps. With four steps the progress reads 0,
    // 0.2, 0.4 and 0.6 over four frames, and the fifth runs the last step and sets it to 1.
    load.progress->progress = static_cast<float>(load.nextStep) / static_cast<float>(total + 1);
    if (load.nextStep < total) return;

    PendingLoad finished = std::move(*pendingLoad_);
    pendingLoad_.reset();
    std::erase_if(finished.staged, [](SceneObject* o) { return !o->anchor_.Token().lock(); });
    // The old scene is gone before the staged objects get their first hooks, so those hooks find
    // only the new scene and what was kept across loads.
    UnloadCurrentScene(finished.staged);
    ReadyObjects(finished.staged);
    currentScene_ = finished.index;
    time_.sceneLoadTime_ = time_.GameTime();
    finished.progress->progress = 1.0f;
    finished.progress->done = true;
}

// --- Contacts ---------------------------------------------------------------------

void World::DeliverTriggerEntered(SceneObject& target, Collider& other) {
    if (!target.hooksReady_ || !target.activeInHierarchy_) return;
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component& component = *target.components_[i];
        // live_ is read at each component's turn, so one switched off by an earlier receiver is
        // skipped. Destroy only queues, so the indexes do not shift underneath the loop.
        if (component.live_) component.OnTriggerEntered(other);
    }
}

void World::DeliverCollision(SceneObject& target, const Collision& collision, bool began) {
    if (!target.hooksReady_ || !target.activeInHierarchy_) return;
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        Component& component = *target.components_[i];
        // Disabled components get no contacts, even though their object is active.
        if (!component.live_) continue;
        if (began) {
            component.OnCollisionBegan(collision);
        } else {
            component.OnCollisionContinuing(collision);
        }
    }
}

}  // namespace gf
