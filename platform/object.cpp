/*
 * Runs the life of components and the object tree they hang on. Changes of activity, parent or
 * enabled state end in Activate and Deactivate, which call the hooks and queue pending starts with
 * the Runtime; sequences and scheduled calls are handed to it as well. World matrices are cached
 * and recomputed on demand after a change marks them dirty. Hooks may change the tree while it is
 * being walked, so flags are set before hooks run and checked again afterwards, and removal only
 * marks a component.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {

// ---- Component -------------------------------------------------------------------------

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; Activate reads it when the object becomes
    // active.
    if (!object_ || removed_ || !object_->ActiveInHierarchy()) return;
    if (enabled) {
        object_->Activate(*this);
    } else {
        object_->Deactivate(*this);
    }
}

void Component::StartSequence(Sequence seq, std::string_view name) {
    if (removed_ || !object_ || !object_->ActiveInHierarchy()) {
        // An inactive owner cannot run a sequence: it would end at once.
        Log::Warning("sequence \"" + std::string(name) + "\" not started: \"" +
                     (object_ ? object_->Name() : std::string("?")) + "\" is inactive");
        return;
    }
    object_->Owner().Sequences().Start(*this, std::move(seq), name);
}

void Component::StartSequence(std::string_view op, const OpArg& arg) {
    const OpInfo* info = Class().FindOp(op);
    // An operation that exists but is not a sequence is refused too.
    if (!info || !info->sequence) {
        Log::Diagnostic(Class().Name() + " on \"" + (object_ ? object_->Name() : std::string("?")) +
                        "\" has no sequence \"" + std::string(op) + "\"");
        return;
    }
    info->run(*this, arg);
}

// This and the calls below use object_ unchecked, so the component must already be attached: they
// cannot be used in its constructor.
void Component::StopSequence(std::string_view name) { object_->Owner().Sequences().Stop(*this, name, true); }

void Component::StopAllSequences() { object_->Owner().Sequences().Stop(*this); }

void Component::Invoke(std::string_view op, float delay) { object_->Owner().Schedule(*this, op, delay, 0.f, false); }

void Component::InvokeRepeating(std::string_view op, float delay, float rate) {
    object_->Owner().Schedule(*this, op, delay, rate, true);
}

void Component::CancelInvoke(std::string_view op) { object_->Owner().CancelScheduled(*this, op); }

bool Component::IsInvoking(std::string_view op) const { return object_->Owner().IsScheduled(*this, op); }

namespace detail {
void StartNamedSequence(Component& owner, std::string_view name, Sequence seq) {
    owner.StartSequence(std::move(seq), name);
}
}  // namespace detail

// ---- GameObject ------------------------------------------------------------------------

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), serial_(NextSerial()) {}

void GameObject::SetName(std::string name) {
    // The index finds an object by hashing its current name, so it must leave under the old name
    // before that changes. It rejoins behind the others of the new name.
    if (!removed_) runtime_->Unindex(*this);
    name_ = std::move(name);
    if (!removed_) runtime_->Index(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Walks down from this object, waking and enabling (or disabling) the components of every
// object whose hierarchy state changes. Parents before children, components in order.
void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !removed_;
    // The walk stops where nothing changes: a child switched off itself stays off, and its subtree
    // is not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // A component added by a hook has already been activated by AddComponent; the flags in
        // Activate keep Awake and OnEnable from running again when the loop reaches it.
        Component& c = *components_[i];
        if (c.removed_) continue;
        if (now) {
            Activate(c);
        } else {
            Deactivate(c);
        }
    }
    // Sequences stop after the OnDisable hooks, so one cannot outlive the object's active time.
    // Disabling a single component does not stop its sequences here.
    if (!now) runtime_->Sequences().StopObject(*this);
    // Copy: a hook may reparent children.
    const std::vector<GameObject*> kids = children_;
    // Passes the current state, not `now`, because a hook may have switched this object again.
    for (GameObject* k : kids) k->RefreshActive(activeInHierarchy_);
}

// Awake runs on first activation whether or not the component is enabled; OnEnable and
// the pending start only for an enabled one.
void GameObject::Activate(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so an activation from within Awake does not run it twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have removed or disabled the component, or deactivated the object.
    if (c.removed_ || !c.enabled_ || !activeInHierarchy_) return;
    if (!c.enableCalled_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_) runtime_->pendingStart_.push_back(&c);
}

void GameObject::Deactivate(Component& c) {
    // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
    // neither.
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // A copy, taken while the old parent still applies; the cached matrix is recomputed after the
    // move.
    const Mat4 world = LocalToWorld();
    auto& siblings = parent_ ? parent_->children_ : runtime_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : runtime_->roots_).push_back(this);
    if (keepWorld) {
        // With an unrotated parent at x = 10 and scale 2, an object at world x = 14 and scale 1
        // gets local x = 2 and scale 0.5.
        const Mat4 local = parent_ ? glm::inverse(parent_->LocalToWorld()) * world : world;
        localPosition_ = Vec3(local[3]);
        // Column lengths are the scale; dividing them out leaves the rotation.
        Vec3 s{glm::length(Vec3(local[0])), glm::length(Vec3(local[1])), glm::length(Vec3(local[2]))};
        localScale_ = s;
        const glm::mat3 r{Vec3(local[0]) / s.x, Vec3(local[1]) / s.y, Vec3(local[2]) / s.z};
        localEuler_ = EulerFromQuat(glm::quat_cast(r));
    }
    MarkTransformDirty();
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (c->name_ == name) return c;
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child beats a direct second child. Inactive objects are found too.
        if (GameObject* d = c->FindChild(name)) return d;
    }
    return nullptr;
}

void GameObject::MarkSubtreeDirty() {
    if (worldDirty_) {
        // Children are dirty too whenever this one is: the flag is set down the tree at once.
        bool allDirty = true;
        // A clean object can be attached under a dirty parent, so the children are checked before
        // the walk is cut short.
        for (GameObject* c : children_) allDirty = allDirty && c->worldDirty_;
        if (allDirty) return;
    }
    worldDirty_ = true;
    for (GameObject* c : children_) c->MarkTransformDirty();
}

void GameObject::SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    MarkTransformDirty();
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

const Mat4& GameObject::LocalToWorld() const {
    if (worldDirty_) {
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(QuatFromEuler(localEuler_)) *
                     glm::scale(Mat4(1.f), localScale_);
        // The parent is brought up to date first, so computing a child never leaves it clean below
        // a dirty parent.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 GameObject::Position() const { return parent_ ? Vec3(LocalToWorld()[3]) : localPosition_; }

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.f)) : world);
}

Quat GameObject::WorldRotation() const {
    // Built from the angles rather than the matrix, so scale does not distort it.
    const Quat local = QuatFromEuler(localEuler_);
    return parent_ ? parent_->WorldRotation() * local : local;
}

Vec3 GameObject::EulerAngles() const {
    // A root returns its angles as set, such as -90 or 450; a child's come back within [0, 360).
    if (!parent_) return localEuler_;
    return EulerFromQuat(WorldRotation());
}

void GameObject::SetEulerAngles(Vec3 worldDegrees) {
    if (!parent_) {
        SetLocalEulerAngles(worldDegrees);
        return;
    }
    const Quat parentRot = parent_->WorldRotation();
    // The dot product is the cosine of half the parent's angle, so turns below about 0.16° count
    // as none. The absolute value is needed because q and -q are the same rotation.
    if (glm::abs(glm::dot(parentRot, Quat(1, 0, 0, 0))) > 0.999999f) {
        SetLocalEulerAngles(worldDegrees);  // unrotated parent: keep the angles as given
        return;
    }
    SetLocalEulerAngles(EulerFromQuat(glm::inverse(parentRot) * QuatFromEuler(worldDegrees)));
}

void GameObject::Rotate(Vec3 degrees) {
    // Since z is applied first, adding to it is exact and skips the quaternion round trip. The sum
    // is not wrapped: 350 plus 20 stays 370.
    if (degrees.x == 0.f && degrees.y == 0.f) {
        SetLocalEulerAngles(localEuler_ + Vec3(0.f, 0.f, degrees.z));
        return;
    }
    SetLocalEulerAngles(EulerFromQuat(QuatFromEuler(localEuler_) * QuatFromEuler(degrees)));
}

Vec3 GameObject::LossyScale() const {
    const Mat4& m = LocalToWorld();
    Vec3 s{glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
    // Keep the sign of a mirrored local scale.
    Vec3 sign{1.f};
    for (const GameObject* o = this; o; o = o->parent_)
        for (int i = 0; i < 3; ++i)
            if (o->localScale_[i] < 0.f) sign[i] = -sign[i];
    return s * sign;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // The object still takes ownership, so the returned reference is valid, but no hook runs.
    if (removed_) {
        c.removed_ = true;
        return c;
    }
    runtime_->Track(c);
    // Awake and OnEnable can therefore run before the caller gets the reference.
    if (activeInHierarchy_) Activate(c);
    return c;
}

void GameObject::Remove(Component& component) {
    if (component.removed_ || component.object_ != this) return;
    // The component stays in components_, so loops in progress keep valid indices.
    component.removed_ = true;
    runtime_->Sequences().Stop(component);
    runtime_->removedComponents_.push_back(&component);
}

void GameObject::SendMessage(std::string_view op, const OpArg& arg) {
    // The order must match the alternatives of OpArg, whose index selects the entry.
    static constexpr ArgKind kinds[] = {ArgKind::None, ArgKind::Int, ArgKind::Float, ArgKind::String,
                                        ArgKind::Object};
    const ArgKind given = kinds[arg.index()];
    bool answered = false;
    // Index loop: an operation may add or remove components here.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Only removal is checked: disabled components and those of inactive objects still receive
        // the operation.
        if (c.removed_) continue;
        const OpInfo* info = c.Class().FindOp(op);
        if (!info) continue;
        // Set before the argument check, so a mismatch is reported once and not also as
        // unanswered.
        answered = true;
        if (info->arg != given) {
            Log::Diagnostic(c.Class().Name() + "." + std::string(op) + " on \"" + name_ +
                            "\" takes another argument; not called");
            continue;
        }
        info->run(c, arg);
    }
    // A press or a completion that reaches nothing would otherwise be silent.
    if (!answered) Log::Diagnostic("no component of \"" + name_ + "\" answers the operation \"" + std::string(op) + "\"");
}

Component& GameObject::StandIn(const ComponentClass& c) {
    Log::Warning("object \"" + name_ + "\" has no " + c.Name() + "; using a stand-in");
    return runtime_->StandInComponent(c);
}

}  // namespace pawlour
