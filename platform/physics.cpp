#include "platform/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/components.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace pawlour {

namespace {
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// The longest move in one step that the tree takes for a slide, and stretches a leaf along.
constexpr float kLongestSlide = 0.5f;

// True when one object is the other or lies above it in the hierarchy.
bool SamePiece(const GameObject& a, const GameObject& b) {
    for (const GameObject* p = &a; p; p = p->Parent())
        if (p == &b) return true;
    for (const GameObject* p = b.Parent(); p; p = p->Parent())
        if (p == &a) return true;
    return false;
}

// A collider's box in the world: centre, unit axes (y is x turned a quarter left), half
// extents, and the axis-aligned bounds around it.
struct Box {
    Vec2 centre{0.f, 0.f};
    Vec2 axisX{1.f, 0.f};
    Vec2 axisY{0.f, 1.f};
    Vec2 half{0.f, 0.f};
    b2AABB bounds{};
    bool aligned = true;  ///< the axes are the world's: the bounds are the box itself
};

// Half the width of `b` seen along the unit direction `n`.
float Reach(const Box& b, Vec2 n) {
    return b.half.x * std::abs(glm::dot(b.axisX, n)) + b.half.y * std::abs(glm::dot(b.axisY, n));
}

// Boxes closer than this count as touching: placed by floating point, boxes that abut
// exactly would otherwise touch or not by chance.
constexpr float kTouchSlack = 10.f * b2_epsilon;

// True when the boxes overlap or touch. Two boxes apart have a separating axis among the
// four edge directions.
bool Overlap(const Box& a, const Box& b) {
    if (b.bounds.lowerBound.x - a.bounds.upperBound.x > kTouchSlack ||
        b.bounds.lowerBound.y - a.bounds.upperBound.y > kTouchSlack ||
        a.bounds.lowerBound.x - b.bounds.upperBound.x > kTouchSlack ||
        a.bounds.lowerBound.y - b.bounds.upperBound.y > kTouchSlack)
        return false;
    if (a.aligned && b.aligned) return true;
    const Vec2 d = b.centre - a.centre;
    for (Vec2 n : {a.axisX, a.axisY, b.axisX, b.axisY})
        if (std::abs(glm::dot(d, n)) > Reach(a, n) + Reach(b, n) + kTouchSlack) return false;
    return true;
}

std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }
}  // namespace

// The colliders' tree, and the Box2D world of the rigid bodies, stepped with the real
// duration. Each leaf of the tree points at its collider's record.
struct Physics::World {
    World() {
        // A lone spinning body never tunnels: no time-of-impact pass is needed.
        motion.SetContinuousPhysics(false);
    }
    b2DynamicTree tree;
    b2World motion{b2Vec2(0.f, 0.f)};
};

struct Physics::ColliderRecord {
    BoxCollider* collider = nullptr;  ///< what it follows
    int32 leaf = b2_nullNode;         ///< its leaf in the tree; none while the box has no area
    std::uint32_t serial = 0;         ///< order of enabling: sorts the contacts
    bool alive = true;                ///< false once it left the world
    bool placed = false;              ///< it has followed its object at least once
    bool moved = true;                ///< its box changed at this step (or it is new)
    bool reinserted = false;          ///< its leaf was made or put back at this step
    Box box;                          ///< where it was placed at the last step
    Placement seen{};                 ///< the inputs of the last placement
};

struct Physics::BodyRecord {
    Rigidbody2D* rigidbody = nullptr;
    b2Body* body = nullptr;
    bool alive = true;
    float mass = 0.f;     ///< mass data last given to Box2D
    float inertia = 0.f;
    float startAngle = 0.f;  ///< the object's z angle (degrees) when the step began
};

Physics::Physics() : world_(std::make_unique<World>()) {}

Physics::~Physics() = default;

void Physics::Clear() {
    colliders_.clear();
    bodies_.clear();
    colliderOf_.clear();
    bodyOf_.clear();
    anyDead_ = false;
    // A fresh world frees every leaf, body and contact at once.
    world_ = std::make_unique<World>();
    touching_.clear();
    pairs_.clear();
    fresh_.clear();
    next_.clear();
}

