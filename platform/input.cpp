/*
 * Turns queued pointer and key events into calls on the components of one pressed object.
 * Positions enter the queue in world units, so PushScreen converts pixels as it pushes, through
 * the camera of that moment. Dispatch resets the per-frame flags, drains the queue and then sends
 * the drag step; Press picks its target with TopmostAt and stores it in held_, which Release
 * clears. Presses need a current Runtime, while the conversions do without one by assuming a
 * default view.
 */
#include "platform/input.h"

#include <climits>
#include <cmath>

#include "platform/components.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace pawlour {

namespace {
constexpr float kDefaultHalfHeight = 5.f;  // the camera a scene without one would have

Camera* MainCamera() { return Runtime::HasCurrent() ? Camera::Main() : nullptr; }

Vec3 ToWorld(Vec3 screen, float width, float height) {
    if (Camera* cam = MainCamera()) return cam->ScreenToWorld(screen, width, height);
    // The default view is 10 units high: at height 720 a pixel is 10/720 unit, so pixel (1280, 0)
    // maps to about (8.89, 5). The sign of y flips because pixels count downwards.
    const float unitsPerPixel = 2.f * kDefaultHalfHeight / height;
    return {(screen.x - width * 0.5f) * unitsPerPixel, (height * 0.5f - screen.y) * unitsPerPixel, screen.z};
}

// True when `world` lies inside the collider's box, seen in its object's own space.
bool Contains(const BoxCollider& box, Vec2 world) {
    const GameObject& o = box.Object();
    const Mat4& m = o.LocalToWorld();
    // The point takes the object's own world z, so depth never decides a hit.
    const Vec3 local = Vec3(glm::inverse(m) * glm::vec4(world.x, world.y, m[3].z, 1.f));
    const Vec3 half = glm::abs(box.size) * 0.5f;
    return std::abs(local.x - box.offset.x) <= half.x && std::abs(local.y - box.offset.y) <= half.y;
}

// Calls `hook` on every live, enabled component of `o`; components added meanwhile wait for
// the next event.
void Send(GameObject& o, void (Component::*hook)()) {
    // The count is fixed before the first hook. Indexing survives a reallocation when a hook adds
    // a component, and GameObject::Remove only marks components, so the indices stay valid.
    const size_t n = o.Components().size();
    for (size_t i = 0; i < n; ++i) {
        Component& c = *o.Components()[i];
        if (c.IsActiveAndEnabled()) (c.*hook)();
    }
}
}  // namespace

Vec3 ScreenToWorldPoint(Vec3 screen) { return ToWorld(screen, Input::kViewWidth, Input::kViewHeight); }

Vec3 WorldToScreenPoint(Vec3 world) {
    if (Camera* cam = MainCamera()) return cam->WorldToScreen(world, Input::kViewWidth, Input::kViewHeight);
    const float pixelsPerUnit = Input::kViewHeight / (2.f * kDefaultHalfHeight);
    return {Input::kViewWidth * 0.5f + world.x * pixelsPerUnit, Input::kViewHeight * 0.5f - world.y * pixelsPerUnit,
            world.z};
}

void Input::PushScreen(InputEvent::Kind kind, Vec2 pixel, Vec2 viewSize) {
    const Vec3 w = ToWorld({pixel.x, pixel.y, 0.f}, viewSize.x, viewSize.y);
    Push({kind, {w.x, w.y}});
}

// Converted on request, so the result follows the camera if it has moved since the event.
Vec3 Input::PointerScreen() const { return WorldToScreenPoint({pointer_.x, pointer_.y, 0.f}); }

void Input::Dispatch() {
    back_ = false;
    pressedThisFrame_ = false;
    wentDown_ = false;
    wentUp_ = false;
    // Events that handlers push now wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::Down:
                pointer_ = e.world;
                wentDown_ = isDown_ = true;
                Press(e.world);
                break;
            case InputEvent::Kind::Move:
                pointer_ = e.world;
                break;
            case InputEvent::Kind::Up:
                pointer_ = e.world;
                wentUp_ = true;
                isDown_ = false;
                Release();
                break;
            case InputEvent::Kind::Back:
                back_ = true;
                break;
        }
    }
    // A hook may have removed the object, which must then get no drag. A press and release in one
    // batch also ends with held_ null, yet leaves both wentDown_ and wentUp_ true.
    if (held_ && held_->IsRemoved()) held_ = nullptr;
    if (held_ && !pressedThisFrame_) Send(*held_, &Component::OnPointerDrag);
}

void Input::Press(Vec2 world) {
    if (held_) Release();
    GameObject* target = TopmostAt(world);
    if (!target) return;
    // Stored before the hooks run, so that they already see the object as held.
    held_ = target;
    pressedThisFrame_ = true;
    Send(*target, &Component::OnPointerDown);
}

void Input::Release() {
    GameObject* target = held_;
    // Cleared first, so Held() is false inside OnPointerUp.
    held_ = nullptr;
    if (target && !target->IsRemoved()) Send(*target, &Component::OnPointerUp);
}

void Input::Clear() {
    queue_.clear();
    // Dropped without OnPointerUp; pointer_ keeps its last position.
    held_ = nullptr;
    pressedThisFrame_ = false;
    back_ = false;
    wentDown_ = isDown_ = wentUp_ = false;
}

GameObject* Input::SelectedControl() const {
    if (!held_ || held_->IsRemoved()) return nullptr;
    return held_->Get<SpriteButton>() || held_->Get<UIButton>() ? held_ : nullptr;
}

GameObject* Input::TopmostAt(Vec2 world) {
    GameObject* best = nullptr;
    int bestOrder = INT_MIN;
    // Depth first from the roots; ties go to the later object, hence >=.
    std::vector<GameObject*> stack(Runtime::Current().Roots().rbegin(), Runtime::Current().Roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here also skips all descendants, as their children are never pushed.
        if (o->IsRemoved() || !o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components()) {
            const auto* box = dynamic_cast<const BoxCollider*>(c.get());
            if (!box || !box->IsActiveAndEnabled() || !Contains(*box, world)) continue;
            const SpriteDisplay* sprite = o->Get<SpriteDisplay>();
            const int order = sprite ? sprite->sortingOrder : 0;
            // With orders 2, 0, 2 in walk order, the third object wins: 0 fails against 2, then 2
            // ties.
            if (order >= bestOrder) {
                best = o;
                bestOrder = order;
            }
            // The order belongs to the object, so one matching box is enough.
            break;
        }
        const auto& kids = o->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return best;
}

}  // namespace pawlour
