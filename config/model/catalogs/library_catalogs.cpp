/*
 * Holds one process-wide set of catalogs, which is filled and emptied under its own mutex.
 */
#include "config/model/catalogs/library_catalogs.h"

namespace kav::cfg {

TLibraryCatalogs& LibraryCatalogs() {
    static TLibraryCatalogs catalogs;
    return catalogs;
}

void OpenLibraryCatalogs() {
    // Loaded into locals before the lock is taken: if one load throws, the shared set stays as it
    // was, and look-ups do not wait during loading.
    TCatalog controllers = LoadControllerList();
    TCatalog chips = LoadChipTypeList();
    TCatalog highRefresh = LoadHighRefreshList();
    auto& catalogs = LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    catalogs.controllers = std::move(controllers);
    catalogs.chips = std::move(chips);
    catalogs.highRefresh = std::move(highRefresh);
}

void CloseLibraryCatalogs() {
    auto& catalogs = LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    catalogs.controllers = {};
    catalogs.chips = {};
    catalogs.highRefresh = {};
}

}  // namespace kav::cfg
