#pragma once
// The device-profile catalog of the video processors: the built-in resource "QIVList" of type "file"
// (root "Root_QIV", list node "Class_List"). The library loads it once and never changes it: its
// readers (config/link/videoproc/protocol/profile/qiv_catalog_attr.h) do not add defaults, so it is shared by
// the console and the worker thread without a lock.
#include "config/model/catalogs/catalog_document.h"

namespace kav::vp {

// Opens the built-in catalog. Throws cfg::TCatalogError when the resource is missing or malformed.
cfg::TCatalog LoadQIVListCatalog();

// The library's catalog, opened at its first use and kept until the library is unloaded. Throws
// cfg::TCatalogError when it cannot be opened (the next call tries again).
const cfg::TCatalog& QIVListCatalog();

}  // namespace kav::vp
