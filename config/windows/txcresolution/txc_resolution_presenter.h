#pragma once
// What the "Send card configuration" and "3D setting" dialogs do, apart from their widgets: the first
// sending card's input resolution (recommended or custom) and DVI frame rate, the pixel clock they
// need, the EDID written to the cards, and the 3D output settings.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/common/send_result.h"
#include "config/windows/statuscolour/status_colour.h"
#include "platform/win/messages.h"
#include "platform/win/prompt.h"

namespace kav::api {
struct LibraryState;
}
namespace kav::cfg {
class TTx;
class TTxc;
}  // namespace kav::cfg

namespace kav::cfgwin {

inline constexpr std::array<std::uint16_t, 7> kDviFrameRates{24, 30, 48, 50, 60, 100, 120};
inline constexpr std::array<std::string_view, 20> kRecommendedResolutions{
    "800*600",  "1024*768",  "1280*720",  "1280*768",  "1280*800",  "1280*1024", "1366*768",
    "1440*900", "1440*1080", "1600*900",  "1600*1200", "1680*1050", "1728*1296", "1792*1344",
    "1920*540", "1920*1080", "1920*1200", "2048*1152", "2560*1600", "3840*1080"};
inline constexpr int kResolutionMin = 640;
inline constexpr int kResolutionHeightMin = 480;
inline constexpr int kResolutionMax = 4096;
inline constexpr int k3DDelayMax = 20475;
inline constexpr int k3DDelayStep = 5;

// The position of a rate in kDviFrameRates; -1 when it is not offered.
int DviFrameRatePosition(int rate);

struct TChosenResolution {
    int width = 0;
    int height = 0;
    bool custom = false;
};

// What the resolution dialog shows.
struct TResolutionView {
    int frameRate = -1;  // cbb_DVIFrame position
    std::vector<std::string> resolutions;
    int resolution = -1;  // cbb_Resolution position
    bool custom = false;  // radbtn_Custom checked (else radbtn_Recommended)
    int customWidth = 1920;
    int customHeight = 1080;
    std::string clock;    // lbl_Clk
    bool show3D = false;  // chk_3D and btn_3D visible
    bool enable3D = false;
    std::string status;  // statbr_Status
    TStatusColor statusColour = TStatusColor::Keep;
    bool closeRequested = false;
};

class TTxcResolutionPresenter {
  public:
    // Reports of the requests it queues go to `reportWindow`.
    TTxcResolutionPresenter(api::LibraryState& state, win::Prompter& prompter,
                            win::WindowHandle reportWindow);

    TResolutionView& View() { return view_; }
    bool Changed() const { return m_bChanged; }

    void FormShow(cfg::TTx& tx);
    void FormDestroy();
    void cbb_DVIFrameChange(int index);
    void cbb_ResolutionChange(int index);
    void radbtn_RecommendedClick();
    void radbtn_CustomClick();
    // Width or height spin changed.
    void rzspnedt_Resolution_WChange(int width, int height);
    void chk_3DClick(bool checked);
    // "Setup"; false when nothing was queued.
    bool btn_SetupClick();
    void OnSendStatus(win::LParam id);

    TChosenResolution ReadChosenResolution() const;
    // The achieved frame rate and the pixel clock of the chosen size at the card's frame rate.
    std::pair<int, double> ComputeEdid();
    void FillResolutionList(int frameRate, int width, int height);
    void ShowResolution();
    cfg::TTxc* Card() const { return m_Txc; }

  private:
    int ChosenFrameRate() const;
    void ShowClock(double clock);

    // UI thread only; the state and prompter outlive the dialog, the configuration too.
    api::LibraryState& state_;
    win::Prompter& prompter_;
    win::WindowHandle reportWindow_;
    cfg::TTx* m_Tx = nullptr;
    cfg::TTxc* m_Txc = nullptr;
    std::vector<std::uint8_t> m_EdidData;
    int m_EdidLen = 0;
    bool m_bChanged = false;
    TResolutionView view_;
};

// What the 3D dialog shows.
struct T3DView {
    bool rightFirst = false;
    int delay = 0;        // spedt_DelayTime, microseconds
    std::string delayMs;  // lbl_DelayTime_ms
    std::string status;
    TStatusColor statusColour = TStatusColor::Keep;
};

// "= " and the delay in milliseconds with three decimals, a blank and "ms".
std::string DelayMsText(int delayUs);

class T3DSettingPresenter {
  public:
    T3DSettingPresenter(api::LibraryState& state, win::WindowHandle reportWindow);
    T3DView& View() { return view_; }

    void FormShow(cfg::TTxc& txc);
    // The delay spin changed or was left: the value kept within 0 .. 20475 (on leaving also rounded down
    // to a multiple of 5); returns the value the spin shows.
    int spedt_DelayTimeChange(int value);
    int spedt_DelayTimeExit(int value);
    void SetRightFirst(bool rightFirst) { view_.rightFirst = rightFirst; }
    bool btn_SetupClick();
    void OnSendStatus(win::LParam id);

  private:
    // UI thread only.
    api::LibraryState& state_;
    win::WindowHandle reportWindow_;
    cfg::TTxc* m_Txc = nullptr;
    T3DView view_;
};

}  // namespace kav::cfgwin
