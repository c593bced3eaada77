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

// Two Box2D worlds. The trigger world holds the colliders' sensor bodies; it is stepped with
// a duration of 0, which runs Box2D's broadphase and overlap tests but not its solver:
// sensors are placed by hand and have nothing to integrate, and skipping the solver saves it
// the per-body island work for every moved collider. The motion world holds the rigid
// bodies and is stepped with the real duration. The listener hands the trigger world's
// begin and end reports to the physics world; both fixtures point at their records.
struct Physics::World : b2ContactListener {
    explicit World(Physics& owner) : physics(owner) {
        triggers.SetContactListener(this);
        triggers.SetAutoClearForces(false);  // nothing ever pushes a sensor
        // A lone spinning body never tunnels: no time-of-impact pass is needed.
        motion.SetContinuousPhysics(false);
    }
    static ColliderRecord& RecordOf(b2Fixture* f) {
        return *reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
    }
    void BeginContact(b2Contact* c) override { physics.Began(RecordOf(c->GetFixtureA()), RecordOf(c->GetFixtureB())); }
    void EndContact(b2Contact* c) override { physics.Ended(RecordOf(c->GetFixtureA()), RecordOf(c->GetFixtureB())); }

    Physics& physics;
    b2World triggers{b2Vec2(0.f, 0.f)};
    b2World motion{b2Vec2(0.f, 0.f)};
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
    bool awake = false;               ///< as last told to Box2D
    Placement seen{};                 ///< the inputs of the last placement
};

struct Physics::BodyRecord {
    Rigidbody2D* rigidbody = nullptr;
    b2Body* body = nullptr;
    bool alive = true;
    float mass = 0.f;     ///< mass data last given to Box2D
    float inertia = 0.f;
};

Physics::Physics() : world_(std::make_unique<World>(*this)) {}

Physics::~Physics() = default;

void Physics::Clear() {
    colliders_.clear();
    bodies_.clear();
    colliderOf_.clear();
    bodyOf_.clear();
    anyDead_ = false;
    // A fresh world frees every body, fixture and contact at once, with no end reports.
    world_ = std::make_unique<World>(*this);
    touching_.clear();
    began_.clear();
    ended_.clear();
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
    world_->triggers.Step(0.f, kVelocityIterations, kPositionIterations);
    world_->motion.Step(dt, kVelocityIterations, kPositionIterations);
    PullRigidBodies();
    UpdateTouches();
    DeliverContacts();
}

// Records of colliders or bodies that left go now, with their Box2D bodies (and so their
// contacts). No delivery is running, so nothing holds them.
void Physics::FreeDeadRecords() {
    if (!anyDead_) return;
    anyDead_ = false;
    std::erase_if(colliders_, [&](const std::unique_ptr<ColliderRecord>& r) {
        if (r->alive) return false;
        if (r->body) world_->triggers.DestroyBody(r->body);
        return true;
    });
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

// Places the collider's body where its object puts the box: centre, turn about z and the
// scaled extent. Only a body that moved is woken: Box2D tests a contact again only when one
// of its bodies is awake, and a pair of sleepers keeps its state, which is right, since
// neither moved.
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
    // What the placement depends on; most colliders stand still, and comparing this is
    // cheaper than working the placement out.
    const Placement seen{m[0].x, m[0].y, m[1].x, m[1].y, m[3].x, m[3].y, c.offset.x, c.offset.y, c.size.x, c.size.y};
    if (r.body && seen == r.seen) {
        SetAwake(r, false);
        return;
    }
    r.seen = seen;
    const Vec3 centre3 = Vec3(m * glm::vec4(c.offset, 1.f));
    const Vec2 centre{centre3.x, centre3.y};
    const Vec2 axisX{m[0].x, m[0].y};
    const Vec2 axisY{m[1].x, m[1].y};
    const Vec2 half{glm::length(axisX) * std::abs(c.size.x) * 0.5f, glm::length(axisY) * std::abs(c.size.y) * 0.5f};
    const float angle = std::atan2(axisX.y, axisX.x);
    if (!r.body) MakeBody(r, centre, angle);
    if (half != r.half) Reshape(r, half);
    if (centre != r.centre || angle != r.angle) {
        r.body->SetTransform(b2Vec2(centre.x, centre.y), angle);
        r.centre = centre;
        r.angle = angle;
    }
    SetAwake(r, true);
}

