/*
 * Makes the counters on the first call, then returns that same object.
 */
#include "interaction/game_manager.h"

namespace pawlour {

GameManager* GameManager::instance = nullptr;

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();
    return *instance;
}

}  // namespace pawlour
