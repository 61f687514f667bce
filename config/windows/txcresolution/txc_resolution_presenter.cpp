/*
 * Holds the state and rules behind the two dialogs, without touching a widget. User input changes
 * a view struct, and partly the card itself; Setup writes the choices into the card and queues a
 * request for the worker, whose reports come back through OnSendStatus into the view. FormShow
 * must come first, since it sets the card that the other steps use. For the resolution dialog the
 * EDID computation is central: it tells whether a size reaches a frame rate, gives the pixel clock
 * and produces the bytes that are sent.
 */
#include "config/windows/txcresolution/txc_resolution_presenter.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "config/api/library_state.h"
#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/worker/worker_request.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/text_convert.h"
#include "config/model/edid/edid.h"
#include "config/model/screen/port_layout.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// The defaults stand for a failed computation. A rate of 0 equals none of the offered rates, so
// callers that compare rates treat failure as a rate not reached.
struct TEdidResult {
    int frameRate = 0;
    double clock = 0;
    std::vector<std::uint8_t> block;
};

TEdidResult MakeEdid(int width, int height, int versionSub, int frameRate) {
    cfg::TEdid edid(width, height, versionSub, frameRate);
    TEdidResult result;
    if (!edid.Get_Edid()) return result;
    // The rate is read back after the computation and may differ from the one asked for; callers
    // compare the two.
    result.frameRate = edid.FP;
    result.clock = edid.ClkFreq;
    // The reported length is held within the buffer, so the copy below cannot run past its end.
    const auto length = static_cast<std::size_t>(
        std::clamp<int>(edid.Edid_Data_Len, 0, static_cast<int>(edid.Edid_Data.size())));
    result.block.assign(edid.Edid_Data.begin(), edid.Edid_Data.begin() + static_cast<long>(length));
    return result;
}

// Width and height of a "W*H" text; zeros when it is not one.
std::pair<int, int> SplitResolution(std::string_view text) {
    const auto star = text.find('*');
    if (star == std::string_view::npos) return {0, 0};
    const auto width = cfg::ParseIntText(text.substr(0, star));
    const auto height = cfg::ParseIntText(text.substr(star + 1));
    return {width.value_or(0), height.value_or(0)};
}

// Fills up to three "%d" marks from left to right, after translation: 3840, 1080 and 60 turn
// "%d*%d, %dHZ" into "3840*1080, 60HZ". Searching from the start each time works because an
// inserted number contains no mark. Values without a mark are dropped.
std::string Format3(const char* text, int a, int b, int c) {
    std::string out = win::_(text);
    for (int value : {a, b, c}) {
        const auto at = out.find("%d");
        if (at == std::string::npos) break;
        out.replace(at, 2, std::to_string(value));
    }
    return out;
}

}  // namespace

namespace {

// Shows a report in a dialog's status bar: its text, and the colour of its result. Gives the result:
// the request's once it has ended, the link's while it runs.
cfg::TSendResult ShowReport(const link::TStatusReport& report, const link::TCommunication& link,
                            std::string& status, TStatusColor& statusColour) {
    const cfg::TSendResult result = report.Result.value_or(link.SendResult);
    status = report.Status.szMessagestr;
    const TStatusColor colour = ReportStatusColor(result, link.bBusy, cfg::seNoMuli);
    // Keep means the result calls for no new colour, so the one from the previous report stays.
    if (colour != TStatusColor::Keep) statusColour = colour;
    return result;
}

}  // namespace

// 60 gives 4 and 120 gives 6, while 59 gives -1.
int DviFrameRatePosition(int rate) {
    const auto it = std::find(kDviFrameRates.begin(), kDviFrameRates.end(), rate);
    return it == kDviFrameRates.end() ? -1 : static_cast<int>(it - kDviFrameRates.begin());
}

TTxcResolutionPresenter::TTxcResolutionPresenter(api::LibraryState& state, win::Prompter& prompter,
                                                 win::WindowHandle reportWindow)
    : state_(state), prompter_(prompter), reportWindow_(reportWindow) {}

// Falls back to 60 when no rate is selected, as when the card holds one that is not in the list.
int TTxcResolutionPresenter::ChosenFrameRate() const {
    if (view_.frameRate < 0 || view_.frameRate >= static_cast<int>(kDviFrameRates.size())) return 60;
    return kDviFrameRates[static_cast<std::size_t>(view_.frameRate)];
}

