// Physics: trigger contacts between box colliders, and 2D rigid bodies.
//
// What it must do.
// - Every enabled box collider of an active object is a sensor that follows its object's
//   transform. At each fixed step a pair of colliders that starts to overlap gets "enter"
//   once; a pair that goes on overlapping gets "stay" at every later step. Both go to the
//   live, enabled components of both objects (Component::OnTriggerEnter / OnTriggerStay),
//   each told the other collider.
// - Disabling or removing a collider, or deactivating its object, ends its contacts at once
//   with no further calls, also in the middle of a step's deliveries. Enabling it again
//   counts as a new collider: its overlaps begin with "enter".
// - A collider never touches the colliders of its own object, of its ancestors or of its
//   descendants: a tool and its tip move as one piece.
// - A 2D rigid body turns under the torque added since the last step (continuous force: its
//   effect scales with the step's duration), is slowed by its angular drag, and its rotation
//   is written back to its object after the step.
// - Contacts are delivered in a deterministic order: by the pair of the colliders' serial
//   numbers, which follow the order in which colliders were enabled.
//
// Assumptions. The runtime calls Step once per 0.02 s of scaled game time, so a time scale of
// 0 stops everything. Contact callbacks may enable, disable, add and remove colliders and
// components, and move and deactivate objects.
//
// Algorithm, per step.
// 1. Bodies follow their objects: a collider's body takes its object's world position, turn
//    and scale (only bodies that moved are woken; the others sleep, and a contact between two
//    sleepers keeps its state, which cannot have changed). Rigid bodies take the angular
//    velocity and drag of their component and the pending torque.
// 2. Box2D steps its worlds: the trigger world for contacts only (duration 0: broadphase and
//    overlap tests, no solver), the motion world of the rigid bodies for the step's duration.
//    Collider bodies are dynamic with gravity scale 0 (Box2D makes no contact between two
//    non-dynamic bodies); as sensors they get no collision response. Box2D reports each
//    contact that begins or ends touching; bodies freed in step 1 end theirs too.
// 3. Rigid bodies write their angular velocity and rotation back.
// 4. The touching pairs, kept sorted by key, are the previous ones minus those that ended
//    plus those that began. A pair that began and was not there before gets enter; every
//    other one gets stay. (A box that changes size gets a new Box2D shape: its contacts end
//    and begin again in the same step, and so they go on as stays.)
//
// Data. Colliders and rigid bodies register themselves when they are enabled and leave when
// disabled; their records are stable on the heap, so a Box2D fixture points at its record.
// A record that leaves is only marked dead, and its body is freed at the next step, because
// a delivery in progress may still hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace pawlour {

class BoxCollider;
class Rigidbody2D;

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// One fixed step of `dt` scaled seconds: bodies follow their objects, the world steps,
    /// rigid bodies write their rotation back, contacts are delivered (enter, stay).
    void Step(float dt);
    /// Forgets every body and contact (the runtime ends).
    void Clear();

    /// Takes `c` into the world from the next step on (BoxCollider calls it when enabled).
    void Add(BoxCollider& c);
    /// Takes `c` out at once: no further contact calls (BoxCollider calls it when disabled).
    void Remove(BoxCollider& c);
    /// Takes `b` into the world from the next step on (Rigidbody2D calls it when enabled).
    void Add(Rigidbody2D& b);
    /// Takes `b` out at once (Rigidbody2D calls it when disabled).
    void Remove(Rigidbody2D& b);

    /// How many collider pairs touched at the last step.
    [[nodiscard]] int ContactCount() const { return static_cast<int>(touching_.size()); }

private:
    struct World;
    struct ColliderRecord;
    struct BodyRecord;
    struct Placement {
        float values[10];  ///< an object's turned and scaled axes and place, a box's offset and size
        bool operator==(const Placement&) const = default;
    };
    struct Touch {
        std::uint64_t key;   ///< lower serial in the high half, higher serial in the low half
        ColliderRecord* a;   ///< the collider with the lower serial
        ColliderRecord* b;   ///< the other one
        bool enter = false;  ///< began at this step
        bool operator<(const Touch& o) const { return key < o.key; }
    };

    void FreeDeadRecords();
    void FollowObjects();
    void FollowObject(ColliderRecord& r);
    void MakeBody(ColliderRecord& r, Vec2 centre, float angle);
    void Reshape(ColliderRecord& r, Vec2 half);
    void SetAwake(ColliderRecord& r, bool awake);
    void PushRigidBodies();
    void PullRigidBodies();
    void Began(ColliderRecord& a, ColliderRecord& b);
    void Ended(const ColliderRecord& a, const ColliderRecord& b);
    void UpdateTouches();
    void DeliverContacts();
    void Deliver(ColliderRecord& to, ColliderRecord& other, bool enter);

    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  ///< in order of enabling
    std::vector<std::unique_ptr<BodyRecord>> bodies_;         ///< in order of enabling
    std::unordered_map<const BoxCollider*, ColliderRecord*> colliderOf_;
    std::unordered_map<const Rigidbody2D*, BodyRecord*> bodyOf_;
    std::vector<Touch> touching_;        ///< the touching pairs, sorted by key
    std::vector<Touch> began_;           ///< pairs that began touching during this step
    std::vector<std::uint64_t> ended_;   ///< keys of pairs that stopped during this step
    std::uint32_t nextSerial_ = 1;
    bool anyDead_ = false;
};

}  // namespace pawlour
