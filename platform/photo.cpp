/*
 * Holds one pointer to whoever keeps photos and passes requests on to it, quietly doing nothing
 * without one.
 */
#include "platform/photo.h"

#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {
PhotoTaker* g_taker = nullptr;  // the installed taker; the game runs on one thread
}  // namespace

void TakePhoto(std::string_view subject) {
    if (!g_taker || !Runtime::HasCurrent()) return;
    std::string error;
    if (!g_taker->Take(Runtime::Current(), subject, error)) Log::Warning("photo not saved: " + error);
}

bool PhotosKept() { return g_taker != nullptr; }

std::string KeptPhotosFolder() { return g_taker ? g_taker->PhotoFolder() : std::string(); }

PhotoTakerScope::PhotoTakerScope(PhotoTaker& taker) : previous_(g_taker) { g_taker = &taker; }

// Scopes must end in reverse order of creation, since each puts back what it found.
PhotoTakerScope::~PhotoTakerScope() { g_taker = previous_; }

}  // namespace pawlour
