#pragma once
// The reports of the video-processor tasks to their window (message 1124): status reports, and data
// reports that carry a copy of one record with its kind. The window reads a data report's record with
// std::any_cast to the record type of the kind.
#include <algorithm>
#include <any>
#include <cstdint>

#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"

namespace kav::vp {

// Kinds of the data reports and the record each carries.
enum TQIVReportKind : std::uint8_t {
    QIVReport_Device = 9,          // cfg::tag_QIVVersion of device 1 (Address = 1)
    QIVReport_CascadeDevice = 10,  // cfg::tag_QIVVersion of a cascaded device (Address = its number)
    QIVReport_Firmware = 11,       // cfg::tag_QIVFirmware of one device
    QIVReport_Parameters = 12,     // cfg::tag_QIVParameters
    QIVReport_UserMode = 14,       // cfg::tag_UserParameters
    QIVReport_Edid = 15,           // cfg::tag_QIVEDIDParas
    QIVReport_Crop = 16,           // cfg::tag_QIVCropParas
    QIVReport_Schedule = 17,       // cfg::tag_QIVSchedule
    QIVReport_Finished = link::kReportQIVFinished,  // 18, the worker's: the request's TSendResult
    QIVReport_IPConfig = 19,                        // cfg::tag_Network_IPConfig
    QIVReport_NetSearch = 20,                       // link::tag_Net_SearchInfo
};

// A data report of `record`: bReadData is true while it is made (the window's copy says so) and
// false again afterwards.
template <typename Record>
void SendQIVDataReport(TQIVCall& call, TQIVReportKind kind, const Record& record) {
    call.status.bReadData = true;
    call.guard.PostStatus(call.wnd, call.status, link::TReportRecord{kind, std::any(record)});
    call.status.bReadData = false;
}

// Step counter of a task: each step done is reported as a percentage of the total.
class TQIVSteps {
  public:
    TQIVSteps(TQIVCall& call, std::uint32_t total) : call_(call), total_(total) {}
    // One more step done, and a progress report. Reports show at most 100 %: a cascade of several
    // devices counts more steps than the fixed total.
    void Step() { Set(done_ + 1); }
    // The count set as it is (for the tasks' own corrections), and a progress report.
    void Set(std::int64_t done) {
        done_ = done < 0 ? 0 : static_cast<std::uint32_t>(done);
        Report();
    }
    void Report() {
        call_.guard.ReportProgress(call_.status.bShowProgress, std::min(done_, total_), total_, call_.wnd,
                                   call_.status);
    }
    std::uint32_t done() const { return done_; }
    std::uint32_t total() const { return total_; }

  private:
    TQIVCall& call_;
    std::uint32_t total_;
    std::uint32_t done_ = 0;
};

}  // namespace kav::vp
