/*
 * Works out the area that sending devices and their ports have to carry and refuses layouts beyond
 * the limits. One check rebuilds the port rectangles from the screens' card layout, a second takes
 * them as already stored, and a third rates the first device's area for a gigabit network. The
 * first two look up a device's limits by controller type, share the pixel-rate test and write into
 * the configuration as they go, so a false return can leave it partly updated.
 */
#include "config/link/loadareas/load_areas.h"

#include <algorithm>
#include <array>
#include <string>

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

constexpr int64_t kFar = 3840;  // start of a rectangle that grows from nothing
// Used in the messages only. The comparisons use kGigabitWarnArea and kGigabitMaxArea, so a
// changed limit needs its text changed here too.
constexpr const char* kGigabitWarnText = "1024 * 640";
constexpr const char* kGigabitMaxText = "1280 * 768";

// The seven fields of one port of a sending device.
struct TPortFields {
    uint16_t& X;
    uint16_t& Y;
    uint16_t& W;
    uint16_t& H;
    uint16_t& R;
    uint16_t& B;
    uint16_t& RxcCount;
};

// The entries are references into `t`: writing a field changes the device, even through a const
// entry, and the array must not outlive `t`.
std::array<TPortFields, 4> PortsOf(cfg::TTxc& t) {
    return {{{t.Port1_X, t.Port1_Y, t.Port1_W, t.Port1_H, t.Port1_R, t.Port1_B, t.Port1_RxcCount},
             {t.Port2_X, t.Port2_Y, t.Port2_W, t.Port2_H, t.Port2_R, t.Port2_B, t.Port2_RxcCount},
             {t.Port3_X, t.Port3_Y, t.Port3_W, t.Port3_H, t.Port3_R, t.Port3_B, t.Port3_RxcCount},
             {t.Port4_X, t.Port4_Y, t.Port4_W, t.Port4_H, t.Port4_R, t.Port4_B, t.Port4_RxcCount}}};
}

// The fields have 16 bits, so a result outside them stops at the end of the range instead of
// wrapping: -3839 becomes 0 and 70000 becomes 65535.
uint16_t Field(int64_t value) {
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF));
}

// A port's rectangle while the screens are walked.
struct TPortArea {
    // The edges start reversed, left beyond right, so that min and max take them from the first
    // port with cards.
    int64_t X = kFar, Y = kFar, R = 0, B = 0, W = 0, H = 0;
    int64_t count = 0;
};

struct TLargestPort {
    int64_t X = 0, Y = 0, W = 0, H = 0, B = 0;
};

std::string DeviceName(const cfg::TTx& tx, int device) {
    return cfg::FormatText(
        tx.Tx_Mode == cfg::QIV_Mode ? win::_("Video processor %d") : win::_("Send card %d"),
        {std::to_string(device)});
}

// The pixel-rate check of ports 1 to 4 as stored in `txc`.
bool PortsWithinRate(const cfg::TTx& tx, cfg::TTxc& txc, int device, int64_t frameRate,
                     std::string& message) {
    // Reads the stored fields, so the device's ports must be written before the call. The first
    // port over the rate ends the check and is the one named, counted from 1.
    const auto ports = PortsOf(txc);
    for (std::size_t n = 0; n < ports.size(); ++n) {
        if (PortOverPixelRate(ports[n].W, ports[n].H, frameRate)) {
            message =
                cfg::FormatText(win::_("%s of Ethernet port %d  over the maximum load area, please re set "
                                       "the screen to receiver card connection!"),
                                {DeviceName(tx, device), std::to_string(n + 1)});
            return false;
        }
    }
    return true;
}

}  // namespace

