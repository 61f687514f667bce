#pragma once
// The walk every screen-level send shares: the sending devices found (each selected, its route bit
// set around its ports and cleared again, also after a failure), or the one chosen port in
// single-port mode, or the gigabit port; on each port that carries the screen's receiving cards one
// port step. Also the progress texts of screens, devices, ports and cards.
#include <cstdint>
#include <functional>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kCardWriteWaitMs = 3600;

// One port step: the packet addresses the device's cards (class 1) and the link target is the port.
// `deviceAddress` is the sending device's address (0 on the gigabit port).
using TScreenPortStep =
    std::function<bool(TCommandCall& call, const cfg::tag_PortCardInfo& port, uint16_t deviceAddress)>;

struct TScreenWalkOptions {
    std::string stepText;
    // Step text + " successfully!" after each device that succeeded; else once at the end.
    bool reportEachDevice = true;
    // Run after a device (or the gigabit port) succeeded, before its success text.
    std::function<void()> afterDeviceSuccess;
    // Asked at the end: a card must be powered off and on by hand (seFPGA_Manual_Restart, false).
    std::function<bool()> needsRepower;
};

bool WalkScreenPorts(TCommandCall& call, const TControllerLookup& catalog, cfg::TTx& tx, int screenIndex,
                     const TScreenWalkOptions& options, const TScreenPortStep& step);

// The place texts of a port: "Screen n", "Send card n" (or "Video processor n"), "Port n".
struct TPlaceTexts {
    std::string screen, device, port;
    bool gigabit = false;
};
TPlaceTexts PlaceTexts(const TCommunication& link, int screenIndex, const cfg::tag_PortCardInfo& port);
// stepText + "( screen, device, port )", or "( screen )" on the gigabit port.
std::string ScreenPortText(const std::string& stepText, const TPlaceTexts& place);
// stepText + "( device, port )", or the step text alone on the gigabit port.
std::string DevicePortText(const std::string& stepText, const TPlaceTexts& place);
// stepText + "( screen, device, port, receiver card n )", or "( screen, receiver card n )".
std::string ScreenCardText(const std::string& stepText, const TPlaceTexts& place, int cardNumber);

// The text + " failed!" when no message is set yet, and the report.
void ReportFailed(TCommandCall& call, const std::string& text);
// Sets the text as the one message of the operation and reports it.
void ReportMessage(TCommandCall& call, const std::string& text);

}  // namespace kav::link
