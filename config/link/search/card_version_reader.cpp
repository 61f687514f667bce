/*
 * Packs ReadCardVersion, with the ROM read and resend counting switched on, into a callable that
 * owns its progress text but only refers to the catalog.
 */
#include "config/link/search/card_version_reader.h"

#include "config/link/search/device_search.h"

namespace kav::link {

TVersionReader CardVersionReader(const TControllerLookup& catalog, std::string text) {
    return [&catalog, text = std::move(text)](TCommandCall& call, uint16_t expectedSrc, uint16_t attempts,
                                              cfg::tag_ReadVersion& version) {
        return ReadCardVersion(call, catalog, expectedSrc, true, true, attempts, version, text);
    };
}

}  // namespace kav::link
