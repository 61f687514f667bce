/*
 * Works out where receiving cards lie in pixels, whether their numbers form a proper sequence per
 * port, and which addresses and areas follow from that. The full validation first lays out all
 * screens, because the port areas are built from the card positions. It then computes the areas
 * screen by screen, and ends with a load check or a gigabit area check depending on the mode.
 * Results are written into the configuration itself, so a refused configuration may already hold
 * new positions and areas.
 */
#include "config/link/screencheck/screen_validation.h"

#include <algorithm>
#include <vector>

#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Start value for the running minimum of X and Y, so a left or top edge comes out at 3840 at most.
constexpr uint32_t kFar = 3840;
constexpr const char* kCaption = "Prompt";

bool UsedOn(const cfg::TRxc& card, int deviceIndex, int portIndex) {
    return !card.Empty && card.TxcOrd == static_cast<uint32_t>(deviceIndex) &&
           card.TxcPortOrd == static_cast<uint32_t>(portIndex);
}

// The cards of a screen on one device port; 0 when the screen has no area record for the device.
uint32_t CountPortRxcs(int deviceIndex, int portIndex, const cfg::TScreen& screen) {
    // Depends on the device records that ComputeScreenTxcAreas adds, so an earlier screen has to
    // go through that step before its cards are counted.
    if (deviceIndex >= screen.TxcInfoCount()) return 0;
    uint32_t count = 0;
    for (int i = 0; i < screen.RxcCount(); ++i)
        if (UsedOn(screen.GetRxc(i), deviceIndex, portIndex)) ++count;
    return count;
}

uint16_t PortOrigin(const cfg::TTxc& txc, uint32_t port, bool wantY) {
    switch (port) {
        case 0:
            return wantY ? txc.Port1_Y : txc.Port1_X;
        case 1:
            return wantY ? txc.Port2_Y : txc.Port2_X;
        case 2:
            return wantY ? txc.Port3_Y : txc.Port3_X;
        case 3:
            return wantY ? txc.Port4_Y : txc.Port4_X;
        default:
            // A port beyond the four known ones adds no offset.
            return 0;
    }
}

std::string PlaceText(const cfg::TTx& tx, int screenIndex, int deviceIndex, int portIndex) {
    // The indices count from 0 and the text from 1: screen 0, device 0, port 1 reads "Screen 1,
    // Send card 1, Port 2". In this mode the place is left out.
    if (tx.Tx_Mode == cfg::Nic_Mode) return "";
    const char* device = tx.Tx_Mode == cfg::QIV_Mode ? "Video processor %d" : "Send card %d";
    return "( " + cfg::FormatText(win::_("Screen %d"), {std::to_string(screenIndex + 1)}) + ", " +
           cfg::FormatText(win::_(device), {std::to_string(deviceIndex + 1)}) + ", " +
           cfg::FormatText(win::_("Port %d"), {std::to_string(portIndex + 1)}) + " )";
}

// The refusal of a port's numbering: its reason, the place and the request to number again.
std::string NumberingRefusal(const char* reason, const cfg::TTx& tx, int screenIndex, int deviceIndex,
                             int portIndex) {
    // The reason arrives as an untranslated key, which callers mark with N_, and is translated
    // here at the time of use.
    return win::_(reason) + PlaceText(tx, screenIndex, deviceIndex, portIndex) + win::_("! , please reset!");
}

void Show(win::Prompter* prompter, const std::string& text, win::PromptIcon icon) {
    // Without a prompter the box is skipped; callers still have the text in their message.
    if (prompter != nullptr) prompter->Ask({text, win::_(kCaption), win::PromptButtons::Ok, icon});
}

}  // namespace

