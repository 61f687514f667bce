/*
 * Sets up the shared device firmware page for sending devices: kForm supplies the texts, file
 * filters and folder, and TxcFirmwareKind the requests and the version line. The behaviour itself
 * comes from TDeviceFirmwarePage.
 */
#include "config/windows/txcfirmware/txc_firmware_page.h"

#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

constexpr const char* kFileFilters[] = {"MFCG Files(*.mfcg)|*.mfcg", "FCG Files(*.fcg)|*.fcg",
                                        "ACG Files(*.acg)|*.acg",
                                        "All Support Formats(*.mfcg;*.fcg;*.acg)|*.mfcg;*.fcg;*.acg"};

// filterIndex counts from 1, so 4 preselects "All Support Formats"; it must follow when
// kFileFilters is reordered or extended.
constexpr TDeviceFirmwareForm kForm{
    .caption = win::N_("Send device firmware"),
    .checkGroup = win::N_("Check send device"),
    .updateGroup = win::N_("Update send device firmware"),
    .fileFilters = kFileFilters,
    .filterIndex = 4,
    .folder = "Txc",
};

}  // namespace

Tfrm_Txc_Firmware::Tfrm_Txc_Firmware(const TConfigPageContext& context, QWidget* parent)
    : TDeviceFirmwarePage(context, TxcFirmwareKind(), kForm, parent) {}

std::unique_ptr<TConfigPage> MakeSendDeviceFirmwarePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Txc_Firmware>(context, parent);
}

}  // namespace kav::cfgwin
