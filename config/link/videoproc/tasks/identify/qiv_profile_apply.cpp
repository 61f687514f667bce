/*
 * Looks the profile up into a local first and stores it with the two transfer sizes only
 * afterwards, so an exception from the lookup leaves the state untouched.
 */
#include "config/link/videoproc/tasks/identify/qiv_profile_apply.h"

namespace kav::vp {

TQIVProfileApplication ApplyQIVDeviceProfile(TQIVSharedState& state, const cfg::tag_QIVVersion& identity) {
    tag_QIVRange profile;
    const TQIVProfileApplication result = ApplyQIVCatalogProfile(state.QIVCatalogClassList, identity.QIV_Type,
                                                                 identity.Firmware_Function, profile);
    state.SetProfile(std::move(profile));
    state.QIVPackageDataLen = result.packageDataLen;
    state.QIVSendUnitLen = result.sendUnitLen;
    return result;
}

}  // namespace kav::vp
