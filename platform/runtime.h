// The runtime: the world of scene objects, time, scenes and the frame loop.
//
// One Runtime runs one game. Game code reaches the running one through Runtime::Current()
// and the short helpers at the end of this file (Find, CurrentSceneName, ...).
//
// The frame order, relied on by the game and its tests, is written down once, in Frame():
//   1. time advances (scaled by the time scale; real time by the unscaled frame time);
//      then what came in from outside is delivered (downloads, remote configuration,
//      advert networks: OutsideServices::FrameStart);
//   2. a pending scene load replaces the running scene;
//   3. components that have not started yet and are active start;
//   4. fixed physics steps, one per 0.02 s of scaled time owed: each step runs the
//      every-step hooks, then the physics world (contacts: enter, stay);
//   5. queued input events: pointer press, drag step, release, back key;
//   6. every-frame hooks;
//   7. timed sequences whose wait is over, then scheduled operations that are due;
//   8. tweens;
//   9. sequences waiting for the end of the frame;
//  10. deferred removals.
//
// Loops over objects, components, sequences and tweens are safe against the callbacks they
// run: additions made during a loop join at the next pass, removals only mark their target
// and take effect in step 10.
//
// Costs. Steps 4 and 6 walk only the components whose class has the hook (most have
// neither). Removing N objects, one at a time or a whole scene at an unload, costs O(N):
// the lists they leave are each compacted once per pass of step 10 (by the removed flag),
// never searched per object; a scene's unload marks everything first and then rebuilds the
// name index and ends the removed objects' sequences in one sweep each. Nor does an unload
// free or allocate per object beyond the objects and components themselves: the name index
// chains objects through themselves (platform/name_index.h), and the passes reuse their
// buffers, since one large request in the middle of thousands of frees makes the allocator
// sweep every small block freed so far (that sweep made 16,000 objects cost 14 times 4,000).
// The objects themselves live in slabs of slots (platform/slot_pool.h), side by side in the
// order they were made, so the passes over a scene and the tweens walk memory in a row.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/name_index.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/sequence.h"
#include "platform/slot_pool.h"
#include "platform/texts.h"

namespace pawlour {

class TweenEngine;
class Physics;
class Input;
class Assets;
class SettingsStore;
class OutsideServices;

/// Game time. Everything counts in seconds.
struct Clock {
    double time = 0.0;               ///< scaled game time since launch
    double realtime = 0.0;           ///< real time since launch (unscaled frame times summed)
    float deltaTime = 0.f;           ///< scaled duration of this frame
    float unscaledDeltaTime = 0.f;   ///< real duration of this frame
    float timeScale = 1.f;           ///< global scale of game time; 0 freezes it
    long long frameCount = 0;        ///< frames begun since launch
    static constexpr float fixedDeltaTime = 0.02f;  ///< physics step, scaled seconds
    double fixedOwed = 0.0;          ///< scaled time not yet covered by physics steps
};

/// The build's scene list and the loading of scenes.
class Scenes {
public:
    /// Builds the named scene's objects into the runtime; returns an error text or nothing.
    using Builder = std::function<std::optional<std::string>(Runtime&, const std::string& name)>;
    /// A scene read and checked, not built yet: an error line, or what builds it.
    struct Prepared {
        std::optional<std::string> error;
        std::function<std::optional<std::string>(Runtime&)> build;
    };
    /// Reads and checks the named scene while the running one still runs.
    using Preparer = std::function<Prepared(Runtime&, const std::string& name)>;

    /// Sets the scene list of the build; position 0 starts at launch.
    void SetBuild(std::vector<std::string> names) { build_ = std::move(names); }
    [[nodiscard]] const std::vector<std::string>& Build() const { return build_; }
    /// Sets the scenes that may follow each scene, by name (data/build.json's "next"): not a
    /// rule of the game, which loads what it loads, but what a painter gets ready while a
    /// scene runs, so that the next one shows at once.
    void SetFollowers(std::unordered_map<std::string, std::vector<std::string>> next) { followers_ = std::move(next); }
    /// The scenes that may follow `name` (none when it is not listed).
    [[nodiscard]] const std::vector<std::string>& Followers(const std::string& name) const;
    /// Sets what builds a scene's content: the running scene goes first, then it builds.
    void SetBuilder(Builder b) { builder_ = std::move(b); }
    /// Sets what reads a scene's content before the running scene goes (it wins over the
    /// builder). A scene that fails to read at the first load is LastError (the executable
    /// stops with it); during play it is refused: one diagnostic line, and the running scene
    /// keeps running, as with a name the build does not contain.
    void SetPreparer(Preparer p) { preparer_ = std::move(p); }

