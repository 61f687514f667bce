/*
 * Cuts a sending card's picture into four port bands, clears receiving-card placement, and builds
 * the menu of card and port choices. The layout works on full-width bands stacked from the top,
 * and is computed completely before it is written to the port fields. The menu asks a lookup for
 * each card's port count; the short overload passes the catalog lookup, which takes the catalog
 * mutex anew for each card.
 */
#include "config/model/screen/port_layout.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::cfg {
namespace {

struct PortBand {
    std::int64_t y = 0;
    std::int64_t height = 0;
};

}  // namespace

// Only the assignment to card and port and the loading order are cleared; the cards' positions,
// sizes and doors stay.
void ResetRxcPlacement(TTx& tx) {
    for (int s = 0; s < tx.ScreenCount(); ++s) {
        TScreen& screen = tx.GetScreen(s);
        screen.Sort = Custom;
        for (int r = 0; r < screen.RxcCount(); ++r) {
            TRxc& rxc = screen.GetRxc(r);
            rxc.Seted = false;
            rxc.SetOrd = 0;
            rxc.TxcOrd = 0;
            rxc.TxcPortOrd = 0;
        }
    }
}

// Picks one of three cases by how many port capacities the picture needs. For 1920 x 1080, 384
// rows do not fit a port and F gives 341 / 32 * 32 = 320, so the bands are 0+320, 320+320, 640+320
// and 960+120.
void AutoLayoutTxcPorts(TTxc& txc) {
    const std::int64_t W = txc.Resolution_W;
    const std::int64_t H = txc.Resolution_H;
    const std::int64_t C = kTxcPortCapacity;
    const std::int64_t area = W * H;
    // Rows of width W that fit a port, in whole multiples of 32.
    auto F = [&] { return (C / W) / 32 * 32; };
    auto fits = [&](std::int64_t rows) { return W * rows <= C; };

    txc.Custom_Port = true;
    std::array<PortBand, 4> band{};
    // One port can carry everything, so all four get the whole picture. A width of 0 also ends
    // here, which keeps F from dividing by zero.
    if (area <= C) {
        band.fill({0, H});
    } else if (area <= 2 * C) {
        // At 1024 rows this case implies a width of at most 1280, so each half of 512 rows fits a
        // port exactly or with room to spare.
        const std::int64_t h1 = H == 1024 ? 512 : (fits(384) ? 384 : F());
        std::int64_t h2;
        if (H == 1024) {
            h2 = 512;
        } else if ((H - h1) * W <= C) {
            h2 = std::min(h1, H - h1);
        } else {
            h2 = std::min(h1, F());
        }
        // Ports 3 and 4 repeat the bands of ports 1 and 2: 1024 x 768 gives 0+384 and 384+384
        // twice.
        band = {PortBand{0, h1}, PortBand{h1, h2}, PortBand{0, h1}, PortBand{h1, h2}};
    } else {
        const std::int64_t h1 =
            H == 1024 ? (fits(512) ? 512 : (fits(384) ? 384 : F())) : (fits(384) ? 384 : F());
        const std::int64_t r2 = H - h1;
        std::int64_t h2;
        // A remainder smaller than the first band fits a port as it is, since the first band
        // already does.
        if (r2 < h1) {
            h2 = r2;
        } else if (H == 1024) {
            h2 = fits(512) ? 512 : (fits(384) ? std::min<std::int64_t>(384, r2) : std::min(F(), r2));
        } else {
            h2 = fits(384) ? std::min<std::int64_t>(384, r2) : std::min(F(), r2);
        }
        band[0] = {0, h1};
        band[1] = {h1, h2};
        const std::int64_t r3 = H - h1 - h2;
        std::int64_t h3 = 0;
        // With no rows left, a spare port repeats the first band instead of getting an empty one.
        if (r3 <= 0) {
            band[2] = band[0];
        } else {
            h3 = r3 < h1 ? r3 : (fits(384) ? std::min<std::int64_t>(384, r3) : std::min(F(), r3));
            band[2] = {band[1].y + h2, h3};
        }
        const std::int64_t r4 = r3 - h3;
        if (r3 <= 0 || r4 <= 0) {
            band[3] = band[0];
        } else {
            band[3] = {band[2].y + h3, fits(384) ? std::min<std::int64_t>(384, r4) : std::min(F(), r4)};
        }
    }

    // The pointer tables let one loop fill the separately named fields; entry i of each belongs to
    // the same port.
    const std::array<std::uint16_t*, 4> xs{&txc.Port1_X, &txc.Port2_X, &txc.Port3_X, &txc.Port4_X};
    const std::array<std::uint16_t*, 4> ys{&txc.Port1_Y, &txc.Port2_Y, &txc.Port3_Y, &txc.Port4_Y};
    const std::array<std::uint16_t*, 4> ws{&txc.Port1_W, &txc.Port2_W, &txc.Port3_W, &txc.Port4_W};
    const std::array<std::uint16_t*, 4> hs{&txc.Port1_H, &txc.Port2_H, &txc.Port3_H, &txc.Port4_H};
    for (std::size_t i = 0; i < 4; ++i) {
        *xs[i] = 0;
        *ws[i] = static_cast<std::uint16_t>(W);
        *ys[i] = static_cast<std::uint16_t>(band[i].y);
        *hs[i] = static_cast<std::uint16_t>(band[i].height);
    }
}

std::vector<MenuItemData> BuildTxcPortMenu(const TTx& tx, const PortCountLookup& portCount) {
    std::vector<MenuItemData> items;
    if (tx.Tx_Mode != Sync_Mode && tx.Tx_Mode != QIV_Mode) return items;
    for (int b = 1; b <= tx.TxcCount(); ++b) {
        // An empty lookup counts as an unknown model, and such a card is skipped while later cards
        // keep their own numbers.
        const auto ports = portCount ? portCount(tx.GetTxc(b - 1).Control_Type) : std::nullopt;
        if (!ports) continue;
        for (int d = 1; d <= *ports; ++d) {
            // Names and indexes count from 0, captions from 1: the second port of the first card
            // is "Txc0_Port1" with indexes 0 and 1, shown as card 1, port 2.
            items.push_back(
                {"Txc" + std::to_string(b - 1) + "_Port" + std::to_string(d - 1),
                 FormatText(win::_("From send card %d, port %d"), {std::to_string(b), std::to_string(d)}),
                 b - 1, d - 1});
        }
    }
    return items;
}

std::optional<int> CataloguePortCount(std::uint16_t controlType) {
    auto& catalogs = LibraryCatalogs();
    // Held until return, so the search and the attribute read see the same catalog.
    std::lock_guard lock(catalogs.mutex);
    const TControllerMatch match = FindControllerByType(catalogs.controllers.list, controlType);
    if (!match.controller) return std::nullopt;
    return static_cast<int>(ReadControllerAttr(match.controller, "Port_Count"));
}

std::vector<MenuItemData> BuildTxcPortMenu(const TTx& tx) {
    return BuildTxcPortMenu(tx, CataloguePortCount);
}

}  // namespace kav::cfg
