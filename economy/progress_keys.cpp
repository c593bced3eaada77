/*
 * Deletes the stored progress keys.
 */
#include "economy/progress_keys.h"

#include "platform/settings.h"

namespace pawlour {

void ClearProgress() {
    SettingsStore& store = Settings();
    // Declared before the loop so its lifetime covers every delete.
    SettingsStore::Change reset(store);
    for (std::string_view key : kProgressKeys) store.DeleteKey(key);
}

}  // namespace pawlour
