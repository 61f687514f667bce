#include "config/link/opsupport/op_support.h"

#include "config/link/commands/command_codes.h"
#include "config/link/guard/fault_target.h"
#include "config/link/screenstate/receiver_walk.h"
#include "config/model/common/shared_data.h"
#include "platform/win/gettext.h"

namespace kav::link {

bool PostFailureOnce(TCommandCall& call, const std::string& text) {
    if (!call.status.bMessageExist) {
        call.status.szMessagestr = text;
        call.status.bMessageExist = true;
    }
    call.guard.PostStatus(call.wnd, call.status);
    return false;
}

std::string DeviceStepText(const TCommunication& link, const std::string& label, int number) {
    return label + "( " + DeviceText(link, number) + " )";
}

std::string NoSendDeviceText(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode ? win::_("Did not search the video processor!")
                                         : win::_("Did not search the send card!");
}

std::string SendDeviceEraseText(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode ? win::_("Erase video processor Flash Information")
                                         : win::_("Erase send card Flash Information");
}

bool RefreshSearchedTxcTypes(TCommandCall& call, const TControllerLookup& catalog, TDeviceSearch& search) {
    bool ok = true;
    for (std::size_t i = 0; i < search.Devices.size() && ok; ++i) {
        cfg::tag_TxcInfo& device = search.Devices[i];
        if (!SelectSendDevice(call, device, search.CascadeFound)) {
            ok = false;
            break;
        }
        SetLinkTarget(static_cast<uint32_t>(i), 0, call.link);
        call.packet.SetDst_addr(device.Addr);
        call.packet.SetController_Class(kClassSendCard);
        cfg::tag_ReadVersion version;
        ok = ReadCardVersion(call, catalog, kSendDeviceAddress, false, false, 3, version,
                             DeviceText(call.link, static_cast<int>(i + 1)));
        if (ok) {
            device.Control_Type = version.Controller_Type;
            device.Version_Sub = version.Version_Sub;
            device.Firmware_Location = version.Firmware_Location;
        }
    }
    cfg::SharedData().SearchedTxcInfos = search.Devices;
    return ok;
}

}  // namespace kav::link