// The returned function holds a copy of the node handle and a reference to the mutex, so the
// catalog's document and the mutex must outlive it. It locks on each call; a caller must not
// already hold the mutex.
TLoadLimitsLookup CatalogLoadLimits(pugi::xml_node classList, std::mutex& mutex) {
    return [classList, &mutex](uint16_t type) -> std::optional<TLoadLimits> {
        std::lock_guard lock(mutex);
        const auto match = cfg::FindControllerByType(classList, type);
        if (!match.controller) return std::nullopt;
        TLoadLimits limits;
        limits.FixLcdOrigin = cfg::ReadControllerAttr(match.controller, "FixLcd_Origin") == 1;
        limits.MaxArea = cfg::ReadControllerAttr(match.controller, "Max_Area");
        limits.MaxWidth = cfg::ReadControllerAttr(match.controller, "Max_Width");
        limits.MaxHeight = cfg::ReadControllerAttr(match.controller, "Max_Height");
        limits.PortCount = cfg::ReadControllerAttr(match.controller, "Port_Count");
        return limits;
    };
}

TLoadLimitsLookup LibraryLoadLimits() {
    auto& catalogs = cfg::LibraryCatalogs();
    return CatalogLoadLimits(catalogs.controllers.list, catalogs.mutex);
}

// A rate equal to a limit passes. 1024 x 640 at 60 frames is 39,321,600; turned to 640 x 1024 the
// rate is the same, but the limit for tall ports applies as well.
bool PortOverPixelRate(int64_t width, int64_t height, int64_t frameRate) {
    const int64_t rate = width * height * frameRate;
    return rate > kPortPixelRateLimit || (height > width && rate > kTallPortPixelRateLimit);
}