void TTxcResolutionPresenter::ShowClock(double clock) {
    view_.clock = cfg::FormatFloatDot("0.00", clock);
}

void TTxcResolutionPresenter::FormShow(cfg::TTx& tx) {
    m_bChanged = false;
    m_Tx = &tx;
    // An empty configuration gets a first card here, so m_Txc is set once this function returns.
    if (tx.TxcCount() == 0) tx.AddTxc(std::make_unique<cfg::TTxc>());
    m_Txc = &tx.GetTxc(0);
    cfg::TTxc& txc = *m_Txc;
    view_.frameRate = DviFrameRatePosition(txc.DVI_Frame);

    bool known = false;
    {
        auto& catalogs = cfg::LibraryCatalogs();
        // The catalogs are shared, and the matched controller is read only while this lock is
        // held.
        std::lock_guard lock(catalogs.mutex);
        const cfg::TControllerMatch match =
            cfg::FindControllerByType(catalogs.controllers.list, txc.Control_Type);
        if (match.controller) {
            known = true;
            txc.Support_3D = cfg::ReadXmlIntAttr(match.controller, "Support_3D", 0) == 1;
            // A card whose controller lacks 3D cannot keep it switched on; it goes back to 60, the
            // same rate chk_3DClick sets when 3D is turned off.
            if (!txc.Support_3D && txc.Enable_3D) {
                txc.Enable_3D = false;
                txc.DVI_Frame = 60;
            }
        }
    }
    view_.show3D = known && txc.Support_3D;
    view_.enable3D = txc.Enable_3D;
    // Looked up again because the block above may have changed the card's rate.
    view_.frameRate = DviFrameRatePosition(txc.DVI_Frame);
    ShowResolution();
}

void TTxcResolutionPresenter::ShowResolution() {
    const cfg::TTxc& txc = *m_Txc;
    view_.custom = txc.Resolution_Custom;
    FillResolutionList(txc.DVI_Frame, txc.Resolution_W, txc.Resolution_H);
    // For a recommended size the custom fields keep their earlier values, at first 1920 and 1080,
    // as a starting point should the user switch to custom.
    if (view_.custom) {
        view_.customWidth = txc.Resolution_W;
        view_.customHeight = txc.Resolution_H;
    }
}

// Looks from the end of the table for the last size that reaches the rate, and offers it with all
// entries before it, which are not tested themselves. If that is "1920*1080" at index 15, count
// becomes 16. If none reaches the rate, the list is empty and the position -1.
void TTxcResolutionPresenter::FillResolutionList(int frameRate, int width, int height) {
    int count = 0;
    for (int i = static_cast<int>(kRecommendedResolutions.size()) - 1; i >= 0; --i) {
        const auto [w, h] = SplitResolution(kRecommendedResolutions[static_cast<std::size_t>(i)]);
        if (MakeEdid(w, h, m_Txc->Version_Sub, frameRate).frameRate == frameRate) {
            count = i + 1;
            break;
        }
    }
    view_.resolutions.assign(kRecommendedResolutions.begin(), kRecommendedResolutions.begin() + count);
    const std::string wanted = std::to_string(width) + "*" + std::to_string(height);
    const auto it = std::find(view_.resolutions.begin(), view_.resolutions.end(), wanted);
    // A size that is no longer offered is replaced by the last entry of the list.
    view_.resolution =
        it != view_.resolutions.end() ? static_cast<int>(it - view_.resolutions.begin()) : count - 1;
}

TChosenResolution TTxcResolutionPresenter::ReadChosenResolution() const {
    if (view_.custom) return {view_.customWidth, view_.customHeight, true};
    // Without a valid selection, for instance with an empty list, the size stored in the card
    // counts as chosen.
    if (view_.resolution < 0 || view_.resolution >= static_cast<int>(view_.resolutions.size()))
        return {m_Txc->Resolution_W, m_Txc->Resolution_H, false};
    const auto [w, h] = SplitResolution(view_.resolutions[static_cast<std::size_t>(view_.resolution)]);
    return {w, h, false};
}

