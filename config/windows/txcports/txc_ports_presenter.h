#pragma once
// What the send-card port area pages do, apart from their widgets: one tab per sending card (at most
// four) with the card's desktop offset and the rectangle each output port takes from its picture,
// written back into the cards and sent through the worker by "Load to send card".
#include <array>
#include <cstdint>
#include <string>

#include "config/windows/pages/config_page.h"
#include "platform/win/prompt.h"

namespace kav::api {
struct LibraryState;
}
namespace kav::cfg {
class TTx;
class TTxc;
}  // namespace kav::cfg

namespace kav::cfgwin {

inline constexpr int kMaxPortTabs = 4;
inline constexpr int kMaxCardPorts = 4;
inline constexpr int kPortOriginMax = 4096;

// The catalog limits of a card type.
struct TCardLimits {
    int portCount = 4;
    int maxWidth = 2048;
    int maxHeight = 1024;
};
// "Port_Count", "Max_Width", "Max_Height" of the type in the library's controller catalog; two ports,
// 2048 and 1024 when the type is not in it.
TCardLimits CardLimitsOf(std::uint16_t controlType);

struct TPortArea {
    int x = 0;  // relative to the card's desktop offset
    int y = 0;
    int width = 1;
    int height = 1;
};

// One card's fields (Tfrm_Txc_Parameters).
struct TCardAreasView {
    int shiftX = 0;  // rzspnedt_LcdX, 0 .. limits.maxWidth
    int shiftY = 0;  // rzspnedt_LcdY, 0 .. limits.maxHeight
    TCardLimits limits;
    std::array<TPortArea, kMaxCardPorts> ports;
    int PortsShown() const { return limits.portCount < kMaxCardPorts ? limits.portCount : kMaxCardPorts; }
};

class TTxcParamsPresenter {
  public:
    // Shows one card.
    void InitFrameInfo(cfg::TTxc& txc);
    // Writes the fields back into the card (the ports shown only).
    void SaveInfo();
    TCardAreasView& View() { return view_; }
    const TCardAreasView& View() const { return view_; }

  private:
    // UI thread only; the card belongs to the configuration, which outlives the page.
    cfg::TTxc* m_Txc = nullptr;
    TCardAreasView view_;
};

struct TPortTabView {
    bool visible = false;
    std::string caption;
};

// The tabs and the button (Tfrm_Txcs_Parameters).
class TTxcsParamsPresenter {
  public:
    TTxcsParamsPresenter(api::LibraryState& state, TConfigWindowHost& host, win::Prompter& prompter);

    void InitFrameInfo(cfg::TTx& tx);
    // "Load to send card": saves the shown cards, checks the areas and queues the write. False when
    // nothing was queued.
    bool btn_SetupClick();

    const std::string& ButtonCaption() const { return buttonCaption_; }
    const TPortTabView& Tab(int i) const { return tabs_[static_cast<std::size_t>(i)]; }
    TTxcParamsPresenter& Card(int i) { return cards_[static_cast<std::size_t>(i)]; }

  private:
    // UI thread only; the state, host and prompter outlive the pages.
    api::LibraryState& state_;
    TConfigWindowHost& host_;
    win::Prompter& prompter_;
    cfg::TTx* m_Tx = nullptr;
    std::string buttonCaption_;
    std::array<TPortTabView, kMaxPortTabs> tabs_;
    std::array<TTxcParamsPresenter, kMaxPortTabs> cards_;
};

}  // namespace kav::cfgwin
