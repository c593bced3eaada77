#include "platform/runtime.h"
#include "platform/build_tree.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/tween.h"

namespace pawlour {
namespace {
Runtime* g_current = nullptr;
}  // namespace

// ---- Scenes ----------------------------------------------------------------------------

const std::vector<std::string>& Scenes::Followers(const std::string& name) const {
    static const std::vector<std::string> none;
    auto it = followers_.find(name);
    return it == followers_.end() ? none : it->second;
}

bool Scenes::Load(std::string_view name) {
    requests_.emplace_back(name);
    if (std::find(build_.begin(), build_.end(), name) == build_.end()) {
        Log::Warning("Scene '" + std::string(name) +
                     "' couldn't be loaded because it is not in the build; the running scene keeps running");
        return false;
    }
    pending_ = std::string(name);
    return true;
}

bool Scenes::Load(int index) {
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        requests_.push_back("#" + std::to_string(index));
        Log::Warning("Scene at build position " + std::to_string(index) +
                     " couldn't be loaded because the build has " + std::to_string(build_.size()) +
                     " scenes; the running scene keeps running");
        return false;
    }
    return Load(build_[static_cast<size_t>(index)]);
}

// ---- Runtime ---------------------------------------------------------------------------

Runtime::Runtime()
    : tweens_(std::make_unique<TweenEngine>()),
      physics_(std::make_unique<Physics>()),
      input_(std::make_unique<Input>()),
      previous_(g_current) {
    g_current = this;
}

Runtime::~Runtime() {
    g_current = this;  // the hooks below may ask for the running runtime
    // Sequences first: their frames may hold references to objects.
    sequences_.StopAll();
    // Then the game ends as a scene unloads, kept objects too: every component gets its
    // OnDisable and OnDestroy, so nothing static keeps pointing at what is freed next.
    RemoveRoots(true);
    FlushRemovals();
    sequences_.StopAll();  // a hook may have started one
    tweens_->Clear();
    physics_->Clear();
    // Runtimes nest like the scopes that make them (a test's runtime inside another's).
    g_current = previous_;
}

Runtime& Runtime::Current() {
    assert(g_current && "no Runtime is alive");
    return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

GameObject& Runtime::Create(std::string name, GameObject* parent) {
    OwnedObject made(objectPool_.Make(*this, std::move(name)), {&objectPool_});
    objects_.push_back(std::move(made));
    GameObject& o = *objects_.back();
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    Index(o);
    o.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return o;
}

void Runtime::Index(GameObject& o) { byName_.Add(o); }

void Runtime::Unindex(GameObject& o) { byName_.Remove(o); }

GameObject* Runtime::Find(std::string_view name) const {
    GameObject* first = byName_.First(name);
    for (GameObject* o = first; o; o = o->nextNamed_)
        if (o->activeInHierarchy_) return o;
    return first;
}

std::vector<GameObject*> Runtime::FindAll(std::string_view name) const {
    std::vector<GameObject*> all;
    for (GameObject* o = byName_.First(name); o; o = o->nextNamed_) all.push_back(o);
    return all;
}

std::vector<GameObject*> Runtime::Objects() const {
    std::vector<GameObject*> all;
    all.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->removed_) all.push_back(o.get());
    return all;
}

bool Runtime::IsLive(const GameObject* object, std::uint64_t serial) const {
    for (auto& o : objects_)
        if (o.get() == object) return !o->removed_ && o->serial_ == serial;
    return false;
}

void Runtime::KeepAcrossLoads(GameObject& object) {
    if (object.parent_) object.SetParent(nullptr, true);
    object.kept_ = true;
}

SettingsStore& Runtime::Settings() {
    if (!settings_) settings_ = SettingsStore::InMemory();
    return *settings_;
}

void Runtime::UseSettings(std::unique_ptr<SettingsStore> store) { settings_ = std::move(store); }

Assets& Runtime::AssetLibrary() {
    if (!assets_) assets_ = std::make_unique<Assets>(PAWLOUR_DATA_DIR);
    return *assets_;
}

OutsideServices& Runtime::Services() {
    if (!services_) services_ = std::make_unique<OutsideServices>();
    return *services_;
}

void Runtime::UseServices(std::unique_ptr<OutsideServices> services) { services_ = std::move(services); }

TextCatalogue& Runtime::Texts() {
    if (!texts_) texts_ = std::make_unique<TextCatalogue>(AssetLibrary().DataDir());
    return *texts_;
}

void Runtime::Track(Component& c) {
    live_.push_back(&c);
    if (c.Class().HasUpdate()) updaters_.push_back(&c);
    if (c.Class().HasFixedUpdate()) fixedUpdaters_.push_back(&c);
}