// ---- Registration --------------------------------------------------------------------------

void Physics::Add(BoxCollider& c) {
    if (colliderOf_.contains(&c)) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &c;
    record->serial = nextSerial_++;
    colliderOf_[&c] = record.get();
    colliders_.push_back(std::move(record));
}

void Physics::Remove(BoxCollider& c) {
    auto it = colliderOf_.find(&c);
    if (it == colliderOf_.end()) return;
    Leave(*it->second);
}

// The collider is out at once: no leaf, no further calls. Its record stays until the next
// step, since a delivery in progress may hold it.
void Physics::Leave(ColliderRecord& r) {
    colliderOf_.erase(r.collider);
    if (r.leaf != b2_nullNode) world_->tree.DestroyProxy(r.leaf);
    r.leaf = b2_nullNode;
    r.alive = false;
    anyDead_ = true;
}

void Physics::Add(Rigidbody2D& b) {
    if (bodyOf_.contains(&b)) return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &b;
    bodyOf_[&b] = record.get();
    bodies_.push_back(std::move(record));
}

void Physics::Remove(Rigidbody2D& b) {
    auto it = bodyOf_.find(&b);
    if (it == bodyOf_.end()) return;
    it->second->alive = false;
    anyDead_ = true;
    bodyOf_.erase(it);
}

// ---- The step ------------------------------------------------------------------------------

void Physics::Step(float dt) {
    FollowObjects();
    PushRigidBodies();
    FindNewPairs();
    UpdatePairs();
    FreeDeadRecords();
    world_->motion.Step(dt, kVelocityIterations, kPositionIterations);
    PullRigidBodies(dt);
    DeliverContacts();
}

// Records of colliders or bodies that left go now, with the rigid bodies' Box2D bodies. No
// delivery is running and no pair names a dead collider any more, so nothing holds them.
void Physics::FreeDeadRecords() {
    if (!anyDead_) return;
    anyDead_ = false;
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderRecord>& r) { return !r->alive; });
    std::erase_if(bodies_, [&](const std::unique_ptr<BodyRecord>& r) {
        if (r->alive) return false;
        if (r->body) world_->motion.DestroyBody(r->body);
        return true;
    });
}

void Physics::FollowObjects() {
    for (auto& r : colliders_)
        if (r->alive) FollowObject(*r);
}

// Places the collider's box where its object puts it: centre, turn about z and the scaled
// extent. A box with no area has no leaf and touches nothing.
void Physics::FollowObject(ColliderRecord& r) {
    BoxCollider& c = *r.collider;
    if (!c.IsActiveAndEnabled()) {
        // Removal marks a collider at once but disables it only at the end of the frame.
        Leave(r);
        return;
    }
    r.reinserted = false;
    const Mat4& m = c.Object().LocalToWorld();
    // What the placement depends on; most colliders stand still, and comparing this is
    // cheaper than working the placement out.
    const Placement seen{m[0].x, m[0].y, m[1].x, m[1].y, m[3].x, m[3].y, c.offset.x, c.offset.y, c.size.x, c.size.y};
    if (r.placed && seen == r.seen) {
        r.moved = false;
        return;
    }
    r.seen = seen;
    r.placed = true;
    r.moved = true;
    const Vec3 centre3 = Vec3(m * glm::vec4(c.offset, 1.f));
    const Vec2 scaledX{m[0].x, m[0].y};
    const Vec2 scaledY{m[1].x, m[1].y};
    const float lengthX = glm::length(scaledX);
    Box b;
    b.centre = {centre3.x, centre3.y};
    b.half = {lengthX * std::abs(c.size.x) * 0.5f, glm::length(scaledY) * std::abs(c.size.y) * 0.5f};
    const Vec2 previous = r.box.centre;
    r.box = b;
    if (!(b.half.x > 0.f && b.half.y > 0.f && std::isfinite(b.half.x) && std::isfinite(b.half.y) &&
          std::isfinite(b.centre.x) && std::isfinite(b.centre.y))) {
        if (r.leaf != b2_nullNode) world_->tree.DestroyProxy(r.leaf);
        r.leaf = b2_nullNode;
        return;
    }
    // The box turns with the object's x axis; its y axis stays square to it.
    b.axisX = scaledX / lengthX;
    b.axisY = {-b.axisX.y, b.axisX.x};
    b.aligned = b.axisX.x == 0.f || b.axisX.y == 0.f;
    const Vec2 reach{Reach(b, {1.f, 0.f}), Reach(b, {0.f, 1.f})};
    b.bounds.lowerBound.Set(b.centre.x - reach.x, b.centre.y - reach.y);
    b.bounds.upperBound.Set(b.centre.x + reach.x, b.centre.y + reach.y);
    r.box = b;
    if (r.leaf == b2_nullNode) {
        r.leaf = world_->tree.CreateProxy(b.bounds, &r);
        r.reinserted = true;
    } else {
        // Stretched along the move, the fat box holds a steady slide for a few steps. A jump
        // (a tool put down where the finger pressed) says nothing of the next move, and a
        // box stretched by it would stay huge while the tool rests.
        b2Vec2 move(b.centre.x - previous.x, b.centre.y - previous.y);
        if (move.LengthSquared() > kLongestSlide * kLongestSlide) move.SetZero();
        r.reinserted = world_->tree.MoveProxy(r.leaf, b.bounds, move);
    }
}

