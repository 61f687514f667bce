#pragma once
// How the worker runs each request kind: whether it reports progress, how the operation's Boolean
// becomes the request's result, where the request packet is addressed, and the request sets that
// decide the reports and the route-bit release afterwards. One row per kind, in the order of the kinds;
// a kind joins the worker with its one row.
#include <cstdint>
#include <optional>

#include "config/model/common/send_result.h"
#include "config/model/common/send_type.h"

namespace kav::link {

enum class ProgressFlag { Unchanged, On, Off };

// R1: true seOK; false seReSendCount_overflow stays (and the faulty card is named), else seSendError.
// R2: as R1, and SeRxcVersionHighRefreshUnCompatbile left by a successful operation stays.
// R3: true seOK, false seSendError. In R1 to R3 the cause of a failed exchange (IsExchangeFailure)
// stands in for seSendError. R4: true seOK; false keeps the operation's result, seBusy becomes
// seSendError. R5 (and Own): true seOK, false keeps the operation's result.
enum class ResultRule { R1, R2, R3, R4, R5, Own };

enum class PacketTarget { Unchanged, SendDevice, SendDeviceDestination, SmartScanCard, VideoProcessor };

// The request sets a kind belongs to.
enum class RequestSet : uint8_t {
    None,
    Hold,         // holds its window while it runs; the route bit is released afterwards
    HoldReading,  // as Hold, and a reading request: "reading finished" is reported
};

struct DispatchEntry {
    ProgressFlag progress = ProgressFlag::Unchanged;
    ResultRule rule = ResultRule::R3;
    PacketTarget target = PacketTarget::Unchanged;
    bool hasOperation = true;  // false: nothing runs and the result stays seBusy
    RequestSet sets = RequestSet::None;
};

// The entry of a kind; nothing for a kind the worker does not know.
std::optional<DispatchEntry> FindDispatchEntry(cfg::TSendType kind);

bool IsSmartScanKind(cfg::TSendType kind);       // SmartScan0-8
bool IsVideoProcessorKind(cfg::TSendType kind);  // QIV_Connecting-VPM_Setupmode
bool InHoldSet(cfg::TSendType kind);             // requests that hold the window
bool InRouteReleaseSet(cfg::TSendType kind);     // the hold set and SmartScan0
bool InReadingSet(cfg::TSendType kind);          // reading requests

// The result rule applied to the operation's Boolean and what it left in the link.
cfg::TSendResult ApplyResultRule(ResultRule rule, bool ok, cfg::TSendResult left);

}  // namespace kav::link