void Physics::MakeBody(ColliderRecord& r, Vec2 centre, float angle) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0.f;
    def.position.Set(centre.x, centre.y);
    def.angle = angle;
    def.awake = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.body = world_->triggers.CreateBody(&def);
    r.awake = true;
    r.centre = centre;
    r.angle = angle;
}

// A new size needs a new Box2D shape. A box without area has none and touches nothing.
void Physics::Reshape(ColliderRecord& r, Vec2 half) {
    if (r.fixture) r.body->DestroyFixture(r.fixture);
    r.fixture = nullptr;
    r.half = half;
    if (!(half.x > 0.f && half.y > 0.f && std::isfinite(half.x) && std::isfinite(half.y))) return;
    b2PolygonShape box;
    box.SetAsBox(std::max(half.x - kSkin, kSmallestCore), std::max(half.y - kSkin, kSmallestCore));
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    fd.density = 1.f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.fixture = r.body->CreateFixture(&fd);
}

void Physics::SetAwake(ColliderRecord& r, bool awake) {
    if (r.awake == awake) return;
    r.body->SetAwake(awake);
    r.awake = awake;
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

namespace {
std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }
}  // namespace

void Physics::Began(ColliderRecord& a, ColliderRecord& b) {
    if (SamePiece(a.collider->Object(), b.collider->Object())) return;
    if (b.serial < a.serial) {
        began_.push_back({KeyOf(b.serial, a.serial), &b, &a});
    } else {
        began_.push_back({KeyOf(a.serial, b.serial), &a, &b});
    }
}

void Physics::Ended(const ColliderRecord& a, const ColliderRecord& b) {
    ended_.push_back(a.serial < b.serial ? KeyOf(a.serial, b.serial) : KeyOf(b.serial, a.serial));
}

// The touching pairs now: those of the previous step that did not end, and those that
// began. Only a pair that was not touching before enters.
void Physics::UpdateTouches() {
    if (began_.empty() && ended_.empty()) {
        for (Touch& t : touching_) t.enter = false;
        return;
    }
    std::sort(ended_.begin(), ended_.end());
    std::sort(began_.begin(), began_.end());
    std::vector<Touch> now;
    now.reserve(touching_.size() + began_.size());
    auto fresh = began_.begin();
    for (Touch& t : touching_) {
        for (; fresh != began_.end() && fresh->key < t.key; ++fresh) now.push_back({fresh->key, fresh->a, fresh->b, true});
        const bool again = fresh != began_.end() && fresh->key == t.key;
        if (again) ++fresh;
        if (again || !std::binary_search(ended_.begin(), ended_.end(), t.key)) now.push_back({t.key, t.a, t.b, false});
    }
    for (; fresh != began_.end(); ++fresh) now.push_back({fresh->key, fresh->a, fresh->b, true});
    touching_.swap(now);
    began_.clear();
    ended_.clear();
}

// A handler that ends a contact only skips the rest of that contact's calls; the pair leaves
// the list with Box2D's end report at the next step.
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

void BoxCollider::OnEnable() { Object().Owner().PhysicsWorld().Add(*this); }
void BoxCollider::OnDisable() { Object().Owner().PhysicsWorld().Remove(*this); }
void Rigidbody2D::OnEnable() { Object().Owner().PhysicsWorld().Add(*this); }
void Rigidbody2D::OnDisable() { Object().Owner().PhysicsWorld().Remove(*this); }

}  // namespace pawlour