// Uses the rate stored in the card, not the one selected in the view, so a caller that wants the
// selected rate must store it first. Besides returning rate and clock, it replaces the EDID bytes
// that Setup sends.
std::pair<int, double> TTxcResolutionPresenter::ComputeEdid() {
    const TChosenResolution chosen = ReadChosenResolution();
    TEdidResult edid = MakeEdid(chosen.width, chosen.height, m_Txc->Version_Sub, m_Txc->DVI_Frame);
    m_EdidData = std::move(edid.block);
    m_EdidLen = static_cast<int>(m_EdidData.size());
    return {edid.frameRate, edid.clock};
}

void TTxcResolutionPresenter::cbb_DVIFrameChange(int index) {
    view_.frameRate = index;
    if (view_.custom) return;
    // Read before the list is rebuilt, because the position refers to the old list. The chosen
    // size stays selected if the new rate still offers it.
    const TChosenResolution chosen = ReadChosenResolution();
    FillResolutionList(ChosenFrameRate(), chosen.width, chosen.height);
}

void TTxcResolutionPresenter::cbb_ResolutionChange(int index) {
    view_.resolution = index;
    // Lets FormDestroy store the size even if the dialog is left without Setup.
    m_bChanged = true;
    ShowClock(ComputeEdid().second);
}

void TTxcResolutionPresenter::rzspnedt_Resolution_WChange(int width, int height) {
    view_.customWidth = width;
    view_.customHeight = height;
    const auto [frameRate, clock] = ComputeEdid();
    ShowClock(clock);
    if (frameRate != m_Txc->DVI_Frame) m_bChanged = true;
}

void TTxcResolutionPresenter::radbtn_CustomClick() {
    // Set before the recomputation, because ReadChosenResolution uses this flag to pick the spin
    // values or the list entry.
    view_.custom = true;
    rzspnedt_Resolution_WChange(view_.customWidth, view_.customHeight);
}

void TTxcResolutionPresenter::radbtn_RecommendedClick() {
    view_.custom = false;
    cbb_ResolutionChange(view_.resolution);
}

// Writes to the card at once, without waiting for Setup. 3D goes with 120, position 6 in the rate
// list, and its absence with 60, position 4.
void TTxcResolutionPresenter::chk_3DClick(bool checked) {
    m_Txc->Enable_3D = checked;
    view_.enable3D = checked;
    m_Txc->DVI_Frame = checked ? 120 : 60;
    view_.frameRate = DviFrameRatePosition(m_Txc->DVI_Frame);
}

bool TTxcResolutionPresenter::btn_SetupClick() {
    cfg::TTxc& txc = *m_Txc;
    m_bChanged = false;
    // Has to precede ComputeEdid, which reads the rate from the card.
    txc.DVI_Frame = static_cast<std::uint16_t>(ChosenFrameRate());
    const TChosenResolution chosen = ReadChosenResolution();
    txc.Resolution_Custom = chosen.custom;
    txc.Resolution_W = static_cast<std::uint16_t>(chosen.width);
    txc.Resolution_H = static_cast<std::uint16_t>(chosen.height);
    const auto [frameRate, clock] = ComputeEdid();
    ShowClock(clock);
    // Also catches a failed EDID computation, whose rate is 0. Nothing is queued in either case.
    if (frameRate != txc.DVI_Frame) {
        prompter_.Error(
            Format3(
                win::N_(
                    "Send card in the current display mode ( %d*%d ), DVI frame rate maximum support %dHZ"),
                chosen.width, chosen.height, frameRate),
            win::_("Prompt"));
        return false;
    }
    txc.DVI_Clk = clock;
    link::TCommunication& link = *state_.link;
    if (state_.guard->IsLinkBusy(link, reportWindow_) == link::AcquireResult::Busy) return false;
    // Runs after the new size is in the card, in the same order as in FormDestroy.
    cfg::AutoLayoutTxcPorts(txc);
    for (int s = 0; s < m_Tx->ScreenCount(); ++s) {
        cfg::TScreen& screen = m_Tx->GetScreen(s);
        link::SyncDparaGrayScale(screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord, screen.DPara());
    }
    // OnSendStatus compares this type to recognise reports about an EDID request.
    link.SendType = cfg::SendType_Txc_EDID;
    link::TFirmwareRequest request;
    // The request gets its own copy of the bytes, because another change in the dialog replaces
    // m_EdidData while the worker may still be sending.
    request.SendChar = std::make_shared<const std::vector<std::uint8_t>>(m_EdidData);
    request.nSendLength = static_cast<std::uint32_t>(m_EdidLen);
    request.FirmwareType = cfg::Type_Other;
    request.ReConfig = true;
    request.Tx = m_Tx;
    request.Txc = m_Txc;
    state_.worker->SendCommand(link, win::_("The resolution of the set to send card"), reportWindow_,
                               std::move(request));
    // True means only that the request was queued; its outcome arrives later through OnSendStatus.
    return true;
}