// Works in two passes. The first gathers the rectangles of one device after another from the
// screens, stores them and checks them, stopping at the first failure. The second runs only if no
// device failed and gives ports without cards the rectangle of the largest port found on any
// device.
bool CheckTxcLoadAreas(cfg::TTx& tx, const TLoadLimitsLookup& limits, std::string& message) {
    tx.FPS_Half_Flag = 0;
    message.clear();
    if (tx.TxcCount() == 0) return true;
    const int64_t frameRate = tx.GetTxc(0).DVI_Frame;
    std::optional<TLargestPort> largest;
    int64_t largestArea = 0;

    for (int d = 0; d < tx.TxcCount(); ++d) {
        cfg::TTxc& txc = tx.GetTxc(d);
        const std::optional<TLoadLimits> lim = limits(txc.Control_Type);
        // Fails with an empty message, so the caller must not expect a text with each false
        // return.
        if (!lim) return false;
        std::array<TPortArea, 4> areas{};
        int64_t left = kFar, top = kFar, right = 0, bottom = 0;
        bool hasCards = false;

        for (int s = 0; s < tx.ScreenCount(); ++s) {
            const cfg::TScreen& screen = tx.GetScreen(s);
            if (d >= screen.TxcInfoCount()) continue;
            const cfg::TTxcInfo& info = screen.GetTxcInfo(d);
            if (info.RealRxcCount() > 0) {
                hasCards = true;
                right = std::max<int64_t>(right, info.Right);
                bottom = std::max<int64_t>(bottom, info.Bottom);
                // A fixed origin measures from 0: cards from 128 to 383 then count as 384 wide,
                // otherwise as 256.
                left = lim->FixLcdOrigin ? 0 : std::min<int64_t>(left, info.X);
                top = lim->FixLcdOrigin ? 0 : std::min<int64_t>(top, info.Y);
            }
            // `areas` has four entries, one for each port of a device.
            const int portRecords = std::min(info.TxcPortInfoCount(), 4);
            for (int n = 0; n < portRecords; ++n) {
                const cfg::TTxcPortInfo& port = info.GetTxcPortInfo(n);
                TPortArea& area = areas[static_cast<std::size_t>(n)];
                area.count += port.RealRxcCount;
                const bool cards = port.RealRxcCount > 0;
                // A record without cards contributes kFar and 0, which leave min and max as they
                // are.
                area.X = std::min<int64_t>(area.X, cards ? port.X : kFar);
                area.Y = std::min<int64_t>(area.Y, cards ? port.Y : kFar);
                area.R = std::max<int64_t>(area.R, cards ? port.Right : 0);
                area.B = std::max<int64_t>(area.B, cards ? port.Bottom : 0);
                // Edges are inclusive, hence the + 1. The minimum enlarges only the size: with X
                // 0, R 31 and a minimum of 64, W becomes 64 and R stays 31.
                area.W = std::max<int64_t>(area.R - area.X + 1, txc.Port_MinWidth);
                area.H = std::max<int64_t>(area.B - area.Y + 1, txc.Port_MinHeight);
                // Can be taken during the walk because a port's rectangle only grows from screen
                // to screen. Of equal areas the first stays.
                if (area.count > 0 && area.W * area.H > largestArea) {
                    largestArea = area.W * area.H;
                    largest = TLargestPort{area.X, area.Y, area.W, area.H, area.B};
                }
            }
        }

        const auto ports = PortsOf(txc);
        for (std::size_t n = 0; n < ports.size(); ++n) {
            const TPortArea& area = areas[n];
            const TPortFields& port = ports[n];
            // Stored for unused ports as well: the second pass recognises them by a count of 0.
            port.RxcCount = Field(area.count);
            const bool used = area.count > 0;
            port.X = used ? Field(area.X) : 0;
            port.Y = used ? Field(area.Y) : 0;
            port.W = used ? Field(area.W) : 0;
            port.H = used ? Field(area.H) : 0;
            port.R = used ? Field(area.R) : 0;
            port.B = used ? Field(area.B) : 0;
        }

        const std::string device = DeviceName(tx, d + 1);
        if (hasCards) {
            const int64_t width = right - left + 1;
            const int64_t height = bottom - top + 1;
            txc.Resolution_X = Field(left);
            txc.Resolution_Y = Field(top);
            txc.LCD_W = Field(width);
            txc.LCD_H = Field(height);
            // Only the first limit exceeded is reported, area before width before height, and a
            // value equal to its limit passes. N_ marks a text for translation; the chosen one is
            // translated below.
            const char* over = nullptr;
            if (width * height > lim->MaxArea) {
                over = win::N_("%s over the maximum load area, please re set the receiver card connection!");
            } else if (width > lim->MaxWidth) {
                over = win::N_("%s over the maximum load width, please re set the receiver card connection!");
            } else if (height > lim->MaxHeight) {
                over =
                    win::N_("%s over the maximum load height, please re set the receiver card connection!");
            }
            if (over != nullptr) {
                message = cfg::FormatText(win::_(over), {device});
                return false;
            }
        } else {
            // LCD_W and LCD_H keep their old values here; the second pass may raise them.
            txc.Resolution_X = 0;
            txc.Resolution_Y = 0;
        }
        if (!PortsWithinRate(tx, txc, d + 1, frameRate, message)) return false;
    }

    // Without cards anywhere, Port 1 of the last device has just been zeroed, so the ports stay at
    // 0.
    if (!largest) {
        cfg::TTxc& last = tx.GetTxc(tx.TxcCount() - 1);
        largest = TLargestPort{last.Port1_X, last.Port1_Y, last.Port1_W, last.Port1_H, last.Port1_B};
    }
    // Has to follow the loop above, since the largest port may be on the last device. That port
    // has passed the rate check at the same frame rate, so its copies are not checked again.
    for (int d = 0; d < tx.TxcCount(); ++d) {
        cfg::TTxc& txc = tx.GetTxc(d);
        for (const TPortFields& port : PortsOf(txc)) {
            if (port.RxcCount != 0) continue;
            port.X = Field(largest->X);
            port.Y = Field(largest->Y);
            port.W = Field(largest->W);
            port.H = Field(largest->H);
            port.B = Field(largest->B);
            port.R = Field(largest->W);
        }
        txc.LCD_W = std::max(txc.LCD_W, Field(largest->W));
        txc.LCD_H = std::max(txc.LCD_H, Field(largest->H));
    }
    return true;
}