void Physics::PushRigidBodies() {
    b2World& w = world_->motion;
    for (auto& r : bodies_) {
        if (!r->alive) continue;
        Rigidbody2D& rb = *r->rigidbody;
        if (!rb.IsActiveAndEnabled()) {
            bodyOf_.erase(&rb);
            r->alive = false;
            anyDead_ = true;
            continue;
        }
        if (!r->body) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0.f;
            def.allowSleep = false;  // a slow turn must keep turning under its drag
            r->body = w.CreateBody(&def);
        }
        if (rb.mass != r->mass || rb.inertia != r->inertia) {
            b2MassData md;
            md.mass = rb.mass;
            md.center.SetZero();
            md.I = rb.inertia;
            r->body->SetMassData(&md);
            r->mass = rb.mass;
            r->inertia = rb.inertia;
        }
        // The object's transform is the truth between steps: game code may turn it.
        GameObject& o = rb.Object();
        const Vec3 p = o.Position();
        r->startAngle = o.EulerAngles().z;
        r->body->SetTransform(b2Vec2(p.x, p.y), glm::radians(r->startAngle));
        r->body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        r->body->SetAngularVelocity(glm::radians(rb.angularVelocity));
        r->body->SetAngularDamping(rb.angularDrag);
        // Torque ÷ inertia is counted in degrees per second squared, like the velocity.
        r->body->ApplyTorque(glm::radians(rb.PendingTorque()), true);
        rb.ClearPendingTorque();
    }
}

// Box2D turns a body by the speed it reached in the step, torque included, before the bound
// is applied; a body pushed past its bound would be drawn turning faster than it may. So a
// body that ended the step too fast turns by its bounded speed instead, as Box2D would have
// turned it at that speed.
void Physics::PullRigidBodies(float dt) {
    for (auto& r : bodies_) {
        if (!r->alive || !r->body) continue;
        Rigidbody2D& rb = *r->rigidbody;
        const float speed = glm::degrees(r->body->GetAngularVelocity());
        rb.angularVelocity = std::clamp(speed, -rb.maxAngularVelocity, rb.maxAngularVelocity);
        const float angle = rb.angularVelocity == speed ? glm::degrees(r->body->GetAngle())
                                                         : r->startAngle + rb.angularVelocity * dt;
        GameObject& o = rb.Object();
        const Vec3 e = o.EulerAngles();
        o.SetEulerAngles({e.x, e.y, angle});
    }
}

