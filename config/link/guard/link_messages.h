#pragma once
// The window messages through which link operations report to a window, and the report record that
// the first message parameter announces.
#include <algorithm>
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/model/common/records.h"
#include "config/model/common/send_result.h"
#include "platform/win/messages.h"

namespace kav::link {

// Progress and result of an operation: wParam is the report kind (0 for a plain status report) and
// lParam the mailbox id of the posted report (TLinkGuard::TakeReport).
inline constexpr uint32_t WM_SEND_STATUS = win::WM_USER + 100;  // 1124
// A smart-scan request has ended; no parameters.
inline constexpr uint32_t WM_SMART_SCAN_DONE = win::WM_USER + 101;  // 1125
// The raw-command console's command needs data and its data text was empty; no parameters.
inline constexpr uint32_t WM_DEBUG_DATA_EMPTY = win::WM_USER + 102;  // 1126

// Report kinds carried with a status report.
inline constexpr uint8_t kReportVersion = 1;          // Data: tag_ReadVersion
inline constexpr uint8_t kReportDetection = 2;        // no data
inline constexpr uint8_t kReportMfcSensors = 3;       // Data: the sensor readings
inline constexpr uint8_t kReportReadingFinished = 6;  // no data
inline constexpr uint8_t kReportStatistics = 7;       // Data: the statistics record
inline constexpr uint8_t kReportFirmwareInfo = 8;     // Data: tag_FirmwareInfo
inline constexpr uint8_t kReportQIVFinished = 18;     // Data: the request's TSendResult

struct TReportRecord {
    uint8_t Kind = 0;
    std::any Data;
};

// What a window receives with WM_SEND_STATUS: a copy of the status record as it was when the report
// was made, the report record when there is one (the status's bReadData is then true), and in the
// reports that end a worker request the request's result.
struct TStatusReport {
    cfg::tag_SendStatus Status;
    std::optional<TReportRecord> Record;
    std::optional<cfg::TSendResult> Result;
};

// The line a report adds to a window's list of a request's messages, if any. The reports that end a
// request repeat the status as the request left it: a message the list already holds is not listed
// again.
inline std::optional<std::string> ReportLine(const TStatusReport& report,
                                             const std::vector<std::string>& lines) {
    if (!report.Status.bShowString) return std::nullopt;
    if (report.Result && std::find(lines.begin(), lines.end(), report.Status.szMessagestr) != lines.end())
        return std::nullopt;
    return report.Status.szMessagestr;
}

}  // namespace kav::link