    /// Asks for the scene `name`; it replaces the running scene at the start of the next
    /// frame. A name the build does not contain writes one log line and changes nothing.
    /// Returns whether the request was taken.
    bool Load(std::string_view name);
    /// Asks for the scene at build position `index` (same rules).
    bool Load(int index);
    /// Name of the running scene ("" before the first load).
    [[nodiscard]] const std::string& ActiveName() const { return active_; }
    /// Every name asked for, taken or not, in order.
    [[nodiscard]] const std::vector<std::string>& Requests() const { return requests_; }
    /// The error of the last scene build that failed, if any.
    [[nodiscard]] const std::optional<std::string>& LastError() const { return lastError_; }
    /// Called with the scene's name after each scene load that happened (its objects are
    /// built); a tracer, so it must not change the game.
    void SetOnLoaded(std::function<void(const std::string& name)> onLoaded) { onLoaded_ = std::move(onLoaded); }

private:
    friend class Runtime;
    std::vector<std::string> build_;
    std::unordered_map<std::string, std::vector<std::string>> followers_;
    Builder builder_;
    Preparer preparer_;
    std::string active_;
    std::optional<std::string> pending_;
    std::vector<std::string> requests_;
    std::optional<std::string> lastError_;
    std::function<void(const std::string&)> onLoaded_;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime made most recently and still alive (runtimes nest like scopes).
    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static bool HasCurrent();

