/*
 * Holds the one library pointer of the process in an atomic, bound on first use or replaced by a
 * test.
 */
#include <atomic>

#include "config/model/regulon/regulon.h"
#include "config/model/regulon/regulon_standin.h"

namespace kav::cfg {

namespace {
std::atomic<TRegulon*> gRegulon{nullptr};
}

int BindRegulon() {
    if (gRegulon.load() != nullptr) return 0;
    // The compare-exchange lets one of several simultaneous callers win and return 1.
    static TRegulonStandIn standIn;
    TRegulon* expected = nullptr;
    return gRegulon.compare_exchange_strong(expected, &standIn) ? 1 : 0;
}

void BindRegulonInstance(TRegulon* regulon) {
    gRegulon.store(regulon);
}

TRegulon& BoundRegulon() {
    if (gRegulon.load() == nullptr) BindRegulon();
    return *gRegulon.load();
}

}  // namespace kav::cfg