bool LayoutScreenReceiverCards(int screenIndex, cfg::TTx& tx) {
    cfg::TScreen& screen = tx.GetScreen(screenIndex);
    // Freely placed cards keep their positions, and their numbers are not looked at here.
    if (screen.Connect == cfg::Complex_Connect) return true;
    const int perCopy = static_cast<int>(screen.ColCount * screen.RowCount);
    // A screen may hold fewer cards than its grid has places, so the count is capped before cards
    // are indexed.
    const int firstCopy = std::min(perCopy, screen.RxcCount());
    const auto unnumbered = [&](int i) {
        const cfg::TRxc& card = screen.GetRxc(i);
        return !card.Empty && !card.Seted;
    };
    // This kind of screen has its numbers checked but its positions left as they are. Only the
    // first copy is examined.
    if (screen.ConnectStanded_Ad) {
        for (int i = 0; i < firstCopy; ++i)
            if (unnumbered(i)) return false;
        return true;
    }
    uint32_t originX = screen.X;
    uint32_t originY = screen.Y;
    // With custom areas the whole screen is shifted by the origin of the port its first card is
    // on, even if other cards use other ports. A device index outside the list adds no shift.
    if (tx.TxcArea_Custom && screen.RxcCount() > 0) {
        const cfg::TRxc& first = screen.GetRxc(0);
        if (static_cast<int>(first.TxcOrd) < tx.TxcCount()) {
            const cfg::TTxc& txc = tx.GetTxc(static_cast<int>(first.TxcOrd));
            originX += PortOrigin(txc, first.TxcPortOrd, false);
            originY += PortOrigin(txc, first.TxcPortOrd, true);
        }
    }
    uint32_t y = originY;
    for (uint32_t row = 0; row < screen.RowCount; ++row) {
        uint32_t x = originX;
        uint32_t rowHeight = 0;
        for (uint32_t col = 0; col < screen.ColCount; ++col) {
            const int i = static_cast<int>(row * screen.ColCount + col);
            if (i >= screen.RxcCount()) break;
            cfg::TRxc& card = screen.GetRxc(i);
            card.X = x;
            card.Y = y;
            // An empty place also advances x, so the cards to its right keep their distance.
            x += card.Width;
            // The position is stored before this test, so a refused screen is left partly placed.
            if (unnumbered(i)) return false;
            // The last card visited in a row decides where the next row starts: a height of 64 in
            // a row at y = 20 puts the next one at 84.
            rowHeight = card.Height;
        }
        y += rowHeight;
    }
    for (int copy = 1; copy <= screen.CopyScreenCount; ++copy) {
        for (int i = 0; i < perCopy; ++i) {
            // With four places per copy, place 2 of copy 1 is card 6 and takes its position from
            // card 2. The source index is lower than the target, so the bounds test covers both.
            const int index = copy * perCopy + i;
            if (index >= screen.RxcCount()) break;
            screen.GetRxc(index).X = screen.GetRxc(i).X;
            screen.GetRxc(index).Y = screen.GetRxc(i).Y;
        }
    }
    return true;
}

bool CheckPortRxcNumbering(int screenIndex, int deviceIndex, int portIndex, std::string& message,
                           const cfg::TTx& tx) {
    const cfg::TScreen& screen = tx.GetScreen(screenIndex);
    std::vector<uint32_t> numbers;
    for (int i = 0; i < screen.RxcCount(); ++i) {
        const cfg::TRxc& card = screen.GetRxc(i);
        if (!UsedOn(card, deviceIndex, portIndex)) continue;
        // A missing number is reported before the sequence is looked at, so it gets its own
        // message.
        if (!card.Seted) {
            message =
                NumberingRefusal(win::N_("Receiver card connection is not provided with the receiver card"),
                                 tx, screenIndex, deviceIndex, portIndex);
            return false;
        }
        numbers.push_back(card.SetOrd);
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        // After sorting, the number at index k must be k + 1, which catches gaps and repeats
        // alike: 1, 2, 4 fails at k = 2 and 1, 1, 2 at k = 1. A port without cards passes, and
        // message is written only on failure.
        if (numbers[k] != k + 1) {
            message =
                NumberingRefusal(win::N_("Receiver card connection is provided with a serial number not "
                                         "continuous or repeated receiver card"),
                                 tx, screenIndex, deviceIndex, portIndex);
            return false;
        }
    }
    return true;
}

uint16_t PortFirstRxcAddress(int screenIndex, int deviceIndex, int portIndex, const cfg::TTx& tx,
                             uint32_t start, bool useStart, bool keep) {
    // Each port has its own block of 0x1000 addresses. Port 1 with three cards on earlier screens
    // starts at 0x1003.
    const uint32_t base = portIndex >= 0 && portIndex <= 3 ? static_cast<uint32_t>(portIndex) * 0x1000 : 0;
    uint32_t before = 0;
    if (useStart && !keep) {
        before = start;
    } else {
        for (int s = 0; s < screenIndex; ++s)
            before += CountPortRxcs(deviceIndex, portIndex, tx.GetScreen(s));
    }
    return static_cast<uint16_t>(base + before);
}

