/*
 * Holds a constant table that says how to run each request kind, and answers questions about a
 * kind. Small builder functions fill in the columns that a group of kinds shares, and a
 * static_assert checks the finished rows against the known kinds during the build. Entry lookups
 * and the hold and reading queries search that table, while the smart scan and video processor
 * queries compare kind numbers. ApplyResultRule needs no table: it takes the rule of an entry, the
 * operation's Boolean and the result left on the link, and gives the request's result.
 */
#include "config/link/worker/dispatch_table.h"

#include <array>
#include <cstddef>

namespace kav::link {
namespace {

using P = ProgressFlag;
using R = ResultRule;
using T = PacketTarget;
using S = RequestSet;

struct Row {
    cfg::TSendType kind;
    DispatchEntry entry;
};

constexpr Row Kind(cfg::TSendType kind, P progress, R rule, T target = T::Unchanged, S sets = S::None) {
    // The inner braces fill DispatchEntry by position (progress, rule, target, hasOperation,
    // sets), so reordering its fields means changing this line and the one in Idle.
    return {kind, {progress, rule, target, true, sets}};
}
constexpr Row Held(cfg::TSendType kind, P progress, R rule, T target = T::Unchanged) {
    return Kind(kind, progress, rule, target, S::Hold);
}
// HoldReading also counts as holding, so a reading kind needs no second mark.
constexpr Row Reading(cfg::TSendType kind, P progress, R rule) {
    return Kind(kind, progress, rule, T::Unchanged, S::HoldReading);
}
// A kind the worker accepts but runs nothing for: the result stays seBusy.
constexpr Row Idle(cfg::TSendType kind, R rule = R::R3, S sets = S::None) {
    // A set can be given although nothing runs: ReConfig has no operation and still counts as a
    // holding and reading request.
    return {kind, {P::Unchanged, rule, T::Unchanged, false, sets}};
}
constexpr Row SmartScan(cfg::TSendType kind, R rule) {
    return Kind(kind, P::Unchanged, rule, T::SmartScanCard);
}
// With R5 for the whole group a failure keeps what the operation left: seBusy stays seBusy, where
// R3 would give seSendError.
constexpr Row VideoProcessor(cfg::TSendType kind, P progress) {
    return Kind(kind, progress, R::R5, T::VideoProcessor);
}

using namespace cfg;

// clang-format off
constexpr Row kRows[] = {
    Reading(SendType_Txc_Version,                P::Off, R::R1),
    Kind(SendType_Rxc_Scan,                      P::On,  R::R2),
    Kind(SendType_Rxc_DPARAS,                    P::On,  R::R2),
    Kind(SendType_Rxc_DAReverse,                 P::Off, R::R1),
    Kind(SendType_Rxc_OEReverse,                 P::Off, R::R1),
    Kind(SendType_Rxc_RSTable,                   P::On,  R::R2),
    Held(SendType_Rxc_SPARA,                     P::On,  R::R1),
    Held(SendType_Txc_Firmware,                  P::On,  R::R1),
    Held(SendType_Rxc_Firmware,                  P::On,  R::R1),
    Held(SendType_Txc_SetArea,                   P::Off, R::R1, T::SendDevice),
    Kind(SendType_RamToFlash,                    P::On,  R::R1),
    Held(SendType_Scan_RamToFlash,               P::On,  R::R2),
    Held(SendType_DPARA_RamToFlash,              P::On,  R::R2),
    Reading(SendType_Rxc_Version,                P::On,  R::R2),
    Reading(SendType_TxcRxc_Version,             P::On,  R::R2),
    Held(SendType_Default_Parameters,            P::On,  R::R2),
    Kind(SendType_Rxc_RGBMux,                    P::Off, R::R1),
    Held(SendType_Rxc_AloneParas,                P::On,  R::R1),
    Idle(SendType_FlashToRam),
    Idle(SendType_ReConfig,                      R::R3, S::HoldReading),
    Idle(SendType_Txc_GetNetStatus),
    Idle(SendType_Txc_GetArea),
    Idle(SendType_Rxc_ChMux),
    Idle(SendType_Rxc_STable),
    Held(SendType_Rxc_Gamma,                     P::On,  R::R1),
    Held(SendType_Txc_EDID,                      P::On,  R::R4),
    Kind(SendType_Txc_ResetEDID,                 P::On,  R::R3),
    SmartScan(SendType_SmartScan0,               R::R3),
    SmartScan(SendType_SmartScan1,               R::Own),
    SmartScan(SendType_SmartScan2,               R::R3),
    SmartScan(SendType_SmartScan3,               R::R3),
    SmartScan(SendType_SmartScan4,               R::R3),
    SmartScan(SendType_SmartScan5,               R::R3),
    SmartScan(SendType_SmartScan6,               R::R3),
    SmartScan(SendType_SmartScan7,               R::Own),
    SmartScan(SendType_SmartScan8,               R::Own),
    Kind(SendType_PWM_RamToFlash,                P::On,  R::R1),
    Held(SendType_Mfc_RAM,                       P::On,  R::R3),
    Held(SendType_Mfc_ReadRAM2,                  P::On,  R::R3),
    Held(SendType_Mfc_IOStatus,                  P::On,  R::R3),
    Held(SendType_Mfc_REadRAM0,                  P::On,  R::R3),
    Reading(SendType_Mfc_Version,                P::On,  R::R3),
    Held(SendType_Mfc_Firmware,                  P::On,  R::R3),
    Reading(SendType_Txc_RxcMode,                P::On,  R::R3),
    Held(SendType_Mfc_DefaultParas,              P::On,  R::R3),
    Reading(SendType_ReadBack,                   P::On,  R::R3),
    Held(SendType_Txc_3D,                        P::On,  R::R4),
    Kind(SendType_Comm_Statistics_Play,          P::On,  R::R3),
    Kind(SendType_Comm_Statistics_Stop,          P::On,  R::R3),
    Kind(SendType_ReadComm_Statistics,           P::On,  R::R3),
    Kind(SendType_RxcFirmwareList,               P::Off, R::R1),
    Kind(SendType_Debug,                         P::Off, R::R3, T::SendDeviceDestination),
    VideoProcessor(SendType_QIV_Connecting,      P::On),
    VideoProcessor(SendType_QIV_IPConfig,        P::Off),
    VideoProcessor(SendType_QIV_Netsearch,       P::Off),
    Idle(SendType_QIV_WIFIConfig,                R::R5),
    Idle(SendType_WiFi_Update,                   R::R5),
    VideoProcessor(SendType_QIV_ReadVersion,     P::On),
    VideoProcessor(SendType_QIV_UpdateFirmware,  P::On),
    VideoProcessor(SendType_QIV_ReadParas,       P::On),
    VideoProcessor(SendType_QIV_SetupParas,      P::On),
    VideoProcessor(SendType_QIV_WriteComPara,    P::On),
    VideoProcessor(SendType_QIV_VGADDC,          P::Off),
    VideoProcessor(SendType_QIV_ReadModeUser,    P::On),
    VideoProcessor(SendType_QIV_Timing,          P::Off),
    VideoProcessor(SendType_QIV_WriteSchedule,   P::On),
    VideoProcessor(SendType_QIV_ReadSchedule,    P::On),
    VideoProcessor(SendType_QIV_LOGO,            P::On),
    VideoProcessor(SendType_VPH_LEDscreen,       P::On),
    VideoProcessor(SendType_VPH_Windowparas,     P::On),
    VideoProcessor(SendType_VPH_Cropparas,       P::On),
    VideoProcessor(SendType_VPH_Testpattern,     P::On),
    VideoProcessor(SendType_VPH_EDIDparas,       P::On),
    VideoProcessor(SendType_VPM_SaveMode,        P::Off),
    VideoProcessor(SendType_VPM_Clearmode,       P::Off),
    VideoProcessor(SendType_VPM_Setupmode,       P::On),
};
// clang-format on

// Every request kind has exactly one row, and the rows follow the kinds' order (so a kind's row is
// found by position and a missing or doubled row stops the build).
constexpr bool RowsCoverEveryKindInOrder() {
    std::size_t row = 0;
    for (int value = 0; value <= 0xFF; ++value) {
        // Numbers that are no kind use up no row, so the numbering may have gaps, as at 46.
        if (!cfg::IsSendType(value)) continue;
        // The size test must come first, since a table that is too short would otherwise be read
        // past its end. A swapped, doubled or missing row then shows as a kind that differs from
        // the value.
        if (row >= std::size(kRows) || static_cast<int>(kRows[row].kind) != value) return false;
        ++row;
    }
    // Catches surplus rows after the last kind, which the loop never looks at.
    return row == std::size(kRows);
}
static_assert(RowsCoverEveryKindInOrder(), "the dispatch table needs one row per request kind, in order");

// Compares kinds instead of indexing by number, because each gap in the numbering shifts the later
// rows. The pointer refers to the constant table and stays valid; null means that the kind has no
// row.
constexpr const Row* FindRow(cfg::TSendType kind) {
    for (const Row& row : kRows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<DispatchEntry> FindDispatchEntry(cfg::TSendType kind) {
    if (const Row* row = FindRow(kind)) return row->entry;
    return std::nullopt;
}

bool IsSmartScanKind(cfg::TSendType kind) {
    // Works on the numeric order, so a new kind numbered between the two ends would count as a
    // smart scan at once.
    return kind >= cfg::SendType_SmartScan0 && kind <= cfg::SendType_SmartScan8;
}

bool IsVideoProcessorKind(cfg::TSendType kind) {
    // The range is wider than the rows with the VideoProcessor target: QIV_WIFIConfig and
    // WiFi_Update lie inside it but are Idle rows that leave the packet's target unchanged.
    return kind >= cfg::SendType_QIV_Connecting && kind <= cfg::SendType_VPM_Setupmode;
}

bool InHoldSet(cfg::TSendType kind) {
    const Row* row = FindRow(kind);
    return row != nullptr && row->entry.sets != RequestSet::None;
}

bool InRouteReleaseSet(cfg::TSendType kind) {
    // SmartScan0 is named here because its row has no set: it does not hold the window, yet the
    // route bit is to be released after it.
    return InHoldSet(kind) || kind == cfg::SendType_SmartScan0;
}

bool InReadingSet(cfg::TSendType kind) {
    const Row* row = FindRow(kind);
    return row != nullptr && row->entry.sets == RequestSet::HoldReading;
}

cfg::TSendResult ApplyResultRule(ResultRule rule, bool ok, cfg::TSendResult left) {
    // A failed exchange leaves its cause on the link; it is the request's result rather than a plain
    // send error, so that "no answer" and "bad reply" reach the window and the log.
    const cfg::TSendResult failed = IsExchangeFailure(left) ? left : cfg::seSendError;
    switch (rule) {
        case ResultRule::R1:
            if (ok) return cfg::seOK;
            // The overflow needs its own test because IsExchangeFailure does not cover it: under
            // R3, which lacks this test, it ends as seSendError.
            return left == cfg::seReSendCount_overflow ? left : failed;
        case ResultRule::R2:
            if (ok) return left == cfg::SeRxcVersionHighRefreshUnCompatbile ? left : cfg::seOK;
            return left == cfg::seReSendCount_overflow ? left : failed;
        case ResultRule::R3:
            return ok ? cfg::seOK : failed;
        case ResultRule::R4:
            if (ok) return cfg::seOK;
            // Reads left directly instead of failed, so a result such as seNoSupport passes
            // through; only seBusy, which says nothing about the failure, is replaced.
            return left == cfg::seBusy ? cfg::seSendError : left;
        case ResultRule::R5:
        case ResultRule::Own:
            // Nothing is replaced here, so an operation under these rules has to leave its result
            // on the link before it returns false, or the request can end as seBusy.
            return ok ? cfg::seOK : left;
    }
    return left;
}

}  // namespace kav::link