// Derives each device's area from the stored port rectangles without reading the screens. Of the
// limits only the fixed origin and the port count are used here, besides the pixel rate.
bool CheckPortLoadAreas(cfg::TTx& tx, const TLoadLimitsLookup& limits, std::string& message) {
    tx.FPS_Half_Flag = 0;
    message.clear();
    if (tx.TxcCount() == 0) return true;
    const int64_t frameRate = tx.GetTxc(0).DVI_Frame;
    for (int d = 0; d < tx.TxcCount(); ++d) {
        cfg::TTxc& txc = tx.GetTxc(d);
        const std::optional<TLoadLimits> lim = limits(txc.Control_Type);
        if (!lim) return false;
        int64_t left = kFar, top = kFar, right = 0, bottom = 0;
        const auto ports = PortsOf(txc);
        for (std::size_t n = 0; n < ports.size(); ++n) {
            const TPortFields& port = ports[n];
            // With a port count of 2, ports 3 and 4 are cleared and left out of the device's area.
            if (static_cast<int64_t>(n) >= lim->PortCount) {
                port.X = port.Y = port.R = port.B = port.W = port.H = 0;
                continue;
            }
            // The last pixel inside: X 640 and W 640 give 1279. An empty port at 0 would give -1,
            // so the result is held at 0.
            const int64_t portRight = std::max<int64_t>(int64_t{port.X} + port.W - 1, 0);
            const int64_t portBottom = std::max<int64_t>(int64_t{port.Y} + port.H - 1, 0);
            left = lim->FixLcdOrigin ? 0 : std::min<int64_t>(left, port.X);
            top = lim->FixLcdOrigin ? 0 : std::min<int64_t>(top, port.Y);
            right = std::max(right, portRight);
            bottom = std::max(bottom, portBottom);
        }
        txc.Resolution_X = Field(left);
        txc.Resolution_Y = Field(top);
        txc.LCD_W = Field(right - left + 1);
        txc.LCD_H = Field(bottom - top + 1);
        if (!PortsWithinRate(tx, txc, d + 1, frameRate, message)) return false;
    }
    return true;
}

// Joins the first device's records from the screens into one rectangle, so gaps between screens
// count as area too. `area` is filled for the caller whether the result is fine, a warning or a
// refusal.
TGigabitArea CheckGigabitArea(const cfg::TTx& tx, TAreaRect& area, std::string& message) {
    area = TAreaRect{};
    message.clear();
    bool anyCards = false;
    for (int s = 0; s < tx.ScreenCount(); ++s) {
        const cfg::TScreen& screen = tx.GetScreen(s);
        if (screen.TxcInfoCount() == 0) continue;
        const cfg::TTxcInfo& info = screen.GetTxcInfo(0);
        if (info.RealRxcCount() == 0) continue;
        anyCards = true;
        area.X = std::min<int64_t>(area.X, info.X);
        area.Y = std::min<int64_t>(area.Y, info.Y);
        area.Right = std::max<int64_t>(area.Right, info.Right);
        area.Bottom = std::max<int64_t>(area.Bottom, info.Bottom);
    }
    // Without receiving cards there is nothing to carry.
    if (!anyCards) return TGigabitArea::Fine;
    const int64_t pixels = (area.Right - area.X + 1) * (area.Bottom - area.Y + 1);
    // An area equal to the lower limit already warns, and one equal to the upper limit still only
    // warns.
    if (pixels < kGigabitWarnArea) return TGigabitArea::Fine;
    if (pixels <= kGigabitMaxArea) {
        message =
            cfg::FormatText(
                win::_("Gigabit network with the area of more than %s points, may appear card Caton, "
                       "frame rate caused by the screen flicker and other anomalies. "),
                {kGigabitWarnText}) +
            win::_(
                "At this point in the frame rate option, select the lower frame rate, and re-download the "
                "receiving card display parameters.");
        return TGigabitArea::Warning;
    }
    message = cfg::FormatText(win::_("Gigabit network with more than the maximum load area %s points!"),
                              {kGigabitMaxText});
    return TGigabitArea::Refused;
}

}  // namespace kav::link
