/*
 * The camera's view fixes the picture rectangle, and that rectangle's height fixes one scale for
 * both axes. ScreenMap works these out once when built, so a resized window or moved camera needs
 * a new map.
 */
#include "app/view.h"

#include <algorithm>

#include "platform/components.h"
#include "platform/runtime.h"

namespace pawlour {

CameraView CameraView::Of(const Runtime& rt) {
    const Camera* camera = nullptr;
    if (GameObject* o = rt.Find("MainCamera")) camera = o->Get<Camera>();
    if (!camera) camera = rt.FindComponent<Camera>();
    if (!camera) return {};
    const Vec3 p = camera->Object().Position();
    // A broken camera in scene data must not divide by zero below.
    const float half = camera->orthographicSize > 0.f ? camera->orthographicSize : 5.f;
    const float aspect = camera->aspect > 0.f ? camera->aspect : 16.f / 9.f;
    return {{p.x, p.y}, half, aspect};
}

PixelRect Letterbox(float width, float height, float aspect) {
    // At least one pixel each way keeps the scale above zero, since ToWorld divides by it.
    width = std::max(width, 1.f);
    height = std::max(height, 1.f);
    // Wider than the picture, so bars go left and right: 2000×900 at 16:9 gives w 1600, x 200.
    if (width / height > aspect) {
        const float w = height * aspect;
        return {(width - w) * 0.5f, 0.f, w, height};
    }
    const float h = width / aspect;
    return {0.f, (height - h) * 0.5f, width, h};
}

// picture_ must stay declared before pixelsPerUnit_, which reads it.
ScreenMap::ScreenMap(const CameraView& view, float width, float height)
    : view_(view), picture_(Letterbox(width, height, view.aspect)),
      pixelsPerUnit_(picture_.h / (2.f * view.halfHeight)) {}

Vec2 ScreenMap::ToPixel(Vec2 world) const {
    // World y grows upwards, hence the minus: at 72 pixels per unit, one unit up is 72 pixels
    // less.
    return {picture_.x + picture_.w * 0.5f + (world.x - view_.centre.x) * pixelsPerUnit_,
            picture_.y + picture_.h * 0.5f - (world.y - view_.centre.y) * pixelsPerUnit_};
}

Vec2 ScreenMap::ToWorld(Vec2 pixel) const {
    return {view_.centre.x + (pixel.x - picture_.x - picture_.w * 0.5f) / pixelsPerUnit_,
            view_.centre.y - (pixel.y - picture_.y - picture_.h * 0.5f) / pixelsPerUnit_};
}

}  // namespace pawlour
