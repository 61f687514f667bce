#pragma once
// The controller, chip and high-refresh catalogs, opened once at library start and kept until the
// library is unloaded. The attribute readers add defaults to the in-memory nodes, so look-ups from
// several threads hold `mutex`.
#include <mutex>

#include "config/model/catalogs/catalog_document.h"

namespace kav::cfg {

struct TLibraryCatalogs {
    TCatalog controllers;  // "Class_List"
    TCatalog chips;        // "Series_List"
    TCatalog highRefresh;  // "HighRefreshList"
    std::mutex mutex;
};

TLibraryCatalogs& LibraryCatalogs();

// Opens the three catalogs into LibraryCatalogs(). Throws TCatalogError when one cannot be opened.
void OpenLibraryCatalogs();
// Frees them.
void CloseLibraryCatalogs();

}  // namespace kav::cfg
