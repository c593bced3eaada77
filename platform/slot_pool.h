// A pool of same-sized slots for one type: where the runtime keeps its scene objects.
//
// What it must do. Make and destroy objects of type T without a trip to the general
// allocator for each, keep them side by side in memory in the order they were made, and
// keep their memory when they go, for the next scene's objects.
//
// Why. A scene is thousands of objects made together and removed together, and the frame
// loop and the tweens walk them in that order. From the general allocator they lie wherever
// a block was free, among other small blocks, and freeing thousands at an unload merges each
// with its neighbours. From slabs of slots they lie in a row, each slot aligned as T asks
// (a GameObject asks for a cache line, so that what a frame touches of it is one line), and
// a freed slot is two stores.
//
// Data. Slabs of kSlabSlots slots, never given back before the pool goes; a list of free
// slots threaded through the slots themselves (last freed, first reused); slots not used yet
// in the newest slab are taken in order. Under AddressSanitizer a free slot is poisoned, so a
// stale pointer into it is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PAWLOUR_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAWLOUR_POOL_ASAN 1
#endif
#endif
#ifdef PAWLOUR_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace pawlour {

template <class T>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    /// Frees the slabs; every object made must have been destroyed.
    ~SlotPool() {
#ifdef PAWLOUR_POOL_ASAN
        for (auto& slab : slabs_) ASAN_UNPOISON_MEMORY_REGION(slab.get(), sizeof(Slot) * kSlabSlots);
#endif
    }

    /// A new T made from `args` in a free slot.
    template <class... Args>
    T* Make(Args&&... args) {
        Slot* slot = Take();
        Unpoison(slot);
        try {
            return ::new (static_cast<void*>(slot->bytes)) T(std::forward<Args>(args)...);
        } catch (...) {
            Give(slot);
            throw;
        }
    }
    /// Destroys `object` (made by this pool) and keeps its slot for the next Make.
    void Destroy(T* object) {
        object->~T();
        Give(reinterpret_cast<Slot*>(object));
    }

    /// Deletes through the pool: lets a std::unique_ptr own an object made here.
    struct Deleter {
        SlotPool* pool = nullptr;
        void operator()(T* object) const { pool->Destroy(object); }
    };

private:
    union Slot {
        Slot* next;  ///< while free: the next free slot
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static constexpr size_t kSlabSlots = 256;

    Slot* Take() {
        if (free_) {
            Unpoison(free_);
            return std::exchange(free_, free_->next);
        }
        if (slabs_.empty() || usedInLast_ == kSlabSlots) {
            slabs_.emplace_back(new Slot[kSlabSlots]);  // left uninitialized: a slot is made when taken
            usedInLast_ = 0;
            Poison(slabs_.back().get(), kSlabSlots);
        }
        return &slabs_.back()[usedInLast_++];
    }
    void Give(Slot* slot) {
        slot->next = free_;
        free_ = slot;
        Poison(slot, 1);
    }
    // A free slot is poisoned whole, its link too: the pool unpoisons it before reading it.
    static void Poison([[maybe_unused]] Slot* slot, [[maybe_unused]] size_t n) {
#ifdef PAWLOUR_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot) * n);
#endif
    }
    static void Unpoison([[maybe_unused]] Slot* slot) {
#ifdef PAWLOUR_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
#endif
    }

    std::vector<std::unique_ptr<Slot[]>> slabs_;
    Slot* free_ = nullptr;               ///< last freed slot, or nullptr
    size_t usedInLast_ = kSlabSlots;     ///< slots handed out from the newest slab
};

}  // namespace pawlour
