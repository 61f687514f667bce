#include "config/link/worker/dispatch_table.h"

#include <algorithm>
#include <array>

namespace kav::link {
namespace {

using P = ProgressFlag;
using R = ResultRule;
using T = PacketTarget;

struct Row {
    int kind;
    DispatchEntry entry;
};

// clang-format off
constexpr Row kRows[] = {
    {0, {P::Off, R::R1}},  {1, {P::On, R::R2}},   {2, {P::On, R::R2}},   {3, {P::Off, R::R1}},
    {4, {P::Off, R::R1}},  {5, {P::On, R::R2}},   {6, {P::On, R::R1}},   {7, {P::On, R::R1}},
    {8, {P::On, R::R1}},   {9, {P::Off, R::R1, T::SendDevice}},          {10, {P::On, R::R1}},
    {11, {P::On, R::R2}},  {12, {P::On, R::R2}},  {13, {P::On, R::R2}},  {14, {P::On, R::R2}},
    {15, {P::On, R::R2}},  {16, {P::Off, R::R1}}, {17, {P::On, R::R1}},
    {18, {P::Unchanged, R::R3, T::Unchanged, false}}, {19, {P::Unchanged, R::R3, T::Unchanged, false}},
    {20, {P::Unchanged, R::R3, T::Unchanged, false}}, {21, {P::Unchanged, R::R3, T::Unchanged, false}},
    {22, {P::Unchanged, R::R3, T::Unchanged, false}}, {23, {P::Unchanged, R::R3, T::Unchanged, false}},
    {24, {P::On, R::R1}},  {25, {P::On, R::R4}},  {26, {P::On, R::R3}},
    {27, {P::Unchanged, R::R3, T::SmartScanCard}}, {28, {P::Unchanged, R::Own, T::SmartScanCard}},
    {29, {P::Unchanged, R::R3, T::SmartScanCard}}, {30, {P::Unchanged, R::R3, T::SmartScanCard}},
    {31, {P::Unchanged, R::R3, T::SmartScanCard}}, {32, {P::Unchanged, R::R3, T::SmartScanCard}},
    {33, {P::Unchanged, R::R3, T::SmartScanCard}}, {34, {P::Unchanged, R::Own, T::SmartScanCard}},
    {35, {P::Unchanged, R::Own, T::SmartScanCard}},
    {36, {P::On, R::R1}},  {37, {P::On, R::R3}},  {38, {P::On, R::R3}},  {39, {P::On, R::R3}},
    {40, {P::On, R::R3}},  {41, {P::On, R::R3}},  {42, {P::On, R::R3}},  {43, {P::On, R::R3}},
    {44, {P::On, R::R3}},  {48, {P::On, R::R3}},  {49, {P::On, R::R4}},  {50, {P::On, R::R3}},
    {51, {P::On, R::R3}},  {52, {P::On, R::R3}},  {53, {P::Off, R::R1}},
    {54, {P::Off, R::R3, T::SendDeviceDestination}},
    {55, {P::On, R::R5, T::VideoProcessor}},  {56, {P::Off, R::R5, T::VideoProcessor}},
    {57, {P::Off, R::R5, T::VideoProcessor}},
    {58, {P::Unchanged, R::R5, T::Unchanged, false}}, {59, {P::Unchanged, R::R5, T::Unchanged, false}},
    {60, {P::On, R::R5, T::VideoProcessor}},  {61, {P::On, R::R5, T::VideoProcessor}},
    {62, {P::On, R::R5, T::VideoProcessor}},  {63, {P::On, R::R5, T::VideoProcessor}},
    {64, {P::On, R::R5, T::VideoProcessor}},  {65, {P::Off, R::R5, T::VideoProcessor}},
    {66, {P::On, R::R5, T::VideoProcessor}},  {67, {P::Off, R::R5, T::VideoProcessor}},
    {68, {P::On, R::R5, T::VideoProcessor}},  {69, {P::On, R::R5, T::VideoProcessor}},
    {70, {P::On, R::R5, T::VideoProcessor}},  {71, {P::On, R::R5, T::VideoProcessor}},
    {72, {P::On, R::R5, T::VideoProcessor}},  {73, {P::On, R::R5, T::VideoProcessor}},
    {74, {P::On, R::R5, T::VideoProcessor}},  {75, {P::On, R::R5, T::VideoProcessor}},
    {76, {P::Off, R::R5, T::VideoProcessor}}, {77, {P::Off, R::R5, T::VideoProcessor}},
    {78, {P::On, R::R5, T::VideoProcessor}},
};
// clang-format on

constexpr std::array<int, 24> kHoldSet = {0,  6,  7,  8,  9,  11, 12, 13, 14, 15, 17, 19,
                                          24, 25, 37, 38, 39, 40, 41, 42, 43, 44, 48, 49};
constexpr std::array<int, 7> kReadingSet = {0, 13, 14, 19, 41, 43, 48};

template <std::size_t N>
bool Contains(const std::array<int, N>& set, cfg::TSendType kind) {
    return std::find(set.begin(), set.end(), static_cast<int>(kind)) != set.end();
}

}  // namespace

std::optional<DispatchEntry> FindDispatchEntry(cfg::TSendType kind) {
    for (const Row& row : kRows) {
        if (row.kind == static_cast<int>(kind)) return row.entry;
    }
    return std::nullopt;
}

bool IsSmartScanKind(cfg::TSendType kind) {
    return kind >= cfg::SendType_SmartScan0 && kind <= cfg::SendType_SmartScan8;
}

bool IsVideoProcessorKind(cfg::TSendType kind) {
    return kind >= cfg::SendType_QIV_Connecting && kind <= cfg::SendType_VPM_Setupmode;
}

bool InHoldSet(cfg::TSendType kind) {
    return Contains(kHoldSet, kind);
}

bool InRouteReleaseSet(cfg::TSendType kind) {
    return InHoldSet(kind) || kind == cfg::SendType_SmartScan0;
}

bool InReadingSet(cfg::TSendType kind) {
    return Contains(kReadingSet, kind);
}

cfg::TSendResult ApplyResultRule(ResultRule rule, bool ok, cfg::TSendResult left) {
    switch (rule) {
        case ResultRule::R1:
            if (ok) return cfg::seOK;
            return left == cfg::seReSendCount_overflow ? left : cfg::seSendError;
        case ResultRule::R2:
            if (ok) return left == cfg::SeRxcVersionHighRefreshUnCompatbile ? left : cfg::seOK;
            return left == cfg::seReSendCount_overflow ? left : cfg::seSendError;
        case ResultRule::R3:
            return ok ? cfg::seOK : cfg::seSendError;
        case ResultRule::R4:
            if (ok) return cfg::seOK;
            return left == cfg::seBusy ? cfg::seSendError : left;
        case ResultRule::R5:
        case ResultRule::Own:
            return ok ? cfg::seOK : left;
    }
    return left;
}

}  // namespace kav::link