// A clone is built as a hidden root, so that nothing wakes before its references point into
// the copy and so that a parent inside the template never sees the copy while it is walked;
// then it moves under `parent` and takes the template's active flag.
GameObject& Runtime::Clone(const GameObject& source, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> map;
    GameObject& copy = CloneInto(source, nullptr, map);
    // Object fields that pointed into the copied tree now point into the copy.
    for (auto& [from, to] : map) {
        for (auto& component : to->components_) {
            Component& dst = *component;
            for (const FieldInfo& f : dst.Class().Fields()) {
                if (f.kind != FieldKind::Object) continue;
                auto remap = [&](GameObject*& ref) {
                    auto hit = map.find(ref);
                    if (hit != map.end()) ref = hit->second;
                };
                if (f.list) {
                    for (GameObject*& ref : *static_cast<std::vector<GameObject*>*>(f.address(dst))) remap(ref);
                } else {
                    remap(*static_cast<GameObject**>(f.address(dst)));
                }
            }
        }
    }
    copy.SetParent(parent);
    copy.SetActive(source.activeSelf_);
    return copy;
}


// A clone copies what scene data can say of an object: name, tag, active flag, transform,
// children, and each component's class, enabled flag and configured fields.
GameObject& Runtime::CloneInto(const GameObject& source, GameObject* parent,
                               std::unordered_map<const GameObject*, GameObject*>& map) {
    GameObject& copy = Create(source.name_, parent);
    map[&source] = &copy;
    copy.tag_ = source.tag_;
    copy.localPosition_ = source.localPosition_;
    copy.localEuler_ = source.localEuler_;
    copy.localScale_ = source.localScale_;
    // The top of the copy stays hidden until Clone has set its references; below it, each
    // object keeps its own flag and wakes with the top.
    copy.activeSelf_ = parent ? source.activeSelf_ : false;
    copy.activeInHierarchy_ = false;
    for (auto& c : source.components_) {
        if (c->removed_) continue;
        std::unique_ptr<Component> made = c->Class().Make();
        for (const FieldInfo& f : c->Class().Fields()) f.copy(*c, *made);
        made->enabled_ = c->enabled_;
        copy.AddComponent(std::move(made));
    }
    for (GameObject* child : source.children_)
        if (!child->removed_) CloneInto(*child, &copy, map);
    return copy;
}

void Runtime::Remove(GameObject& object, float delay) {
    if (object.removed_) return;
    if (delay > 0.f) {
        timedRemovals_.push_back({&object, clock_.time + delay});
        return;
    }
    MarkRemoved(object);
    removedObjects_.push_back(&object);
}

// Marks the object and its subtree removed at once: no more hooks, not found by name, its
// sequences, scheduled calls and tweens end. The hooks OnDisable and OnDestroy run at the
// end of the frame.
void Runtime::MarkRemoved(GameObject& o) {
    o.removed_ = true;
    o.activeInHierarchy_ = false;  // no hook runs now; OnDisable follows at the end of the frame
    if (!bulkRemoval_) {
        Unindex(o);
        sequences_.StopObject(o);
        tweens_->RemoveObject(o);
    }
    for (auto& c : o.components_) {
        if (!c->removed_) {
            c->removed_ = true;
            removedComponents_.push_back(c.get());
        }
    }
    for (GameObject* k : o.children_) MarkRemoved(*k);
}

// Removes every root (but the kept ones unless `keptToo`), as Remove does, at the cost of
// one walk: per object, the name index and the sequences would each be searched, O(N²) over
// a scene. Tweens are the caller's to clear.
void Runtime::RemoveRoots(bool keptToo) {
    bulkRemoval_ = true;
    // Marking runs no hook, so the roots stay as they are while they are walked.
    for (GameObject* root : roots_)
        if (keptToo || !root->kept_) Remove(*root);
    bulkRemoval_ = false;
    byName_.Clear();
    for (auto& o : objects_)
        if (!o->removed_) Index(*o);
    sequences_.StopRemovedObjects();
}

void Runtime::Schedule(Component& owner, std::string_view op, float delay, float rate, bool repeat) {
    if (owner.IsRemoved()) return;  // a removed component (or a stand-in) gets no calls
    scheduled_.push_back({&owner, std::string(op), clock_.time + delay, rate, repeat});
}

void Runtime::CancelScheduled(const Component& owner, std::string_view op) {
    for (Scheduled& s : scheduled_)
        if (s.owner == &owner && s.op == op) s.cancelled = true;
}

bool Runtime::IsScheduled(const Component& owner, std::string_view op) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(),
                       [&](const Scheduled& s) { return s.owner == &owner && s.op == op && !s.cancelled; });
}

