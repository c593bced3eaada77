// Physics: trigger contacts between box colliders, and 2D rigid bodies.
//
// What it must do.
// - Every enabled trigger box collider (isTrigger) of an active object is a sensor that
//   follows its object's transform; one that is no trigger takes no part in contacts. At each fixed step a pair of colliders that starts to overlap gets "enter"
//   once; a pair that goes on overlapping gets "stay" at every later step. Both go to the
//   live, enabled components of both objects (Component::OnTriggerEnter / OnTriggerStay),
//   each told the other collider.
// - Disabling or removing a collider, or deactivating its object, ends its contacts at once
//   with no further calls, also in the middle of a step's deliveries. Enabling it again
//   counts as a new collider: its overlaps begin with "enter".
// - A collider never touches the colliders of its own object, of its ancestors or of its
//   descendants: a tool and its tip move as one piece.
// - A 2D rigid body turns under the torque added since the last step (continuous force: its
//   effect scales with the step's duration), is slowed by its angular drag, never ends a step
//   faster than its maxAngularVelocity nor turns in a step by more than that speed allows,
//   and its rotation is written back to its object after the step.
// - Contacts are delivered in a deterministic order: by the pair of the colliders' serial
//   numbers, which follow the order in which colliders were enabled.
//
// Assumptions. The runtime calls Step once per 0.02 s of scaled game time, so a time scale of
// 0 stops everything. Contact callbacks may enable, disable, add and remove colliders and
// components, and move and deactivate objects. Most colliders stand still at most steps (the
// zones of a scene); a few move (the tools in the child's hand).
//
// Algorithm, per step.
// 1. Colliders follow their objects: a collider whose object's world transform, offset or
//    size changed since the last step takes its new box (centre, turn about z, scaled half
//    extents) and moves its leaf in Box2D's dynamic AABB tree; it is marked as moved. The
//    others are left alone. Rigid bodies take the angular velocity and drag of their
//    component and the pending torque.
// 2. New candidate pairs: the tree keeps a fattened box per leaf, stretched along its last
//    move, and puts a leaf back only when its box leaves the fat one. Each leaf put back (or
//    new) asks the tree for the leaves whose fat boxes meet its own; a pair of two such
//    leaves is taken from the one with the lower serial only.
// 3. The candidate pairs, kept sorted by key, are the previous ones plus the new ones. A pair
//    with a collider that left or lost its box goes. A pair of which neither collider moved
//    keeps its state: it cannot have changed. For every other pair, one whose fat boxes no
//    longer meet goes; the rest are tested exactly: the two bounding boxes first (enough
//    when both boxes are axis-aligned), then the separating axes of both boxes; boxes that
//    only touch overlap. A pair touches when it overlaps and was not one piece at the moment
//    it began to overlap.
// 4. The touching pairs are the candidates that touch, in key order. One that did not touch
//    at the last step gets enter; every other one gets stay. (A box that changes size is only
//    a moved one: its contacts go on as stays.)
// 5. Box2D steps the motion world of the rigid bodies for the step's duration; they write
//    their angular velocity and rotation back. The contacts are delivered.
//
// Data. Colliders and rigid bodies register themselves when they are enabled and leave when
// disabled; their records are stable on the heap, so a tree leaf and a pair point at their
// records. A collider that leaves takes its leaf out of the tree at once, but its record is
// only marked dead and freed at the next step, because a delivery in progress may still hold
// it. Every list that a step fills is a member kept from step to step, so a settled scene
// steps without allocating.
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
    struct Pair {
        std::uint64_t key;         ///< as Touch::key
        ColliderRecord* a;         ///< the collider with the lower serial
        ColliderRecord* b;         ///< the other one
        bool overlapping = false;  ///< the boxes overlapped when last tested
        bool touching = false;     ///< overlapping, and not one piece when the overlap began
        bool operator<(const Pair& o) const { return key < o.key; }
    };

    void FreeDeadRecords();
    void FollowObjects();
    void FollowObject(ColliderRecord& r);
    void Leave(ColliderRecord& r);
    void PushRigidBodies();
    void PullRigidBodies(float dt);
    void FindNewPairs();
    void UpdatePairs();
    bool Update(Pair& p);
    void DeliverContacts();
    void Deliver(ColliderRecord& to, ColliderRecord& other, bool enter);

    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  ///< in order of enabling
    std::vector<std::unique_ptr<BodyRecord>> bodies_;         ///< in order of enabling
    std::unordered_map<const BoxCollider*, ColliderRecord*> colliderOf_;
    std::unordered_map<const Rigidbody2D*, BodyRecord*> bodyOf_;
    std::vector<Touch> touching_;  ///< the touching pairs, sorted by key
    std::vector<Pair> pairs_;      ///< the candidate pairs (their fat boxes meet), sorted by key
    std::vector<Pair> fresh_;      ///< candidate pairs found at this step
    std::vector<Pair> next_;       ///< the candidate pairs while they are put together
    std::uint32_t nextSerial_ = 1;
    bool anyDead_ = false;
};

}  // namespace pawlour
