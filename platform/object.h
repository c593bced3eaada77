// Scene objects and components.
//
// A scene object has a name, a tag, an active flag, a parent and ordered children, a
// transform (local position, rotation angles in degrees and scale; world values derived)
// and an ordered list of components. Objects are created and removed through the Runtime,
// which owns them.
//
// Activation. An object is active in the hierarchy when it and all its ancestors are active.
// Showing an object (SetActive(true)) wakes and enables the components of every object below
// it that becomes active; hiding it disables them and ends the timed sequences they own.
//
// Removal. Removing a component or an object takes effect at the end of the frame; from the
// moment of the request the removed thing gets no further hooks and Get<T>() no longer finds
// a removed component. The memory of removed objects and components is kept until the scene
// unloads, so a stale pointer held by game code reads dead state instead of freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"

namespace pawlour {

class Runtime;
class BoxCollider;
class Sequence;

class Component {
public:
    virtual ~Component() = default;

    /// The class record of the concrete class (PAWLOUR_COMPONENT provides it).
    [[nodiscard]] virtual const ComponentClass& Class() const = 0;

    /// The object that carries this component.
    [[nodiscard]] GameObject& Object() const { return *object_; }
    /// The component's own enabled flag (default true).
    [[nodiscard]] bool Enabled() const { return enabled_; }
    /// Enables or disables the component; calls OnEnable or OnDisable when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled, not removed, and on an object active in the hierarchy.
    [[nodiscard]] inline bool IsActiveAndEnabled() const;
    /// True once removal was requested (directly or with its object).
    [[nodiscard]] bool IsRemoved() const { return removed_; }

    // Lifecycle hooks, in the order the runtime calls them.
    virtual void Awake() {}        ///< first load: once, when its object is first active
    virtual void OnEnable() {}     ///< each time it becomes active and enabled
    virtual void Start() {}        ///< once, before its first frame
    virtual void Update() {}       ///< every frame while active and enabled
    virtual void FixedUpdate() {}  ///< every physics step while active and enabled
    virtual void OnDisable() {}    ///< each time it stops being active and enabled
    virtual void OnDestroy() {}    ///< once, at removal

    // Contacts and pointer events, delivered to every component of the object.
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}  ///< another collider came in
    virtual void OnTriggerStay(BoxCollider& /*other*/) {}   ///< another collider is still in
    virtual void OnPointerDown() {}  ///< the pointer pressed on this object's collider
    virtual void OnPointerDrag() {}  ///< once per frame while that press is held
    virtual void OnPointerUp() {}    ///< the press ended

    /// Runs `seq` on this component: at once to its first wait, then on frames. It ends when
    /// this component or its object is removed, the object is deactivated or the scene
    /// unloads. `name` lets StopSequence find it.
    void StartSequence(Sequence seq, std::string_view name = {});
    /// Starts the sequence operation `op` of this component's class by name.
    void StartSequence(std::string_view op, const OpArg& arg = {});
    /// Ends every sequence of this component started under `name`.
    void StopSequence(std::string_view name);
    /// Ends every sequence of this component.
    void StopAllSequences();

    /// Invokes the operation `op` on this component after `delay` scaled seconds.
    void Invoke(std::string_view op, float delay);
    /// Invokes `op` after `delay` and then every `rate` scaled seconds.
    void InvokeRepeating(std::string_view op, float delay, float rate);
    /// Cancels this component's scheduled calls of `op`.
    void CancelInvoke(std::string_view op);
    /// True while a call of `op` is scheduled on this component.
    [[nodiscard]] bool IsInvoking(std::string_view op) const;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* object_ = nullptr;  ///< owner, set when added
    bool enabled_ = true;           ///< own flag
    bool awoken_ = false;           ///< Awake ran
    bool started_ = false;          ///< Start ran
    bool enableCalled_ = false;     ///< OnEnable ran more recently than OnDisable
    bool removed_ = false;          ///< removal requested
};

// Aligned to a cache line: the fields a frame touches all lie in the object's first line.
class alignas(64) GameObject {
public:
    GameObject(Runtime& runtime, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] Runtime& Owner() const { return *runtime_; }
    /// A number no other object of the process has had: tells an object from a later one
    /// made at the same address (see ObjectRef).
    [[nodiscard]] std::uint64_t Serial() const { return serial_; }

    [[nodiscard]] const std::string& Name() const { return name_; }
    /// Renames the object; finding by name follows at once.
    void SetName(std::string name);
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    /// The object's own active flag.
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and under active ancestors only.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Shows (true) or hides (false) the object with its children.
    void SetActive(bool active);
    /// True once removal was requested.
    [[nodiscard]] bool IsRemoved() const { return removed_; }

