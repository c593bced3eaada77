#include "platform/name_index.h"

#include <algorithm>
#include <functional>

#include "platform/object.h"

namespace pawlour {
namespace {
size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

// The slot of `name`, or the free slot where it would go. The table is never full (at most
// half its slots are used), so the probe always ends.
size_t NameIndex::Find(std::string_view name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.head || (s.hash == hash && s.head->name_ == name)) return i;
    }
}

void NameIndex::Add(GameObject& o) {
    if ((names_ + 1) * 2 > slots_.size()) Grow();
    const size_t hash = HashOf(o.name_);
    Slot& s = slots_[Find(o.name_, hash)];
    o.nextNamed_ = nullptr;
    if (!s.head) {
        s = {&o, &o, hash};
        ++names_;
        return;
    }
    s.tail->nextNamed_ = &o;
    s.tail = &o;
}

void NameIndex::Remove(GameObject& o) {
    if (slots_.empty()) return;
    const size_t i = Find(o.name_, HashOf(o.name_));
    Slot& s = slots_[i];
    GameObject* before = nullptr;
    GameObject* p = s.head;
    while (p && p != &o) {
        before = p;
        p = p->nextNamed_;
    }
    if (!p) return;
    (before ? before->nextNamed_ : s.head) = o.nextNamed_;
    if (s.tail == &o) s.tail = before;
    o.nextNamed_ = nullptr;
    if (!s.head) Free(i);
}

GameObject* NameIndex::First(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    return slots_[Find(name, HashOf(name))].head;
}

void NameIndex::Clear() {
    if (names_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    names_ = 0;
}

void NameIndex::Grow() {
    std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.head) continue;
        size_t i = s.hash & mask;
        while (slots_[i].head) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

// Empties slot `hole`, then walks the run after it: an entry whose probe started at or
// before the hole (cyclically) moves back into it, and its old place is the next hole.
void NameIndex::Free(size_t hole) {
    const size_t mask = slots_.size() - 1;
    for (size_t j = (hole + 1) & mask; slots_[j].head; j = (j + 1) & mask) {
        const size_t home = slots_[j].hash & mask;
        const bool staysAfterHole = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (staysAfterHole) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = {};
    --names_;
}

}  // namespace pawlour
