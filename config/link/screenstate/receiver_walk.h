#pragma once
// The walk that the screen-state sends share: every sending device found (or the gigabit port), and
// behind each the ports that carry receiving cards, written by one per-port step through the port's
// all-cards address with the reply from its last card.
#include <cstdint>
#include <functional>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint32_t kPortWriteWaitPerCardMs = 3600;

// The address of all receiving cards of a port and of its last card.
uint16_t PortGroupAddress(const cfg::tag_PortCardInfo& port);
uint16_t LastCardAddress(const cfg::tag_PortCardInfo& port);

// The progress text of a port: the prefix, followed on sending devices by "( Send card n, Port m )".
std::string PortProgressText(const TCommunication& link, const std::string& prefix,
                             const cfg::tag_PortCardInfo& port);
// "Send card %d" or "Video processor %d" by the link's mode.
std::string DeviceText(const TCommunication& link, int number);

using TPortStep = std::function<bool(TCommandCall& call, const cfg::tag_PortCardInfo& port)>;

struct TReceiverWalkOptions {
    std::string prefix;
    bool reportDeviceSuccess = false;  // prefix + " successfully!" after each device and the gigabit port
};

// Runs `step` for every port with receiving cards. A failed port ends the walk with false after its
// device's route bit is cleared; a device whose route cannot be selected is passed over.
bool WalkReceiverPorts(TCommandCall& call, const TControllerLookup& catalog,
                       const TReceiverWalkOptions& options, const TPortStep& step);

}  // namespace kav::link