Component& Runtime::StandInComponent(const ComponentClass& c) {
    standIns_.push_back(std::make_unique<GameObject>(*this, "(stand-in)"));
    GameObject& holder = *standIns_.back();
    holder.activeSelf_ = false;
    std::unique_ptr<Component> made = c.Make();
    made->object_ = &holder;
    made->removed_ = true;  // never tracked, never called
    holder.components_.push_back(std::move(made));
    return *holder.components_.back();
}

GameObject& Runtime::StandInObject(std::string_view name) {
    Log::Warning("scene object \"" + std::string(name) + "\" not found; using a stand-in");
    standIns_.push_back(std::make_unique<GameObject>(*this, std::string(name)));
    GameObject& o = *standIns_.back();
    o.activeSelf_ = false;
    o.removed_ = true;  // added components are never called
    return o;
}

// ---- The frame -------------------------------------------------------------------------

void Runtime::Frame(float dt) {
    // 1. time
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.realtime += dt;
    clock_.fixedOwed += clock_.deltaTime;
    if (services_) services_->FrameStart(*this);
    // 2. scene load
    LoadPendingScene();
    // 3. starts
    StartNewComponents();
    // 4. physics
    RunFixedSteps();
    // 5. input
    input_->Dispatch();
    // 6. every-frame hooks
    RunUpdates();
    // 7. sequences, then scheduled operations
    sequences_.ResumeDue(clock_.time, clock_.realtime, clock_.frameCount);
    RunScheduled();
    // 8. tweens
    tweens_->Advance(clock_.deltaTime);
    // 9. end of frame
    sequences_.ResumeEndOfFrame(clock_.frameCount);
    // 10. removals
    FlushRemovals();
}

void Runtime::Advance(float seconds) {
    const long long frames = static_cast<long long>(seconds / kFrameTime + 0.5);
    for (long long i = 0; i < frames; ++i) Frame(kFrameTime);
}

void Runtime::LoadPendingScene() {
    if (!scenes_.pending_) return;
    const std::string name = *scenes_.pending_;
    scenes_.pending_.reset();
    std::function<std::optional<std::string>(Runtime&)> build;
    if (scenes_.preparer_) {
        Scenes::Prepared prepared = scenes_.preparer_(*this, name);
        if (prepared.error) {
            RefuseScene(*prepared.error);
            return;
        }
        build = std::move(prepared.build);
    } else if (scenes_.builder_) {
        build = [this, &name](Runtime&) { return scenes_.builder_(*this, name); };
    }
    UnloadScene();
    // Between scenes the picture waits anyway: the coins and unlocks of the scene that ended
    // go from the -wal file into the database file.
    if (settings_) settings_->Checkpoint();
    scenes_.active_ = name;
    scenes_.lastError_.reset();
    if (build) {
        if (auto error = build(*this)) {
            scenes_.lastError_ = error;  // the caller reports it: the executable stops with it
            return;
        }
    }
    if (scenes_.onLoaded_) scenes_.onLoaded_(name);
}

// Nothing of the refused scene was built and nothing of the running one went.
void Runtime::RefuseScene(const std::string& error) {
    if (scenes_.active_.empty()) {
        scenes_.lastError_ = error;  // the first scene: nothing runs, the executable stops
        return;
    }
    Log::Diagnostic(error + "; the running scene keeps running");
}

// Everything but the kept objects goes: hooks OnDisable and OnDestroy run for the removed
// components, then their memory is freed with the graveyard of the old scene.
void Runtime::UnloadScene() {
    RemoveRoots(false);
    timedRemovals_.clear();
    tweens_->Clear();
    input_->Clear();
    FlushRemovals();
    // Calls scheduled on what goes with the scene go first, while their owners still exist.
    for (Scheduled& s : scheduled_)
        if (s.owner->IsRemoved()) s.cancelled = true;
    std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled; });
    graveyard_.clear();
    deadComponents_.clear();
    standIns_.clear();
}

void Runtime::StartNewComponents() {
    // Index loop: a Start may add components; those start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    // Components that were not startable stay pending until they are.
    std::erase_if(pendingStart_, [](Component* c) { return c->started_ || c->removed_; });
}

void Runtime::RunFixedSteps() {
    constexpr double step = Clock::fixedDeltaTime;
    while (clock_.fixedOwed + 1e-7 >= step) {
        clock_.fixedOwed -= step;
        inFixedStep_ = true;
        const size_t n = fixedUpdaters_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdaters_[i];
            if (c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        physics_->Step(Clock::fixedDeltaTime);
        inFixedStep_ = false;
    }
}

void Runtime::RunUpdates() {
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->IsActiveAndEnabled()) c->Update();
    }
}

