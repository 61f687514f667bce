#pragma once
// The device search: the sending devices (or video processors) in front of the PC with their cascade
// and the cards on their ports, the receiving cards behind a gigabit network card, and the readers
// they are built from. They run on the thread that holds the link, on the open link, and report to
// the call's window. Results are true on success; failures leave their code in the link's SendResult.
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint16_t kCascadeCount = 4;          // the first device and up to three behind it
inline constexpr uint32_t kRegisterReadWaitMs = 200;  // reply wait of the route and cascade reads
inline constexpr uint32_t kRouteReleaseSettleMs = 3000;
inline constexpr uint32_t kCardCountWaitMs = 700;
inline constexpr int kLeadFramesBeforeCount = 12;
inline constexpr uint8_t kCascadeFlagMask = 0x08;

// The result of a search of the sending devices.
struct TDeviceSearch {
    std::vector<cfg::tag_TxcInfo> Devices;
    bool CascadeFound = false;
    bool Found = false;  // the first device answered
};

// A translated pattern with one number ("Port %d").
std::string NumberedText(const char* pattern, int number);

// Sets the status text and reports it to the call's window.
void PostStatusText(TCommandCall& call, const std::string& text);

// Reads the version record of the controller the packet addresses (its destination and class set by
// the caller) and completes it from the catalog (and, on devices with the on-board controller, the
// clock block). A short reply fails like a missing one; a type the catalog lacks fails silently.
// With `readRom`, controllers whose catalog entry has "SupportROM" 1 also have their ROM record read;
// when it reads, its MCU version, function code, route sequence and link configuration replace the
// version reply's (a ROM record that does not read leaves the reply's values).
bool ReadCardVersion(TCommandCall& call, const TControllerLookup& catalog, uint16_t expectedSrc, bool readRom,
                     bool countResends, uint16_t tries, cfg::tag_ReadVersion& version,
                     const std::string& text);

// Reads register 0 of the addressed sending device and clears its route bit when it is set.
bool ClearRouteBitIfSet(TCommandCall& call, uint16_t expectedSrc, uint16_t tries, const std::string& text);

// Bit 3 of register 1 of the first sending device: devices are cascaded behind it.
bool ReadCascadeFlag(TCommandCall& call, const std::string& text, bool& cascade);

// Reads the information block of sending device `cascadeIndex` into `info` (its Control_Type set by
// the caller) and, with probing, counts the cards of ports that carry cards without a count.
bool ReadSendDeviceInfo(TCommandCall& call, const TControllerLookup& catalog, bool probeCards, uint16_t tries,
                        bool& found, bool needMfc, bool needRxc, cfg::tag_TxcInfo& info, uint16_t txcOrd,
                        uint8_t cascadeIndex);

// Finds the sending devices (or video processors) and publishes them as the library's searched list.
// On the gigabit network card it returns true at once.
bool SearchSendDevices(TCommandCall& call, const TControllerLookup& catalog, bool probeCards, bool needMfc,
                       bool needRxc, TDeviceSearch& search);

// The steps every walk over the found devices takes around one device. SelectSendDevice: link target
// (0, 0), destination 0xF000 at class 0, and the route to the device (false when not acknowledged).
// EnterSendDevice: link target (index, 0), the device addressed, its route bit set (the result) and the
// class of the cards behind it. LeaveSendDevice: the device addressed at class 0 and its route bit
// cleared.
bool SelectSendDevice(TCommandCall& call, const cfg::tag_TxcInfo& device, bool cascade);
bool EnterSendDevice(TCommandCall& call, const cfg::tag_TxcInfo& device, std::size_t index,
                     uint8_t cardClass);
void LeaveSendDevice(TCommandCall& call, const cfg::tag_TxcInfo& device);

// Counts the receiving and multi-function cards behind the gigabit network card.
bool SearchReceiverCards(TCommandCall& call, const TControllerLookup& catalog, bool probeOnSilence,
                         bool needMfc, bool needRxc, cfg::tag_PortCardInfo& port);

// The search a restart on the gigabit network card confirms the cards' return by: true when the
// cards asked for are behind it again.
ReceiverSearch ReceiverResearch(const TControllerLookup& catalog, bool needMfc, bool needRxc);

}  // namespace kav::link
