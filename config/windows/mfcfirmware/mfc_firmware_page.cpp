#include "config/windows/mfcfirmware/mfc_firmware_page.h"

#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// The package kind is offered beside the images, so that a ".mfcg" can be chosen too.
constexpr const char* kFileFilters[] = {"FCG Files(*.fcg)|*.fcg", "MFCG Files(*.mfcg)|*.mfcg"};

constexpr TDeviceFirmwareForm kForm{
    .caption = win::N_("Multi function card firmware"),
    .checkGroup = win::N_("Check multi function card"),
    .updateGroup = win::N_("Update multi function card firmware"),
    .fileFilters = kFileFilters,
    .filterIndex = 1,
    .folder = "Mfc",
};

}  // namespace

Tfrm_Mfc_Firmware::Tfrm_Mfc_Firmware(const TConfigPageContext& context, QWidget* parent)
    : TDeviceFirmwarePage(context, MfcFirmwareKind(), kForm, parent) {}

std::unique_ptr<TConfigPage> MakeMfcFirmwarePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Mfc_Firmware>(context, parent);
}

}  // namespace kav::cfgwin
