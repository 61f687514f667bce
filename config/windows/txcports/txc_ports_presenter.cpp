/*
 * Moves port areas between the cards of a configuration and the views a page edits, and queues the
 * result for sending. Loading turns stored port origins into distances from the card's offset, and
 * saving adds the offset again. Names and limits come from the shared controller catalog, read
 * under its mutex. InitFrameInfo must precede a save, because it stores the raw pointers that
 * later calls write through, and it must run again when the cards are replaced.
 */
#include "config/windows/txcports/txc_ports_presenter.h"

#include <mutex>

#include "config/api/library_state.h"
#include "config/link/loadareas/load_areas.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// Pointers to members let one loop reach the separately named fields of each port, as in txc.*f.x.
struct TPortFields {
    std::uint16_t cfg::TTxc::*x;
    std::uint16_t cfg::TTxc::*y;
    std::uint16_t cfg::TTxc::*w;
    std::uint16_t cfg::TTxc::*h;
};

// Row n holds the fields of port n + 1, in the order x, y, w, h. Loading and saving both use this
// table, so a wrong row would show and overwrite another port.
constexpr std::array<TPortFields, kMaxCardPorts> kPortFields{{
    {&cfg::TTxc::Port1_X, &cfg::TTxc::Port1_Y, &cfg::TTxc::Port1_W, &cfg::TTxc::Port1_H},
    {&cfg::TTxc::Port2_X, &cfg::TTxc::Port2_Y, &cfg::TTxc::Port2_W, &cfg::TTxc::Port2_H},
    {&cfg::TTxc::Port3_X, &cfg::TTxc::Port3_Y, &cfg::TTxc::Port3_W, &cfg::TTxc::Port3_H},
    {&cfg::TTxc::Port4_X, &cfg::TTxc::Port4_Y, &cfg::TTxc::Port4_W, &cfg::TTxc::Port4_H},
}};

std::string TabCaption(bool videoProcessor, int number, std::uint16_t type) {
    std::string caption = win::_(videoProcessor ? "Video processor %d" : "Send card %d");
    // The number is put in after translation, so a translation may place %d where its grammar
    // wants it. A text without %d stays as it is.
    if (const auto at = caption.find("%d"); at != std::string::npos)
        caption.replace(at, 2, std::to_string(number));
    const std::int64_t wanted =
        videoProcessor ? cfg::kControllerClassVideoProcessor : cfg::kControllerClassSendCard;
    // This name remains when the type is unknown or belongs to the other class: a send card type
    // in QIV_Mode as second device gives "Video processor 2( QIV-M3 )".
    std::string name = videoProcessor ? "QIV-M3" : "QY-TR";
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the return because match.controller is an entry of the shared catalog and is
    // still read after the search.
    std::lock_guard lock(catalogs.mutex);
    const cfg::TControllerMatch match = cfg::FindControllerByType(catalogs.controllers.list, type);
    if (match.controller && match.controllerClass == wanted)
        name = cfg::ReadXmlTextAttr(match.controller, "Controller_Name", "");
    return caption + "( " + name + " )";
}

}  // namespace

TCardLimits CardLimitsOf(std::uint16_t controlType) {
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const cfg::TControllerMatch match = cfg::FindControllerByType(catalogs.controllers.list, controlType);
    if (!match.controller) return TCardLimits{2, 2048, 1024};
    // A known type lacking an attribute gets that attribute's own default, so a missing
    // "Port_Count" means 4 ports here, not the 2 of an unknown type.
    return TCardLimits{static_cast<int>(cfg::ReadXmlIntAttr(match.controller, "Port_Count", 4)),
                       static_cast<int>(cfg::ReadXmlIntAttr(match.controller, "Max_Width", 2048)),
                       static_cast<int>(cfg::ReadXmlIntAttr(match.controller, "Max_Height", 1024))};
}

void TTxcParamsPresenter::InitFrameInfo(cfg::TTxc& txc) {
    m_Txc = &txc;
    view_.limits = CardLimitsOf(txc.Control_Type);
    view_.shiftX = txc.Resolution_X;
    view_.shiftY = txc.Resolution_Y;
    for (int n = 0; n < view_.PortsShown(); ++n) {
        const TPortFields& f = kPortFields[static_cast<std::size_t>(n)];
        TPortArea& area = view_.ports[static_cast<std::size_t>(n)];
        // The difference is signed: an origin of 2000 with an offset of 1920 gives 80, and an
        // origin left of the offset gives a negative number.
        area.x = static_cast<int>(txc.*f.x) - txc.Resolution_X;
        area.y = static_cast<int>(txc.*f.y) - txc.Resolution_Y;
        area.width = txc.*f.w;
        area.height = txc.*f.h;
    }
}