    [[nodiscard]] GameObject* Parent() const { return parent_; }
    /// Moves the object under `parent` (nullptr: a root), as its last child. With
    /// `keepWorld` the world transform stays; otherwise the local one does.
    void SetParent(GameObject* parent, bool keepWorld = false);
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Child `index` in order; the index must be in range.
    [[nodiscard]] GameObject& Child(int index) const { return *children_.at(static_cast<size_t>(index)); }
    [[nodiscard]] const std::vector<GameObject*>& Children() const { return children_; }
    /// The first descendant (depth first) named `name`, or nullptr.
    [[nodiscard]] GameObject* FindChild(std::string_view name) const;

    // Transform. Local values are relative to the parent; world values are derived.
    [[nodiscard]] Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {  // inline: a tween writes it for thousands of objects a frame
        localPosition_ = p;
        MarkTransformDirty();
    }
    /// Local rotation angles in degrees, as last set (not wrapped).
    [[nodiscard]] Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    /// World position.
    [[nodiscard]] Vec3 Position() const;
    void SetPosition(Vec3 world);
    /// World rotation angles in degrees. For an object without a rotated parent these are the
    /// local angles as set; otherwise each lies in [0, 360).
    [[nodiscard]] Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 worldDegrees);
    /// Turns the object by `degrees` about its own axes.
    void Rotate(Vec3 degrees);
    /// World scale, ignoring rotation skew.
    [[nodiscard]] Vec3 LossyScale() const;
    /// Matrix from local to world space.
    [[nodiscard]] const Mat4& LocalToWorld() const;
    /// World rotation.
    [[nodiscard]] Quat WorldRotation() const;

    // Components.
    /// The first live component of type T, or nullptr.
    template <class T>
    [[nodiscard]] T* Get() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every live component of type T, in order.
    template <class T>
    [[nodiscard]] std::vector<T*> GetAll() const {
        std::vector<T*> all;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) all.push_back(t);
        return all;
    }
    /// The first live component of type T; when there is none, logs a warning naming this
    /// object and returns a detached stand-in, so a missing piece of scene data never crashes.
    template <class T>
    T& Need() {
        if (T* t = Get<T>()) return *t;
        return static_cast<T&>(StandIn(T::StaticClass()));
    }
    /// Adds a new component of type T; it wakes and is enabled at once when the object is
    /// active, and starts before its first frame.
    template <class T>
    T& Add() { return static_cast<T&>(AddComponent(T::StaticClass().Make())); }
    /// Adds a new component of class `c`.
    Component& Add(const ComponentClass& c) { return AddComponent(c.Make()); }
    /// Adds `component` (see Add).
    Component& AddComponent(std::unique_ptr<Component> component);
    /// Requests removal of `component` at the end of the frame.
    void Remove(Component& component);
    /// Requests removal of the first live component of type T, if any.
    template <class T>
    void Remove() {
        if (T* t = Get<T>()) Remove(*t);
    }
    /// All components in order, removed ones included until the end of the frame.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Runs the operation `op` on every live component here that has it. Components whose
    /// operation takes a different argument are skipped with a warning.
    void SendMessage(std::string_view op, const OpArg& arg = {});

private:
    friend class Runtime;
    friend class Component;
    friend class TweenEngine;
    friend class NameIndex;
    Component& StandIn(const ComponentClass& c);
    /// Marks the cached world matrices of this object and its subtree stale. Inline for the
    /// common case of a childless object already marked (moved again before anyone read it).
    void MarkTransformDirty() {
        if (worldDirty_ && children_.empty()) return;
        MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void RefreshActive(bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);

    // What a tween reads and writes every frame comes first, within the object's first cache
    // line: a scene of many bobbing objects is walked once a frame, one miss per object.
    bool activeSelf_ = true;                             ///< own flag
    bool activeInHierarchy_ = false;                     ///< derived; the runtime sets it on creation
    bool removed_ = false;                               ///< removal requested
    bool kept_ = false;                                  ///< survives scene loads
    mutable bool worldDirty_ = true;                     ///< world_ must be recomputed
    GameObject* parent_ = nullptr;                       ///< nullptr for a root
    std::vector<GameObject*> children_;                  ///< ordered
    Vec3 localPosition_{0.f};
    Vec3 localEuler_{0.f};
    Vec3 localScale_{1.f};
    Runtime* runtime_;
    std::vector<std::unique_ptr<Component>> components_; ///< ordered
    std::string name_;                                   ///< exact, case-sensitive
    GameObject* nextNamed_ = nullptr;                    ///< the next of this name in the runtime's index
    std::string tag_ = "Untagged";                       ///< compared by exact equality
    std::uint64_t serial_;                               ///< unique in the process
    mutable Mat4 world_{1.f};       ///< cached local-to-world
    /// The tween engine's index of this object's tweens: where its move, rotate and scale
    /// curve tweens sit in the engine (-1: none).
    struct TweenSlots {
        int curve[3] = {-1, -1, -1};
    } tweenSlots_;
};

// Inline: the frame loop and the contact step ask it of every component.
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->ActiveInHierarchy();
}

}  // namespace pawlour