void Runtime::RunScheduled() {
    const size_t n = scheduled_.size();
    for (size_t i = 0; i < n; ++i) {
        // Copy what is needed: the call may schedule more and grow the vector.
        if (scheduled_[i].cancelled || scheduled_[i].owner->IsRemoved()) {
            scheduled_[i].cancelled = true;
            continue;
        }
        if (clock_.time + 1e-7 < scheduled_[i].due) continue;
        Component* owner = scheduled_[i].owner;
        const std::string op = scheduled_[i].op;
        if (scheduled_[i].repeat) {
            scheduled_[i].due += std::max(scheduled_[i].rate, 1e-4f);
        } else {
            scheduled_[i].cancelled = true;
        }
        if (const OpInfo* info = owner->Class().FindOp(op)) {
            info->run(*owner, OpArg{});
        } else {
            Log::Diagnostic(owner->Class().Name() + " on \"" + owner->Object().Name() + "\" has no operation \"" + op +
                            "\" to invoke");
        }
    }
    std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled; });
    for (size_t i = 0; i < timedRemovals_.size(); ++i) {
        if (clock_.time + 1e-7 >= timedRemovals_[i].due) {
            GameObject* o = timedRemovals_[i].object;
            timedRemovals_.erase(timedRemovals_.begin() + static_cast<long>(i--));
            Remove(*o);
        }
    }
}

// Removed components get OnDisable (when they had OnEnable) and OnDestroy, leave their
// object's list and move to the graveyard; removed objects leave the tree. Hooks may remove
// more: those go in the next pass. Each list is compacted once per pass (by the removed
// flag, which every component and object marked so far carries), so a pass costs the
// lists' length, not their length times the removals.
void Runtime::FlushRemovals() {
    while (!removedComponents_.empty() || !removedObjects_.empty()) {
        // The lists being worked on take over the spare buffers, so that a pass allocates
        // nothing once a scene of the same size has gone before.
        std::vector<Component*> comps = std::exchange(removedComponents_, std::move(spareComponents_));
        for (Component* c : comps) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
        }
        std::vector<GameObject*> objs = std::exchange(removedObjects_, std::move(spareObjects_));
        auto gone = [](const Component* c) { return c->removed_; };
        std::erase_if(live_, gone);
        std::erase_if(updaters_, gone);
        std::erase_if(fixedUpdaters_, gone);
        std::erase_if(pendingStart_, gone);
        for (Scheduled& s : scheduled_)
            if (s.owner->removed_) s.cancelled = true;
        for (Component* c : comps) {
            auto& list = c->object_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                deadComponents_.push_back(std::move(*it));
                list.erase(it);
            }
        }
        DetachRemoved(objs);
        std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled; });
        comps.clear();
        objs.clear();
        spareComponents_ = std::move(comps);
        spareObjects_ = std::move(objs);
    }
}

// The removed objects `objs` (tops of removed subtrees) leave their parents' child lists
// (or the roots), and every removed object leaves objects_ for the graveyard, in order.
void Runtime::DetachRemoved(const std::vector<GameObject*>& objs) {
    if (objs.empty()) return;
    auto gone = [](const GameObject* o) { return o->removed_; };
    std::vector<GameObject*> parents;
    bool roots = false;
    for (GameObject* o : objs) {
        if (o->parent_ && !o->parent_->removed_) parents.push_back(o->parent_);
        else roots = true;
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (GameObject* p : parents) std::erase_if(p->children_, gone);
    if (roots) std::erase_if(roots_, gone);
    // In place, both in order: std::stable_partition would ask for a buffer as large as the
    // list, and a large request makes the allocator sweep every small block freed so far.
    size_t kept = 0;
    for (auto& o : objects_) {
        if (o->removed_) {
            graveyard_.push_back(std::move(o));
        } else {
            objects_[kept++] = std::move(o);
        }
    }
    objects_.resize(kept);
}

// ---- Helpers for game code ---------------------------------------------------------------

GameObject* Find(std::string_view name) { return Runtime::Current().Find(name); }

GameObject& FindOrStandIn(std::string_view name) {
    Runtime& rt = Runtime::Current();
    if (GameObject* o = rt.Find(name)) return *o;
    return rt.StandInObject(name);
}

const std::string& CurrentSceneName() { return Runtime::Current().SceneList().ActiveName(); }
void LoadScene(std::string_view name) { Runtime::Current().SceneList().Load(name); }
void LoadScene(int index) { Runtime::Current().SceneList().Load(index); }
int RandomRange(int lo, int hi) { return Runtime::Current().Rng().Range(lo, hi); }
float RandomRange(float lo, float hi) { return Runtime::Current().Rng().Range(lo, hi); }
double GameTime() { return Runtime::Current().Time().time; }

}  // namespace pawlour