// A card whose type the catalog does not know is shown with two ports; it saves those two, so that
// what is written is always what the page showed.
void TTxcParamsPresenter::SaveInfo() {
    if (m_Txc == nullptr) return;
    cfg::TTxc& txc = *m_Txc;
    // The offset is stored before the ports because the sums below read it back from the card.
    // With shiftX changed from 1920 to 0 and area.x at 128, the port becomes 128; the old offset
    // would give 2048.
    txc.Resolution_X = static_cast<std::uint16_t>(view_.shiftX);
    txc.Resolution_Y = static_cast<std::uint16_t>(view_.shiftY);
    for (int n = 0; n < view_.PortsShown(); ++n) {
        const TPortFields& f = kPortFields[static_cast<std::size_t>(n)];
        const TPortArea& area = view_.ports[static_cast<std::size_t>(n)];
        txc.*f.x = static_cast<std::uint16_t>(area.x + txc.Resolution_X);
        txc.*f.y = static_cast<std::uint16_t>(area.y + txc.Resolution_Y);
        txc.*f.w = static_cast<std::uint16_t>(area.width);
        txc.*f.h = static_cast<std::uint16_t>(area.height);
    }
}

TTxcsParamsPresenter::TTxcsParamsPresenter(api::LibraryState& state, TConfigWindowHost& host,
                                           win::Prompter& prompter)
    : state_(state), host_(host), prompter_(prompter) {}

void TTxcsParamsPresenter::InitFrameInfo(cfg::TTx& tx) {
    m_Tx = &tx;
    const bool videoProcessor = tx.Tx_Mode == cfg::QIV_Mode;
    buttonCaption_ = win::_(videoProcessor ? "Load to video processor" : "Load to send card");
    for (int i = 0; i < kMaxPortTabs; ++i) {
        TPortTabView& tab = tabs_[static_cast<std::size_t>(i)];
        // Cards after the fourth get no tab, so this page neither shows nor saves them.
        tab.visible = tx.TxcCount() >= i + 1;
        // The card presenter of a hidden tab keeps its former pointer and view, so it must not be
        // used until its tab is visible again.
        if (!tab.visible) continue;
        cfg::TTxc& txc = tx.GetTxc(i);
        tab.caption = TabCaption(videoProcessor, i + 1, txc.Control_Type);
        cards_[static_cast<std::size_t>(i)].InitFrameInfo(txc);
    }
}

// Saving comes before the checks, so the fields stay in the configuration even when the link is
// busy or the areas are refused.
bool TTxcsParamsPresenter::btn_SetupClick() {
    if (m_Tx == nullptr) return false;
    for (int i = 0; i < kMaxPortTabs; ++i) {
        // The count is tested again because cards may have been removed since InitFrameInfo set
        // the tabs.
        if (tabs_[static_cast<std::size_t>(i)].visible && i < m_Tx->TxcCount())
            cards_[static_cast<std::size_t>(i)].SaveInfo();
    }
    link::TCommunication& link = *state_.link;
    if (state_.guard->IsLinkBusy(link, host_.ReportWindow()) == link::AcquireResult::Busy) return false;
    const std::string title = win::_(m_Tx->Tx_Mode == cfg::QIV_Mode ? "Setting video processor parameters"
                                                                    : "Setting send card parameters");
    std::string refusal;
    // Works on the configuration, so it sees the values just saved and also the cards without a
    // tab. An empty refusal ends the setup without a message.
    if (!link::CheckPortLoadAreas(*m_Tx, link::LibraryLoadLimits(), refusal)) {
        if (!refusal.empty()) prompter_.Warn(refusal, win::_("Prompt"));
        return false;
    }
    // Set only once nothing can refuse the setup any more, and before the command is queued.
    link.SendType = cfg::SendType_Txc_SetArea;
    link::TScreenSendRequest request;
    // The request carries a pointer to the configuration, not a copy of it.
    request.Tx = m_Tx;
    state_.worker->SendCommand(link, title, host_.ReportWindow(), std::move(request));
    return true;
}

}  // namespace kav::cfgwin