    // Objects.
    /// A new, active root object (or a child of `parent`, as its last child).
    GameObject& Create(std::string name, GameObject* parent = nullptr);
    /// A copy of `source` with its children and components, under `parent` (nullptr: a root),
    /// as its last child. Configured fields are copied; object fields that point into the
    /// copied tree point into the copy, others keep their target. The copy takes the
    /// template's active flag and wakes only once all of that is in place.
    GameObject& Clone(const GameObject& source, GameObject* parent = nullptr);
    /// Requests removal of `object` and its children at the end of the frame, or after
    /// `delay` scaled seconds.
    void Remove(GameObject& object, float delay = 0.f);
    /// The object named `name`: the first active one in creation order, else the first one.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    /// Every live object named `name`, in creation order.
    [[nodiscard]] std::vector<GameObject*> FindAll(std::string_view name) const;
    /// The first live component of type T in the scene, in creation order.
    template <class T>
    [[nodiscard]] T* FindComponent() const {
        for (Component* c : live_)
            if (!c->IsRemoved())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    /// Keeps `object` (a root) across scene loads.
    void KeepAcrossLoads(GameObject& object);
    /// The root objects in order.
    [[nodiscard]] const std::vector<GameObject*>& Roots() const { return roots_; }
    /// Every live object in creation order.
    [[nodiscard]] std::vector<GameObject*> Objects() const;
    /// True when `object` is a live object of this runtime, not removed, with `serial`
    /// (compares addresses only: `object` may point at freed memory).
    [[nodiscard]] bool IsLive(const GameObject* object, std::uint64_t serial) const;

    // Services.
    [[nodiscard]] Clock& Time() { return clock_; }
    [[nodiscard]] const Clock& Time() const { return clock_; }
    [[nodiscard]] Random& Rng() { return random_; }
    [[nodiscard]] Scenes& SceneList() { return scenes_; }
    [[nodiscard]] const Scenes& SceneList() const { return scenes_; }
    [[nodiscard]] SequenceRunner& Sequences() { return sequences_; }
    [[nodiscard]] TweenEngine& Tweens() { return *tweens_; }
    [[nodiscard]] Physics& PhysicsWorld() { return *physics_; }
    [[nodiscard]] Input& InputQueue() { return *input_; }
    /// The persistent settings: an empty in-memory store until UseSettings gives another.
    [[nodiscard]] SettingsStore& Settings();
    /// Makes `store` the runtime's settings store (the executable gives it the file's).
    void UseSettings(std::unique_ptr<SettingsStore> store);
    /// The shared sprites, clips and materials, read from the project's data/ until
    /// SetDataDir names another folder.
    [[nodiscard]] Assets& AssetLibrary();
    /// The outside services: with the default settings (nothing remote) until UseServices
    /// gives others.
    [[nodiscard]] OutsideServices& Services();
    /// Makes `services` the runtime's outside services (the executable gives the file's).
    void UseServices(std::unique_ptr<OutsideServices> services);
    /// The texts a parent reads, from the asset library's data folder, in English until a
    /// language is chosen.
    [[nodiscard]] TextCatalogue& Texts();

    // Scheduled operations (Component::Invoke and friends).
    void Schedule(Component& owner, std::string_view op, float delay, float rate, bool repeat);
    void CancelScheduled(const Component& owner, std::string_view op);
    [[nodiscard]] bool IsScheduled(const Component& owner, std::string_view op) const;

    /// Runs one frame of `dt` real seconds (see the frame order above).
    void Frame(float dt);
    /// Runs frames of 1/60 s until `seconds` of real time have passed.
    void Advance(float seconds);

    static constexpr float kFrameTime = 1.f / 60.f;  ///< headless frame length

private:
    friend class GameObject;
    friend class Component;

    Component& StandInComponent(const ComponentClass& c);
    GameObject& StandInObject(std::string_view name);
    friend GameObject& FindOrStandIn(std::string_view name);
    void LoadPendingScene();
    void RefuseScene(const std::string& error);
    void UnloadScene();
    void StartNewComponents();
    void RunFixedSteps();
    void RunUpdates();
    void RunScheduled();
    void FlushRemovals();
    void Track(Component& c);
    void Index(GameObject& o);
    void Unindex(GameObject& o);
    void MarkRemoved(GameObject& o);
    void RemoveRoots(bool keptToo);
    void DetachRemoved(const std::vector<GameObject*>& objs);
    GameObject& CloneInto(const GameObject& source, GameObject* parent,
                          std::unordered_map<const GameObject*, GameObject*>& map);

    struct Scheduled {
        Component* owner;
        std::string op;
        double due;
        float rate;
        bool repeat;
        bool cancelled = false;
    };
    struct TimedRemoval {
        GameObject* object;
        double due;
    };

    Clock clock_;
    Random random_;
    Scenes scenes_;
    SequenceRunner sequences_;
    std::unique_ptr<TweenEngine> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SettingsStore> settings_;  ///< made in memory on first use when not given
    std::unique_ptr<Assets> assets_;           ///< made on first use
    std::unique_ptr<TextCatalogue> texts_;  ///< made on first use
    std::unique_ptr<OutsideServices> services_;  ///< made on first use when not given

    using OwnedObject = std::unique_ptr<GameObject, SlotPool<GameObject>::Deleter>;
    SlotPool<GameObject> objectPool_;                         ///< where objects_ and graveyard_ live
    std::vector<OwnedObject> objects_;                        ///< live objects, creation order
    std::vector<GameObject*> roots_;                          ///< root objects in order
    std::vector<Component*> live_;                            ///< live components, creation order
    std::vector<Component*> updaters_;                        ///< those of live_ with an Update
    std::vector<Component*> fixedUpdaters_;                   ///< those of live_ with a FixedUpdate
    std::vector<Component*> pendingStart_;                    ///< added, not yet started
    std::vector<GameObject*> removedObjects_;                 ///< removal requested this frame
    std::vector<Component*> removedComponents_;               ///< removal requested this frame
    std::vector<GameObject*> spareObjects_;                   ///< empty; its buffer serves the next pass
    std::vector<Component*> spareComponents_;                 ///< empty; its buffer serves the next pass
    std::vector<OwnedObject> graveyard_;                      ///< removed objects, freed at unload
    std::vector<std::unique_ptr<Component>> deadComponents_;  ///< removed components, freed at unload
    std::vector<std::unique_ptr<GameObject>> standIns_;       ///< holders of stand-in components
    std::vector<Scheduled> scheduled_;
    std::vector<TimedRemoval> timedRemovals_;
    NameIndex byName_;                                        ///< live objects by name
    bool inFixedStep_ = false;
    bool bulkRemoval_ = false;  ///< marking a whole scene: index and sequences follow in one sweep
    Runtime* previous_ = nullptr;  ///< the runtime that was current before this one
};

// Short helpers for game code; all act on Runtime::Current().

/// The object named `name`, or nullptr.
[[nodiscard]] GameObject* Find(std::string_view name);
/// The object named `name`; when there is none, logs a warning and returns a detached,
/// inactive stand-in so that a gap in scene data never crashes.
[[nodiscard]] GameObject& FindOrStandIn(std::string_view name);
/// Name of the running scene.
[[nodiscard]] const std::string& CurrentSceneName();
/// Asks the runtime to load the scene `name`.
void LoadScene(std::string_view name);
/// Asks the runtime to load the scene at build position `index`.
void LoadScene(int index);
/// An integer in [lo, hi) from the shared generator.
[[nodiscard]] int RandomRange(int lo, int hi);
/// A float in [lo, hi] from the shared generator.
[[nodiscard]] float RandomRange(float lo, float hi);
/// Scaled game time since launch.
[[nodiscard]] double GameTime();

}  // namespace pawlour
