// Small pieces for screens that code lays over a scene (the grown-ups' corner, the sleeping
// screen, the parental gate): a part at a place, a picture, a text, a pressable area and a
// cover that takes every press.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/runtime.h"

namespace pawlour::code_ui {

inline const Sprite* Art(std::string_view name) { return Runtime::Current().AssetLibrary().FindSprite(name); }

inline GameObject& Part(GameObject& parent, std::string name, Vec2 at) {
    GameObject& o = Runtime::Current().Create(std::move(name), &parent);
    o.SetLocalPosition({at.x, at.y, 0.f});
    return o;
}

inline SpriteDisplay& Picture(GameObject& o, std::string_view sprite, int order) {
    auto& s = o.Add<SpriteDisplay>();
    s.sprite = Art(sprite);
    s.sortingOrder = order;
    return s;
}

inline SpriteTextMesh& Words(GameObject& o, std::string text, float size, Color color, int order) {
    auto& t = o.Add<SpriteTextMesh>();
    t.text = std::move(text);
    t.size = size;
    t.color = color;
    t.sortingOrder = order;
    return t;
}

inline SpriteButton& Pressable(GameObject& o, GameObject& target, Vec2 size, std::string op, int number = 0) {
    o.Add<BoxCollider>().size = {size.x, size.y, 1.f};
    auto& b = o.Add<SpriteButton>();
    b.target = &target;
    b.operation = std::move(op);
    b.ButtonNumber = number;
    return b;
}

// A see-through cover of the whole picture that takes every press that falls on it, so
// nothing under a screen laid over a scene can be pressed.
inline void TakeEveryPress(GameObject& cover) { cover.Add<BoxCollider>().size = {17.8f, 10.f, 1.f}; }

inline constexpr Color kInk{0.32f, 0.2f, 0.45f, 1.f};
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

}  // namespace pawlour::code_ui