void ComputePortArea(int screenIndex, int deviceIndex, int portIndex, uint32_t start, bool useStart,
                     bool keep, cfg::TTx& tx) {
    const uint32_t base = PortFirstRxcAddress(screenIndex, deviceIndex, portIndex, tx, start, useStart, keep);
    cfg::TScreen& screen = tx.GetScreen(screenIndex);
    // The device record must exist already; ComputeScreenTxcAreas adds it before calling.
    cfg::TTxcPortInfo& port = screen.GetTxcInfo(deviceIndex).GetTxcPortInfo(portIndex);
    port.X = port.Y = kFar;
    port.Right = port.Bottom = 0;
    uint32_t count = 0;
    for (int i = 0; i < screen.RxcCount(); ++i) {
        cfg::TRxc& card = screen.GetRxc(i);
        if (!UsedOn(card, deviceIndex, portIndex)) continue;
        // Card numbers start at 1, hence the - 1: with base 0x1003, card 1 gets 0x1003 and card 5
        // gets 0x1007.
        card.RealOrd = card.SetOrd + base - 1;
        port.X = std::min(port.X, card.X);
        port.Y = std::min(port.Y, card.Y);
        // Right and Bottom are inclusive: a card at x = 512 with width 128 ends at 639.
        port.Right = std::max(port.Right, card.X + card.Width - 1);
        port.Bottom = std::max(port.Bottom, card.Y + card.Height - 1);
        ++count;
    }
    port.RealRxcCount = count;
    // Replaces the start values, which would otherwise stay behind as an edge at 3840.
    if (count == 0) port.X = port.Y = port.Right = port.Bottom = 0;
}

bool ComputeScreenTxcAreas(int screenIndex, cfg::TTx& tx, std::string& message, uint32_t start, bool useStart,
                           bool keep) {
    cfg::TScreen& screen = tx.GetScreen(screenIndex);
    // Gigabit mode looks at port 0 alone; cards assigned to other ports are neither checked nor
    // counted.
    const int ports = tx.Tx_Mode == cfg::Nic_Mode ? 1 : 4;
    bool result = true;
    for (int d = 0; d < tx.TxcCount(); ++d) {
        while (screen.TxcInfoCount() <= d)
            screen.AddTxcInfo(std::make_unique<cfg::TTxcInfo>());
        cfg::TTxcInfo& info = screen.GetTxcInfo(d);
        info.X = info.Y = kFar;
        info.Right = info.Bottom = 0;
        bool anyCards = false;
        for (int p = 0; p < ports; ++p) {
            std::string portMessage;
            // A failure does not end the loop, so the areas are filled for all ports and devices,
            // and a later failure replaces the message of an earlier one.
            if (!CheckPortRxcNumbering(screenIndex, d, p, portMessage, tx)) {
                result = false;
                message = portMessage;
            }
            ComputePortArea(screenIndex, d, p, start, useStart, keep, tx);
            const cfg::TTxcPortInfo& port = info.GetTxcPortInfo(p);
            // The zeros of a port without cards must not enter the minimum, or they would pull the
            // device's area to the origin.
            if (port.RealRxcCount == 0) continue;
            anyCards = true;
            info.X = std::min(info.X, port.X);
            info.Y = std::min(info.Y, port.Y);
            info.Right = std::max(info.Right, port.Right);
            info.Bottom = std::max(info.Bottom, port.Bottom);
        }
        if (!anyCards) info.X = info.Y = info.Right = info.Bottom = 0;
    }
    return result;
}

bool ValidateScreenConfiguration(cfg::TTx& tx, std::string& message, win::Prompter* prompter,
                                 const TLoadLimitsLookup& limits) {
    message.clear();
    // All screens are laid out before any area is computed, so a missing number on a later screen
    // is found before port records are changed.
    for (int s = 0; s < tx.ScreenCount(); ++s) {
        if (!LayoutScreenReceiverCards(s, tx)) {
            message = cfg::FormatText(win::_("Screen %d is not configured with the receiver card!"),
                                      {std::to_string(s + 1)});
            Show(prompter, message, win::PromptIcon::Warning);
            return false;
        }
    }
    // Ascending order is needed: the addresses of a screen count the cards of the screens before
    // it, whose device records are filled in earlier passes.
    for (int s = 0; s < tx.ScreenCount(); ++s) {
        if (!ComputeScreenTxcAreas(s, tx, message)) {
            Show(prompter, message, win::PromptIcon::Warning);
            return false;
        }
    }
    if ((tx.Tx_Mode == cfg::Sync_Mode || tx.Tx_Mode == cfg::QIV_Mode) && !tx.TxcArea_Custom) {
        const bool fits = CheckTxcLoadAreas(tx, limits, message);
        // A refusal without a text is returned as false but shows no box.
        if (!fits && !message.empty()) Show(prompter, message, win::PromptIcon::Warning);
        return fits;
    }
    if (tx.Tx_Mode == cfg::Nic_Mode) {
        TAreaRect area;
        switch (CheckGigabitArea(tx, area, message)) {
            case TGigabitArea::Refused:
                Show(prompter, message, win::PromptIcon::Error);
                return false;
            // A warning is shown and left in message, yet the configuration is accepted, so
            // callers must go by the return value and not by an empty message.
            case TGigabitArea::Warning:
                Show(prompter, message, win::PromptIcon::Warning);
                return true;
            case TGigabitArea::Fine:
                return true;
        }
    }
    return true;
}

}  // namespace kav::link
