/*
 * Parses the embedded catalog text and shares one result. The local static makes simultaneous
 * first callers wait for a single load, and a load that throws leaves it unbuilt.
 */
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"

#include "platform/win/resources.h"

namespace kav::vp {

cfg::TCatalog LoadQIVListCatalog() {
    std::optional<std::string> text = win::LoadResourceText("QIVList", "file");
    if (!text) throw cfg::TCatalogError("catalog resource \"QIVList\" is missing");
    return cfg::LoadCatalogText(*text, "Root_QIV", "Class_List");
}

const cfg::TCatalog& QIVListCatalog() {
    // Built once, then only read.
    static const cfg::TCatalog catalog = LoadQIVListCatalog();
    return catalog;
}

}  // namespace kav::vp