// Stores a size that was changed but not set up, and sends nothing. The flag is cleared at the
// end, so a second call does nothing.
void TTxcResolutionPresenter::FormDestroy() {
    if (!m_bChanged || m_Txc == nullptr) return;
    const TChosenResolution chosen = ReadChosenResolution();
    m_Txc->Resolution_Custom = chosen.custom;
    m_Txc->Resolution_W = static_cast<std::uint16_t>(chosen.width);
    m_Txc->Resolution_H = static_cast<std::uint16_t>(chosen.height);
    cfg::AutoLayoutTxcPorts(*m_Txc);
    m_bChanged = false;
}

void TTxcResolutionPresenter::OnSendStatus(win::LParam id) {
    const auto report = state_.guard->TakeReport(id);
    // An id with no report behind it changes nothing.
    if (!report) return;
    const link::TCommunication& link = *state_.link;
    const cfg::TSendResult result = ShowReport(*report, link, view_.status, view_.statusColour);
    // Only a finished EDID request that ended as incompatible closes the dialog. A report from a
    // running request has no Result of its own, and the flag keeps the prompt from appearing again
    // once closing was requested.
    if (report->Result && link.SendType == cfg::SendType_Txc_EDID && result == cfg::seUnCompatbile &&
        !view_.closeRequested) {
        prompter_.Inform(report->Status.szMessagestr, win::_("Prompt"));
        view_.closeRequested = true;
    }
}

// ---- the 3D dialog -------------------------------------------------------------------------------

std::string DelayMsText(int delayUs) {
    return "= " + cfg::FormatFloatDot("0.000", delayUs / 1000.0) + " " + win::_("ms");
}

T3DSettingPresenter::T3DSettingPresenter(api::LibraryState& state, win::WindowHandle reportWindow)
    : state_(state), reportWindow_(reportWindow) {}

// Only reads the card; changes stay in the view until Setup, so closing the dialog without it
// leaves the card as it was.
void T3DSettingPresenter::FormShow(cfg::TTxc& txc) {
    m_Txc = &txc;
    view_.rightFirst = txc.Signal_3D != 0;
    view_.delay = std::clamp<int>(txc.DelayTime_3D, 0, k3DDelayMax);
    view_.delayMs = DelayMsText(view_.delay);
}

int T3DSettingPresenter::spedt_DelayTimeChange(int value) {
    view_.delay = std::clamp(value, 0, k3DDelayMax);
    view_.delayMs = DelayMsText(view_.delay);
    return view_.delay;
}

// Clamping comes first, so the remainder is never negative: 1003 loses 3 and becomes 1000. The
// maximum 20475 is itself a multiple of 5 and stays.
int T3DSettingPresenter::spedt_DelayTimeExit(int value) {
    const int kept = std::clamp(value, 0, k3DDelayMax);
    return spedt_DelayTimeChange(kept - kept % k3DDelayStep);
}

bool T3DSettingPresenter::btn_SetupClick() {
    if (m_Txc == nullptr) return false;
    // Setting the 3D parameters also marks 3D as enabled in the card.
    m_Txc->Enable_3D = true;
    m_Txc->Signal_3D = view_.rightFirst ? 1 : 0;
    // The view's delay is at most 20475, so it fits into 16 bits.
    m_Txc->DelayTime_3D = static_cast<std::uint16_t>(view_.delay);
    link::TCommunication& link = *state_.link;
    link.SendType = cfg::SendType_Txc_3D;
    link::TFirmwareRequest request;
    request.FirmwareType = cfg::Type_Other;
    request.ReConfig = true;
    request.Txc = m_Txc;
    state_.worker->SendCommand(link, win::_("Set the send card 3D display parameter"), reportWindow_,
                               std::move(request));
    return true;
}

// Updates status text and colour only; no result closes this dialog.
void T3DSettingPresenter::OnSendStatus(win::LParam id) {
    if (const auto report = state_.guard->TakeReport(id))
        ShowReport(*report, *state_.link, view_.status, view_.statusColour);
}

}  // namespace kav::cfgwin
