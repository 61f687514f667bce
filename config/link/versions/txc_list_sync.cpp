/*
 * Brings the configured sending cards into line with the devices a search found, and switches the
 * configured display mode when the cards run another. The sync pairs records with devices by
 * position, not by address, and asks a lookup for each type's minimum port width;
 * LibraryPortMinWidth supplies the lookup backed by the shared catalog. The mode switch warns the
 * user, fills the status text and stores the new mode. Both change only the model and send
 * nothing.
 */
#include "config/link/versions/txc_list_sync.h"

#include <memory>
#include <mutex>

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

void TakeDevice(cfg::TTxc& txc, const cfg::tag_TxcInfo& device, const TPortMinWidthLookup& minWidth) {
    txc.Control_Type = device.Control_Type;
    txc.Version_Sub = device.Version_Sub;
    // With an empty lookup or an unknown type the card keeps the width it had.
    if (const auto width = minWidth ? minWidth(device.Control_Type) : std::nullopt)
        txc.Port_MinWidth = *width;
}

}  // namespace

TPortMinWidthLookup LibraryPortMinWidth() {
    return [](uint16_t type) -> std::optional<uint16_t> {
        auto& catalogs = cfg::LibraryCatalogs();
        // Taken on each lookup, not when the function is created, and held while the matched entry
        // is read.
        std::lock_guard lock(catalogs.mutex);
        const auto match = cfg::FindControllerByType(catalogs.controllers.list, type);
        if (!match.controller) return std::nullopt;
        // A known type without the attribute gets the default; only an unknown type yields no
        // value.
        return static_cast<uint16_t>(
            cfg::ReadXmlIntAttr(match.controller, "Txc_Port_MinWidth", kDefaultPortMinWidth));
    };
}

void SyncTxcListWithSearch(cfg::TTx& tx, const std::vector<cfg::tag_TxcInfo>& found,
                           const TPortMinWidthLookup& minWidth) {
    if (tx.Tx_Mode != cfg::Sync_Mode && tx.Tx_Mode != cfg::QIV_Mode) return;
    const auto foundCount = static_cast<int>(found.size());
    // Also runs when nothing was found, so the list is never left empty in these two modes.
    if (tx.TxcCount() == 0) {
        tx.AddTxc(std::make_unique<cfg::TTxc>());
    } else if (foundCount > 0) {
        // Deletes from the end, so the remaining cards keep their positions and other settings.
        while (tx.TxcCount() > foundCount)
            tx.DeleteTxc(tx.TxcCount() - 1);
    }
    if (found.empty()) return;
    // At least one record exists by now. Unlike the later cards, the first one keeps its Addr.
    TakeDevice(tx.GetTxc(0), found[0], minWidth);
    for (int i = 1; i < foundCount; ++i) {
        // Cards are appended one at a time, so index i exists once this step is done.
        if (tx.TxcCount() <= i) {
            auto txc = std::make_unique<cfg::TTxc>();
            txc->Addr = found[i].Addr;
            tx.AddTxc(std::move(txc));
        } else if (tx.GetTxc(i).Addr != found[i].Addr) {
            tx.GetTxc(i).Addr = found[i].Addr;
        }
        TakeDevice(tx.GetTxc(i), found[i], minWidth);
    }
}

bool AnnounceDisplayModeSwitch(win::Prompter* prompter, cfg::TTx& tx, int mode, cfg::tag_SendStatus& status) {
    // A negative mode stands for no switch; 0 selects the normal text below and any other value
    // the high-refresh one.
    if (mode < 0 || mode == tx.Rxc_HighRefresh) return false;
    const std::string text =
        mode == 0 ? win::_(
                        "The current screen is running in normal display mode, the software will switch to "
                        "normal display mode.")
                  : win::_(
                        "The current screen is running in high refresh rate display mode, the software will "
                        "switch to high refresh rate display mode.");
    // The box is optional; the status text and the new mode are set without it too.
    if (prompter != nullptr) prompter->Warn(text, win::_("Prompt"));
    status.szMessagestr = text;
    tx.Rxc_HighRefresh = static_cast<uint8_t>(mode);
    return true;
}

}  // namespace kav::link