// The candidate pairs that begin at this step, sorted, into fresh_: those of every leaf made
// or put back with the leaves whose fat boxes meet its fat box.
void Physics::FindNewPairs() {
    fresh_.clear();
    struct Query {
        Physics::ColliderRecord* self;
        const b2DynamicTree* tree;
        std::vector<Pair>* fresh;
        bool QueryCallback(int32 leaf) {
            auto* other = static_cast<Physics::ColliderRecord*>(tree->GetUserData(leaf));
            if (other == self) return true;
            // Two leaves put back at this step meet in the query of the older one.
            if (other->reinserted && other->serial < self->serial) return true;
            if (self->serial < other->serial) {
                fresh->push_back({KeyOf(self->serial, other->serial), self, other});
            } else {
                fresh->push_back({KeyOf(other->serial, self->serial), other, self});
            }
            return true;
        }
    };
    b2DynamicTree& tree = world_->tree;
    for (auto& r : colliders_) {
        if (!r->alive || !r->reinserted) continue;
        Query q{r.get(), &tree, &fresh_};
        tree.Query(&q, tree.GetFatAABB(r->leaf));
    }
    std::sort(fresh_.begin(), fresh_.end());
}

// Tests a pair of which a collider moved; true when it begins to touch. A pair keeps
// touching or not touching while it goes on overlapping, whatever the hierarchy does
// meanwhile.
bool Physics::Update(Pair& p) {
    const bool was = p.overlapping;
    p.overlapping = Overlap(p.a->box, p.b->box);
    if (!p.overlapping) {
        p.touching = false;
        return false;
    }
    if (was) return false;
    p.touching = !SamePiece(p.a->collider->Object(), p.b->collider->Object());
    return p.touching;
}

// The candidate pairs now (the previous ones that still hold, and the fresh ones) and from
// them the touching pairs, both in key order.
void Physics::UpdatePairs() {
    next_.clear();
    touching_.clear();
    const b2DynamicTree& tree = world_->tree;
    auto keep = [&](Pair& p, bool enter) {
        next_.push_back(p);
        if (p.touching) touching_.push_back({p.key, p.a, p.b, enter});
    };
    auto fresh = fresh_.begin();
    for (Pair& p : pairs_) {
        for (; fresh != fresh_.end() && fresh->key < p.key; ++fresh) keep(*fresh, Update(*fresh));
        if (fresh != fresh_.end() && fresh->key == p.key) ++fresh;  // already a candidate
        if (!p.a->alive || !p.b->alive || p.a->leaf == b2_nullNode || p.b->leaf == b2_nullNode) continue;
        if (!p.a->moved && !p.b->moved) {
            keep(p, false);
            continue;
        }
        if (!b2TestOverlap(tree.GetFatAABB(p.a->leaf), tree.GetFatAABB(p.b->leaf))) continue;
        keep(p, Update(p));
    }
    for (; fresh != fresh_.end(); ++fresh) keep(*fresh, Update(*fresh));
    pairs_.swap(next_);
}

// A handler that ends a contact only skips the rest of that contact's calls; the pair leaves
// the list at the next step.
void Physics::DeliverContacts() {
    for (size_t i = 0; i < touching_.size(); ++i) {
        const Touch t = touching_[i];
        Deliver(*t.a, *t.b, t.enter);
        Deliver(*t.b, *t.a, t.enter);
    }
}

void Physics::Deliver(ColliderRecord& to, ColliderRecord& other, bool enter) {
    auto live = [](const ColliderRecord& r) { return r.alive && r.collider->IsActiveAndEnabled(); };
    GameObject& o = to.collider->Object();
    // Components added by a handler join at the next step.
    const size_t n = o.Components().size();
    for (size_t i = 0; i < n; ++i) {
        if (!live(to) || !live(other)) return;
        Component& c = *o.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        if (enter) {
            c.OnTriggerEnter(*other.collider);
        } else {
            c.OnTriggerStay(*other.collider);
        }
    }
}

// ---- The components' side -------------------------------------------------------------------

// Only triggers take part in contacts; a collider that is no trigger is a box for presses.
void BoxCollider::OnEnable() {
    if (isTrigger) Object().Owner().PhysicsWorld().Add(*this);
}
void BoxCollider::OnDisable() { Object().Owner().PhysicsWorld().Remove(*this); }
void Rigidbody2D::OnEnable() { Object().Owner().PhysicsWorld().Add(*this); }
void Rigidbody2D::OnDisable() { Object().Owner().PhysicsWorld().Remove(*this); }

}  // namespace pawlour
