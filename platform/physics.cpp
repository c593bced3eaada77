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
// Box2D rounds a polygon by this radius; the box is made smaller by it so that the rounded
// shape has the collider's own extent.
constexpr float kSkin = b2_polygonRadius;
constexpr float kSmallestCore = 0.001f;

// True when one object is the other or lies above it in the hierarchy.
bool SamePiece(const GameObject& a, const GameObject& b) {
    for (const GameObject* p = &a; p; p = p->Parent())
        if (p == &b) return true;
    for (const GameObject* p = b.Parent(); p; p = p->Parent())
        if (p == &a) return true;
    return false;
}
}  // namespace

struct Physics::World {
    b2World world{b2Vec2(0.f, 0.f)};
};

struct Physics::ColliderRecord {
    BoxCollider* collider = nullptr;  ///< what it follows
    b2Body* body = nullptr;           ///< made at its first step
    b2Fixture* fixture = nullptr;     ///< nullptr while the box has no area
    std::uint32_t serial = 0;         ///< order of enabling: sorts the contacts
    bool alive = true;                ///< false once it left the world
    Vec2 centre{0.f, 0.f};            ///< placement at the last step
    float angle = 0.f;                ///< radians
    Vec2 half{-1.f, -1.f};            ///< half extents in world units; negative: no shape yet
};

struct Physics::BodyRecord {
    Rigidbody2D* rigidbody = nullptr;
    b2Body* body = nullptr;
    bool alive = true;
    float mass = 0.f;     ///< mass data last given to Box2D
    float inertia = 0.f;
};

Physics::Physics() : world_(std::make_unique<World>()) {}

Physics::~Physics() = default;

void Physics::Clear() {
    colliders_.clear();
    bodies_.clear();
    colliderOf_.clear();
    bodyOf_.clear();
    touching_.clear();
    before_.clear();
    anyDead_ = false;
    // A fresh world frees every body, fixture and contact at once.
    world_ = std::make_unique<World>();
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
    it->second->alive = false;
    anyDead_ = true;
    colliderOf_.erase(it);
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
    FreeDeadRecords();
    world_->world.Step(dt, kVelocityIterations, kPositionIterations);
    PullRigidBodies();
    CollectTouches();
    DeliverContacts();
}

// Records of colliders or bodies that left go now, with their Box2D bodies (and so their
// contacts). No delivery is running, so nothing holds them.
void Physics::FreeDeadRecords() {
    if (!anyDead_) return;
    anyDead_ = false;
    b2World& w = world_->world;
    std::erase_if(colliders_, [&](const std::unique_ptr<ColliderRecord>& r) {
        if (r->alive) return false;
        if (r->body) w.DestroyBody(r->body);
        return true;
    });
    std::erase_if(bodies_, [&](const std::unique_ptr<BodyRecord>& r) {
        if (r->alive) return false;
        if (r->body) w.DestroyBody(r->body);
        return true;
    });
}

void Physics::FollowObjects() {
    for (auto& r : colliders_)
        if (r->alive) FollowObject(*r);
}

