/*
 * Extends a screen by copies of its receiver cards and builds the menu for choosing among the
 * copies. ExpandCopyScreens first appends the copies and then renumbers them port by port, which
 * relies on the order in which they were appended.
 */
#include "config/model/screen/copy_screens.h"

#include <algorithm>

#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::cfg {

void ExpandCopyScreens(TScreen& screen, const TTx& tx) {
    // Taken before anything is appended: the first c cards stay the originals, and copy k occupies
    // the indexes k * c to k * c + c - 1.
    const int c = screen.RxcCount();
    if (c == 0 || !screen.CopyScreenEnable) return;
    const int copies = screen.CopyScreenCount;
    for (int k = 1; k <= copies; ++k) {
        for (int i = 0; i < c; ++i) {
            auto card = std::make_unique<TRxc>();
            card->Assign(screen.GetRxc(i));
            card->CopyScreenOrd = static_cast<std::uint16_t>(k);
            screen.AddRxc(std::move(card));
        }
    }

    const int ports = tx.Tx_Mode == Nic_Mode ? 1 : 4;
    for (int txc = 0; txc < tx.TxcCount(); ++txc) {
        for (int port = 0; port < ports; ++port) {
            // Empty cards belong to no chain; they are copied but neither counted nor renumbered.
            auto onPort = [&](const TRxc& card) {
                return !card.Empty && card.TxcOrd == static_cast<std::uint32_t>(txc) &&
                       card.TxcPortOrd == static_cast<std::uint32_t>(port);
            };
            // The length of the original chain on this port, which is the distance between one
            // copy and the next.
            std::uint32_t a = 0;
            for (int i = 0; i < c; ++i) {
                const TRxc& card = screen.GetRxc(i);
                if (card.CopyScreenOrd == 0 && onPort(card)) ++a;
            }
            for (int k = 1; k <= copies; ++k) {
                for (int i = k * c; i < k * c + c; ++i) {
                    TRxc& card = screen.GetRxc(i);
                    if (!onPort(card)) continue;
                    // With 5 cards on the port, a card of copy 2 moves on by 10, behind the
                    // original chain and copy 1.
                    card.SetOrd += a * static_cast<std::uint32_t>(k);
                    card.RealOrd += a * static_cast<std::uint32_t>(k);
                }
            }
        }
    }
}

std::vector<MenuItemData> BuildCopyScreenMenu(const TScreen& screen) {
    std::vector<MenuItemData> items;
    // Item 0 is the original screen, so the menu has at most 17 items.
    const int last = std::min<int>(screen.CopyScreenCount, 16);
    const std::string load = win::_("Load to selected receiver card");
    for (int n = 0; n <= last; ++n) {
        std::string caption = load;
        if (n > 0) caption += "_" + FormatText(win::_("copy screen %d"), {std::to_string(n)});
        items.push_back({"CopyScreen" + std::to_string(n), caption, n, 0});
    }
    return items;
}

}  // namespace kav::cfg
