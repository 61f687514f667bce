/*
 * Builds the messages that maintenance operations show and reports their failures. Each text for a
 * sending device depends on the link's Tx_Mode: QIV_Mode selects the video processor wording,
 * every other mode the send card wording.
 */
#include "config/link/opsupport/op_support.h"

#include "config/link/screenstate/receiver_walk.h"
#include "platform/win/gettext.h"

namespace kav::link {

// The status is posted on every call, even when an earlier message is kept, so the window then
// gets that earlier text again.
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

// Both variants are whole literals passed to the translation call, not pieces joined at run time,
// so each can be translated as a sentence.
std::string NoSendDeviceText(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode ? win::_("Did not search the video processor!")
                                         : win::_("Did not search the send card!");
}

std::string SendDeviceEraseText(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode ? win::_("Erase video processor Flash Information")
                                         : win::_("Erase send card Flash Information");
}

std::string OldBootText(const TCommunication& link) {
    return link.Tx_Mode == cfg::QIV_Mode
               ? win::_(
                     "Video processor is detected as old version , support QY, LXY, Nova,  receiver card "
                     "after update, if support Colorlight, please use new version video processor.")
               : win::_(
                     "Send card is detected as old version , support QY, LXY, Nova,  receiver card after "
                     "update, if support Colorlight, please use new version send card.");
}

}  // namespace kav::link
