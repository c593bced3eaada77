// The runtime's index of its live objects by name.
//
// What it must do. Find the objects named exactly so (case-sensitive) at once, each name's
// objects in the order they joined the index; take objects in and out one at a time during
// play; and empty at once when a scene unloads, whatever the number of objects.
//
// Algorithm and data. One open-addressing table with linear probing, its size a power of
// two kept at least twice the number of names; a slot holds the first and last object of one
// name and the name's hash, and the name itself is read from the first object. The objects of
// one name are chained through the objects themselves (GameObject::nextNamed_), so adding or
// taking out an object allocates nothing, and emptying the index is one fill of the table:
// a scene of thousands of objects goes without freeing thousands of small blocks. Taking
// out an object walks its name's chain, which is short but for clones of one template;
// an emptied slot is filled by moving later entries of its run back (no tombstones).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace pawlour {

class GameObject;

class NameIndex {
public:
    /// Adds `o` at the end of its name's objects. It must not be in the index already.
    void Add(GameObject& o);
    /// Takes `o` out; an object that is not in the index is left alone.
    void Remove(GameObject& o);
    /// The first object named `name`, or nullptr; the rest follow through GameObject::nextNamed_.
    [[nodiscard]] GameObject* First(std::string_view name) const;
    /// Empties the index, keeping its table for the next scene.
    void Clear();

private:
    struct Slot {
        GameObject* head = nullptr;  ///< first object of the name; nullptr: the slot is free
        GameObject* tail = nullptr;  ///< last one, where the next joins
        size_t hash = 0;             ///< of the name
    };
    [[nodiscard]] size_t Find(std::string_view name, size_t hash) const;
    void Grow();
    void Free(size_t slot);

    std::vector<Slot> slots_;  ///< empty, or a power of two long
    size_t names_ = 0;         ///< slots in use
};

}  // namespace pawlour
