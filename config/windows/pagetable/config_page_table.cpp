/*
 * Finds the function that builds a page from the page's kind, by a linear search through one table
 * of pairs. The table is a vector filled during static initialisation, so lookups belong after
 * main has started, not in another file's static initialisers. Adding a page takes one more pair
 * and the include that declares its maker.
 */
#include "config/windows/pagetable/config_page_table.h"

#include <utility>
#include <vector>

#include "config/windows/displaypages/display_pages.h"
#include "config/windows/mfcfirmware/mfc_firmware_page.h"
#include "config/windows/rxcconnection/rxc_connection_page.h"
#include "config/windows/rxcfirmware/rxc_firmware_page.h"
#include "config/windows/scanpage/scan_page.h"
#include "config/windows/txcfirmware/txc_firmware_page.h"
#include "config/windows/txcselect/txc_select_form.h"

namespace kav::cfgwin {

namespace {

// One line per page kind: the kind and its maker.
const std::vector<std::pair<TConfigPageKind, TConfigPageMaker>> kPageMakers{
    {TConfigPageKind::Scan, &MakeScanModePage},
    {TConfigPageKind::DisplayParameters, &MakeDisplayParameterPage},
    {TConfigPageKind::Connection, &MakeRxcConnectionPage},
    {TConfigPageKind::SendDeviceFirmware, &MakeSendDeviceFirmwarePage},
    {TConfigPageKind::ReceiverFirmware, &MakeReceiverFirmwarePage},
    {TConfigPageKind::MfcFirmware, &MakeMfcFirmwarePage},
    {TConfigPageKind::SendDevice, &MakeSendDevicePage},
};

}  // namespace

TConfigPageMaker ConfigPageMakerOf(TConfigPageKind kind) {
    for (const auto& [k, maker] : kPageMakers) {
        if (k == kind) return maker;
    }
    // A kind without a pair ends here, so callers must test before calling.
    return nullptr;
}

}  // namespace kav::cfgwin
