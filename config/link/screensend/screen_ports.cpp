/*
 * Works out which of a screen's cards sit on a port, where they start in the port's card
 * addresses, and how wide or tall a card may stand at a given scan. The answers come from the
 * configuration, the scan description and the link settings passed in. CountPortRxcs also writes,
 * storing its count in the screen's port record. SinglePortMode and ScreenPortStart both go by the
 * link's DistrDebug and AllSend, so a walk and the addresses it uses agree on the mode.
 */
#include "config/link/screensend/screen_ports.h"

#include <algorithm>
#include <cstdio>

#include "config/link/screencheck/screen_validation.h"
#include "config/model/catalogs/catalog_tables.h"
#include "config/model/common/json_readers.h"
#include "config/model/screen/rxc_load.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Distance between the first card addresses of neighbouring ports: port 2 starts at 0x2000.
constexpr uint32_t kPortAddressStep = 0x1000;

// The pattern may hold at most two integer placeholders; a spare argument is ignored, and text
// beyond 511 characters is cut.
std::string Format(const std::string& pattern, int a, int b = 0) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), a, b);
    return buffer;
}

}  // namespace

uint32_t CountPortRxcs(int deviceIndex, int portIndex, cfg::TScreen& screen) {
    if (deviceIndex < 0 || deviceIndex >= screen.TxcInfoCount()) return 0;
    uint32_t count = 0;
    for (int i = 0; i < screen.RxcCount(); ++i) {
        const cfg::TRxc& card = screen.GetRxc(i);
        if (!card.Empty && card.TxcOrd == static_cast<uint32_t>(deviceIndex) &&
            card.TxcPortOrd == static_cast<uint32_t>(portIndex))
            ++count;
    }
    // The record is overwritten even with 0, so no count from an earlier layout stays behind. A
    // port without a record still gets its count returned.
    cfg::TTxcInfo& info = screen.GetTxcInfo(deviceIndex);
    if (portIndex >= 0 && portIndex < info.TxcPortInfoCount())
        info.GetTxcPortInfo(portIndex).RealRxcCount = count;
    return count;
}

// AllSend wins: with both switches on, the whole screen is walked.
bool SinglePortMode(const TCommunication& link) {
    return link.DistrDebug && !link.AllSend;
}

TScreenPortStart ScreenPortStart(int screenIndex, int deviceIndex, int portIndex, const cfg::TTx& tx,
                                 const TCommunication& link) {
    const uint16_t address = PortFirstRxcAddress(screenIndex, deviceIndex, portIndex, tx, link.SkipRxcCount,
                                                 link.DistrDebug, link.AllSend);
    // Taking the port's base off the address leaves the cards before the screen: on port 1,
    // address 0x1005 gives 5. Ports outside 0 to 3 have base 0, so there the count equals the
    // address.
    const uint32_t base =
        portIndex >= 0 && portIndex <= 3 ? static_cast<uint32_t>(portIndex) * kPortAddressStep : 0;
    return {address, address - base};
}

TStandUpLimit StandUpLimit(const cfg::ScanJson& scan, uint8_t moduleType, uint32_t routeSeq,
                           uint32_t maxExtent) {
    const cfg::ScanJson& m = cfg::ModuleParameters(scan);
    // Negative values become 0 before the unsigned cast, which would otherwise turn them into huge
    // numbers; the zero test below then catches them.
    const auto scanCount = static_cast<uint32_t>(std::max<int64_t>(cfg::ReadJsonInt(m, "Scan", 0), 0));
    const auto fold = static_cast<uint32_t>(std::max<int64_t>(cfg::ReadJsonInt(m, "Fold_Num", 0), 0));
    const auto moduleWidth = static_cast<uint32_t>(std::max<int64_t>(cfg::ReadJsonInt(m, "M_Width", 0), 0));
    const auto type = cfg::FindModuleType(moduleType);
    TStandUpLimit result;
    // A module type, scan or module width the tables have no value for gives no limit and no warning.
    if (!type || scanCount == 0 || fold == 0 || moduleWidth == 0) return result;
    result.limit = cfg::FitWidthToModules(type->doorLoadWidth, moduleWidth, scanCount * fold);
    const bool vertical = routeSeq == 2 || routeSeq == 3;
    // A route above 3 keeps the limit but gets no warning text.
    if (!vertical && routeSeq > 1) return result;
    // Each branch goes through _() on its own: xgettext takes only the first text of a choice inside _().
    const std::string line1 =
        Format(vertical ? win::_("%d scan vertical data flow module receiver card stand-up height maximum "
                                 "support %d pixels.")
                        : win::_("%d scan module receiver card stand-up width maximum support %d pixels."),
               static_cast<int>(cfg::ReadJsonInt(m, "Scan", 0)), static_cast<int>(result.limit));
    const std::string line2 =
        Format(vertical ? win::_("<Receiver card connection> single interface height is greater than %d "
                                 "have receiver card. Please re configuration.")
                        : win::_("<Receiver card connection> single interface width is greater than %d have "
                                 "receiver card. Please re configuration."),
               static_cast<int>(result.limit));
    // With a limit of 128 and a door load width of 256, a card of 192 gets both lines and a card
    // of 96 only the first. A card exactly at the limit is not over it.
    if (result.limit < maxExtent) {
        result.text = line1 + "\n" + line2;
    } else if (result.limit < type->doorLoadWidth) {
        result.text = line1;
    }
    return result;
}

}  // namespace kav::link