// Places the collider's body where its object puts the box: centre, turn about z and the
// scaled extent. Only a body that moved is woken.
void Physics::FollowObject(ColliderRecord& r) {
    BoxCollider& c = *r.collider;
    if (!c.IsActiveAndEnabled()) {
        // Removal marks a collider at once but disables it only at the end of the frame.
        colliderOf_.erase(&c);
        r.alive = false;
        anyDead_ = true;
        return;
    }
    const Mat4& m = c.Object().LocalToWorld();
    const Vec3 centre3 = Vec3(m * glm::vec4(c.offset, 1.f));
    const Vec2 centre{centre3.x, centre3.y};
    const Vec2 axisX{m[0].x, m[0].y};
    const Vec2 axisY{m[1].x, m[1].y};
    const Vec2 half{glm::length(axisX) * std::abs(c.size.x) * 0.5f, glm::length(axisY) * std::abs(c.size.y) * 0.5f};
    const float angle = std::atan2(axisX.y, axisX.x);

    b2World& w = world_->world;
    if (!r.body) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0.f;
        def.position.Set(centre.x, centre.y);
        def.angle = angle;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
        r.body = w.CreateBody(&def);
        r.centre = centre;
        r.angle = angle;
    }
    bool moved = false;
    if (half != r.half) {
        if (r.fixture) r.body->DestroyFixture(r.fixture);
        r.fixture = nullptr;
        r.half = half;
        if (half.x > 0.f && half.y > 0.f && std::isfinite(half.x) && std::isfinite(half.y)) {
            b2PolygonShape box;
            box.SetAsBox(std::max(half.x - kSkin, kSmallestCore), std::max(half.y - kSkin, kSmallestCore));
            b2FixtureDef fd;
            fd.shape = &box;
            fd.isSensor = true;
            fd.density = 1.f;
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
            r.fixture = r.body->CreateFixture(&fd);
        }
        moved = true;
    }
    if (centre != r.centre || angle != r.angle) {
        r.body->SetTransform(b2Vec2(centre.x, centre.y), angle);
        r.centre = centre;
        r.angle = angle;
        moved = true;
    }
    // A sleeping pair keeps its contact state, which is right when neither moved; sleepers
    // also cost the solver nothing.
    r.body->SetAwake(moved);
}

void Physics::PushRigidBodies() {
    b2World& w = world_->world;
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
        r->body->SetTransform(b2Vec2(p.x, p.y), glm::radians(o.EulerAngles().z));
        r->body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        r->body->SetAngularVelocity(glm::radians(rb.angularVelocity));
        r->body->SetAngularDamping(rb.angularDrag);
        // Torque ÷ inertia is counted in degrees per second squared, like the velocity.
        r->body->ApplyTorque(glm::radians(rb.PendingTorque()), true);
        rb.ClearPendingTorque();
    }
}

void Physics::PullRigidBodies() {
    for (auto& r : bodies_) {
        if (!r->alive || !r->body) continue;
        Rigidbody2D& rb = *r->rigidbody;
        rb.angularVelocity = glm::degrees(r->body->GetAngularVelocity());
        GameObject& o = rb.Object();
        const Vec3 e = o.EulerAngles();
        o.SetEulerAngles({e.x, e.y, glm::degrees(r->body->GetAngle())});
    }
}

void Physics::CollectTouches() {
    touching_.clear();
    for (b2Contact* c = world_->world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        auto* a = reinterpret_cast<ColliderRecord*>(c->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<ColliderRecord*>(c->GetFixtureB()->GetUserData().pointer);
        if (!a->alive || !b->alive) continue;
        if (SamePiece(a->collider->Object(), b->collider->Object())) continue;
        if (b->serial < a->serial) std::swap(a, b);
        touching_.push_back({(std::uint64_t{a->serial} << 32) | b->serial, a, b});
    }
    std::sort(touching_.begin(), touching_.end());
}

// New pairs get enter, pairs of the previous step get stay. The previous keys are replaced
// before delivering, so a handler that ends a contact only skips the rest of its calls.
void Physics::DeliverContacts() {
    std::vector<std::uint64_t> previous;
    previous.swap(before_);
    before_.reserve(touching_.size());
    for (const Touch& t : touching_) before_.push_back(t.key);
    size_t j = 0;
    for (const Touch& t : touching_) {
        while (j < previous.size() && previous[j] < t.key) ++j;
        const bool enter = j == previous.size() || previous[j] != t.key;
        Deliver(*t.a, *t.b, enter);
        Deliver(*t.b, *t.a, enter);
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

void BoxCollider::OnEnable() { Object().Owner().PhysicsWorld().Add(*this); }
void BoxCollider::OnDisable() { Object().Owner().PhysicsWorld().Remove(*this); }
void Rigidbody2D::OnEnable() { Object().Owner().PhysicsWorld().Add(*this); }
void Rigidbody2D::OnDisable() { Object().Owner().PhysicsWorld().Remove(*this); }

}  // namespace pawlour
