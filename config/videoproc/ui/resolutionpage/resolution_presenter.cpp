/*
 * Keeps the resolution settings of each port within the limits of the device profile and queues
 * them for sending. Load builds a view from the profile, the working copy and the device record,
 * and tells whether it differs from the last one. ChoosePreset and EditLeft change only the
 * working copy, ChooseOutputMode also queues its register at once, and Send queues the record for
 * one port's setup group. Load itself writes to the records when a stored order is not in the
 * preset list. The helpers turn a pixel clock and blanking totals into bounds for width, height
 * and rate.
 */
#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"
#include "config/link/videoproc/protocol/util/resolution_text.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"

namespace kav::vp {

namespace {

// Order 1: the record's own size and rate; orders 2-16 are the standard resolutions.
constexpr std::uint16_t kCustomOrder = 1;
constexpr std::uint16_t kLastOrder = 16;
// The output mode's register and the source numbers of generation 0's digital inputs.
constexpr std::uint8_t kOutputModeAddress = 17;
constexpr std::uint16_t kDviSource = 0;
constexpr std::uint16_t kHdmiSource = 1;
// Source type codes of the EDID groups.
constexpr std::uint16_t kDviType = 2;
// DVI is source 0 but type 2, while HDMI is 1 in both sets, so mixing up the two sets would show
// only for DVI.
constexpr std::uint16_t kHdmiType = 1;
// The presets of a profile that names none.
const std::vector<std::uint16_t> kDefaultOrders = {1, 3, 4, 5, 6, 7, 8};

using Field = std::uint16_t cfg::TQIV_para::*;
using P = cfg::TQIV_para;

// The member pointers let Load, EditLeft and Send run the same code for each port, on whichever
// record they hold.
struct PortFacts {
    Field order;  // none for the LED screen
    Field width;
    Field height;
    Field rate;
    std::uint16_t setupGroup;
    const char* sendText;
};

// Indexed by the port's enum value, so the rows have to keep that order. The null order of the
// last row has to be tested before it is used on a record.
constexpr std::array<PortFacts, kQIVResolutionPortCount> kPorts = {{
    {&P::ResoOut_Ord, &P::ResoOut_L, &P::ResoOut_V, &P::ResoOut_Freq, kQIVSetupOutputResolution,
     "Set %s output resolution"},
    {&P::ResoIn_DVI_Ord, &P::DVI1_EDID_W, &P::DVI1_EDID_H, &P::DVI1_EDID_Freq, kQIVSetupDviEdid,
     "Modify the DVI EDID parameters of the %s"},
    {&P::ResoIn_HDMI_Ord, &P::HDMI1_EDID_W, &P::HDMI1_EDID_H, &P::HDMI1_EDID_Freq, kQIVSetupHdmiEdid,
     "Modify the HDMI EDID parameters of the %s"},
    {nullptr, &P::LED_W, &P::LED_H, &P::LED_Freq, kQIVSetupLedScreen,
     "Modify the LED screen parameters of the %s"},
}};

const PortFacts& FactsOf(TQIVResolutionPort port) {
    return kPorts[static_cast<std::size_t>(port)];
}

// The limits one group's three edits are corrected to: the pixel clock C (MHz) with its blanking
// totals, the ranges, the increments, the minima used inside the clock's quotients and the lower
// bounds of the width and height edits.
struct TClampLimits {
    std::uint32_t clock = 0;
    std::uint32_t hTotal = 0, vTotal = 0;
    std::uint32_t wMin = 0, wMax = 0, hMin = 0, hMax = 0, fMin = 0, fMax = 0;
    std::uint32_t wInc = 1, hInc = 1;
    // These equal wMin and hMin except in LedLimits, where the quotients assume another range's
    // minimum than the one the edit itself may go down to.
    std::uint32_t wLow = 0, hLow = 0;
};

// C x 1,000,000 divided by each factor (a zero factor bounds nothing), less `blanking`; 0 when the
// clock cannot carry even the blanking.
std::uint32_t Quotient(std::uint32_t clock, std::uint32_t a, std::uint32_t b, std::uint32_t blanking = 0) {
    if (a == 0 || b == 0) return UINT32_MAX;
    // Dividing twice avoids the product a x b, which could pass 32 bits. The clock product fits up
    // to a clock of 4294. With clock 165, a 2200, b 60 and blanking 45: 165,000,000 / 2200 =
    // 75,000, / 60 = 1250, less 45 = 1205.
    const std::uint32_t q = clock * 1000000U / a / b;
    return q > blanking ? q - blanking : 0;
}

// The lower bound is applied last and so wins when the bounds cross: 700 with lo 640 and hi 600
// first becomes 600, then 640. This happens when the clock leaves less room than the minimum.
std::uint32_t Clamped(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// Rounds down, so that a value already held under its upper limit cannot pass it again: 1367 with
// increment 8 becomes 1360.
std::uint32_t Rounded(std::uint32_t v, std::uint32_t increment) {
    return increment > 1 ? v - v % increment : v;
}

// Corrects width, height and rate together, starting with the edit that was left.
void CrossClamp(TQIVResolutionEdit first, std::uint32_t& w, std::uint32_t& h, std::uint32_t& f,
                const TClampLimits& l) {
    const std::uint32_t c = l.clock;
    const auto width = [&](std::uint32_t hi) {
        w = Rounded(Clamped(w, l.wLow, std::min(l.wMax, hi)), l.wInc);
    };
    const auto height = [&](std::uint32_t hi) {
        h = Rounded(Clamped(h, l.hLow, std::min(l.hMax, hi)), l.hInc);
    };
    const auto rate = [&](std::uint32_t hi) { f = Clamped(f, l.fMin, std::min(l.fMax, hi)); };
    // The edit that was left is limited first, with the other two taken at their minima, so it
    // gives way least. Each later step uses the values already corrected, so the order within a
    // case matters; the last value gets what remains of the clock.
    switch (first) {
        case TQIVResolutionEdit::Width:
            width(Quotient(c, l.hMin + l.vTotal, l.fMin, l.hTotal));
            rate(Quotient(c, w + l.hTotal, l.hMin + l.vTotal));
            // With clock 165, hTotal 280 and vTotal 45, a width of 1920 and a rate of 75 leave
            // 165,000,000 / 2200 / 75 - 45 = 955 lines, so a height of 1200 drops to 955 if the
            // range allows it.
            height(Quotient(c, w + l.hTotal, f, l.vTotal));
            break;
        case TQIVResolutionEdit::Height:
            height(Quotient(c, l.wMin + l.hTotal, l.fMin, l.vTotal));
            rate(Quotient(c, l.wMin + l.hTotal, h + l.vTotal));
            width(Quotient(c, h + l.vTotal, f, l.hTotal));
            break;
        case TQIVResolutionEdit::Rate:
            rate(Quotient(c, l.wMin + l.hTotal, l.hMin + l.vTotal));
            height(Quotient(c, l.wMin + l.hTotal, f, l.vTotal));
            width(Quotient(c, h + l.vTotal, f, l.hTotal));
            break;
    }
}

// An increment of 0 in the profile becomes 1, which Rounded takes as no rounding.
std::uint32_t Increment(std::uint16_t v) {
    return std::max<std::uint32_t>(v, 1);
}

// The first EDID group of the profile for source type `type`.
const tag_QIVRangeEDID* EdidGroupOf(const tag_QIVRange& profile, std::uint16_t type) {
    // EDID_Type is a bit mask of source types: a value of 6 has bits 1 and 2 set and serves both
    // HDMI and DVI. The result points into `profile`, which has to outlive it.
    for (const tag_QIVRangeEDID& g : profile.Range_EDID)
        if (((g.EDID_Type >> type) & 1U) != 0) return &g;
    return nullptr;
}

const tag_QIVRangeEDID* InputGroupOf(const tag_QIVRange& profile, TQIVResolutionPort port) {
    return EdidGroupOf(profile, port == TQIVResolutionPort::DviInput ? kDviType : kHdmiType);
}

TClampLimits OutputLimits(const tag_QIVRange& p) {
    TClampLimits l;
    l.clock = p.Range_ResolutionFull;
    l.hTotal = p.Range_LED_HTotal, l.vTotal = p.Range_LED_VTotal;
    l.wMin = l.wLow = p.Range_LED_W_Min, l.wMax = p.Range_LED_W_Max;
    l.hMin = l.hLow = p.Range_LED_H_Min, l.hMax = p.Range_LED_H_Max;
    l.fMin = p.Range_LED_Freq_Min, l.fMax = p.Range_LED_Freq_Max;
    l.wInc = Increment(p.Range_LED_W_Increment), l.hInc = Increment(p.Range_LED_H_Increment);
    return l;
}

// The size increments come from the profile's LED range, the other limits from the EDID group.
// Without a matching group there are no limits: EditLeft then skips the joint correction and Send
// the clock check.
std::optional<TClampLimits> InputLimits(const tag_QIVRange& p, TQIVResolutionPort port) {
    const tag_QIVRangeEDID* g = InputGroupOf(p, port);
    if (g == nullptr) return std::nullopt;
    TClampLimits l;
    l.clock = g->EDID_ResoFull;
    l.hTotal = g->EDID_HTotal, l.vTotal = g->EDID_VTotal;
    l.wMin = l.wLow = g->EDID_W_Min, l.wMax = g->EDID_W_Max;
    l.hMin = l.hLow = g->EDID_H_Min, l.hMax = g->EDID_H_Max;
    l.fMin = g->EDID_Freq_Min, l.fMax = g->EDID_Freq_Max;
    l.wInc = Increment(p.Range_LED_W_Increment), l.hInc = Increment(p.Range_LED_H_Increment);
    return l;
}

// The LED screen in automatic output mode: the first image's range, the LED edits' own minima.
TClampLimits LedLimits(const tag_QIVRange& p) {
    // Only the size minima and maxima are replaced below; wLow and hLow keep the LED minima that
    // OutputLimits has set, as do the clock, blanking, rate and increments.
    TClampLimits l = OutputLimits(p);
    l.wMin = p.Range_Win1_W_Min, l.wMax = p.Range_Win1_W_Max;
    l.hMin = p.Range_Win1_H_Min, l.hMax = p.Range_Win1_H_Max;
    return l;
}

// True when W x H at F exceeds the pixel clock C.
bool BeyondClock(std::uint32_t w, std::uint32_t h, std::uint32_t f, std::uint32_t clock, std::uint32_t hTotal,
                 std::uint32_t vTotal) {
    // The 64-bit factor comes first so that the whole product is formed in 64 bits. 1920 x 1080 at
    // 60 with totals 280 and 45 needs 2200 x 1125 x 60 = 148,500,000: beyond a clock of 148,
    // within 149. An exact match still passes.
    return static_cast<std::uint64_t>(w + hTotal) * (h + vTotal) * f >
           static_cast<std::uint64_t>(clock) * 1000000U;
}

std::vector<std::uint16_t> OrdersOf(const tag_QIVRange& profile, TQIVResolutionPort port) {
    // A port that is neither Output nor DviInput gets the HDMI list, so callers leave out the LED
    // screen by its null order first.
    const std::vector<std::uint16_t>& named = port == TQIVResolutionPort::Output ? profile.Reso_Array
                                              : port == TQIVResolutionPort::DviInput
                                                  ? profile.Reso_In_DVI_Array
                                                  : profile.Reso_In_HDMI_Array;
    std::vector<std::uint16_t> orders;
    // Orders outside 1 to 16 are dropped. A profile list of 3, 20, 5 gives 1, 3, 5 once the custom
    // order is put in front.
    for (std::uint16_t order : named.empty() ? kDefaultOrders : named)
        if (order >= kCustomOrder && order <= kLastOrder) orders.push_back(order);
    // Item 0 is always "Custom".
    if (orders.empty() || orders.front() != kCustomOrder) orders.insert(orders.begin(), kCustomOrder);
    // The result holds at least one item, which the index clamp in ChoosePreset relies on.
    return orders;
}

std::string OrderText(std::uint16_t order) {
    return Tr(std::string(QIVOutputResolutionText(order)).c_str());
}

std::string WithTwo(const char* format, const char* first, const char* second) {
    std::string text = Tr(format);
    for (const char* word : {first, second})
        if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Tr(word));
    return text;
}

}  // namespace

// Bounds the LED screen by the output resolution in `shown`. An empty result means the output
// gives no usable bound, and Load then falls back to the profile's LED maxima.
std::optional<TQIVLedMaxima> QIVLedMaximaOf(const tag_QIVRange& p, const cfg::TQIV_para& shown) {
    const std::uint16_t order = shown.ResoOut_Ord;
    if (order == 0) return std::nullopt;
    if (!shown.ResoOut_Mode) return TQIVLedMaxima{p.Range_LED_W_Max, p.Range_LED_H_Max, p.Range_LED_Freq_Max};
    if (order > kCustomOrder && order <= kLastOrder) {
        // A standard order has no size fields of its own to read here; its width, height and rate
        // are parsed from the order's text.
        const ResolutionValues v = ParseResolutionText(QIVOutputResolutionText(order));
        return TQIVLedMaxima{v.width, v.height, v.rate};
    }
    // Orders above 16 also end here, as does a custom output with a zero in its width, height or
    // rate.
    if (order != kCustomOrder || shown.ResoOut_L == 0 || shown.ResoOut_V == 0 || shown.ResoOut_Freq == 0)
        return std::nullopt;
    // The custom output, corrected into the clock, bounds the LED screen.
    const TClampLimits l = OutputLimits(p);
    // The rate is fixed first, then the width, then the height, each bound using the values
    // already settled. With clock 165, totals 280 and 45, rate 60 and width 1920, the height may
    // reach 165,000,000 / 60 / 2200 - 45 = 1205, if the profile's range allows it.
    const std::uint32_t hiF =
        Clamped(Quotient(l.clock, l.wMin + l.hTotal, l.hMin + l.vTotal), l.fMin, l.fMax);
    const std::uint32_t rate = Clamped(shown.ResoOut_Freq, l.fMin, hiF);
    const std::uint32_t hiW = Clamped(Quotient(l.clock, rate, l.hMin + l.vTotal, l.hTotal), l.wMin, l.wMax);
    const std::uint32_t width = Rounded(Clamped(shown.ResoOut_L, l.wMin, hiW), l.wInc);
    const std::uint32_t hiH = Clamped(Quotient(l.clock, rate, width + l.hTotal, l.vTotal), l.hMin, l.hMax);
    const std::uint32_t height = Rounded(Clamped(shown.ResoOut_V, l.hMin, hiH), l.hInc);
    return TQIVLedMaxima{width, height, rate};
}

TQIVResolutionPresenter::TQIVResolutionPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

// Returns true only when the new view differs from the kept one. Other methods call it both to
// judge the current state before they act and to show the result afterwards.
bool TQIVResolutionPresenter::Load() {
    TQIVResolutionView next;
    const tag_QIVRange profile = env_.shared.Profile();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const cfg::TQIV_para* device = QIVShownDeviceRecord(env_);
    next.shown = profile.QIV_Protocol == 0;
    next.enabled = working != nullptr && next.shown && QIVPageEnabled(env_);
    cfg::TQIV_para shown;
    // Work goes on with local copies, so a missing record reads as a default one and the code
    // below needs no null test for reading.
    if (working != nullptr) shown.Assign(*working);
    cfg::TQIV_para readBack;
    if (device != nullptr) readBack.Assign(*device);
    next.userMode = shown.ResoOut_Mode;
    // Which input the images show: its group is the one to set.
    const bool image2Open = shown.Win2_Type == 1;
    const auto shows = [&](std::uint16_t source) {
        return shown.Win1_Source == source || (image2Open && shown.Win2_Source == source);
    };
    for (std::size_t i = 0; i < kQIVResolutionPortCount; ++i) {
        const auto port = static_cast<TQIVResolutionPort>(i);
        TQIVResolutionGroup& g = next.groups[i];
        const PortFacts& f = FactsOf(port);
        g.width = shown.*f.width;
        g.height = shown.*f.height;
        g.rate = shown.*f.rate;
        if (f.order != nullptr) {
            const std::vector<std::uint16_t> orders = OrdersOf(profile, port);
            for (std::size_t k = 0; k < orders.size(); ++k) {
                g.presets.push_back(OrderText(orders[k]));
                // The first match wins, so a list that names an order twice still selects one
                // fixed item.
                if (orders[k] == shown.*f.order && g.preset < 0) g.preset = static_cast<int>(k);
            }
            // An order the list lacks shows its first item ("Custom"), whose order both records take.
            if (g.preset < 0 && next.shown && working != nullptr) {
                g.preset = 0;
                // A write inside a load: the local copies, the working copy and the device record
                // all take the custom order. The output port is handled before the LED screen, so
                // the LED limits below already use the corrected order.
                shown.*f.order = readBack.*f.order = working->*f.order = orders.front();
                if (cfg::TQIV_para* record = env_.DeviceRecord()) record->*f.order = orders.front();
            }
        }
        switch (port) {
            case TQIVResolutionPort::Output: {
                const TClampLimits l = OutputLimits(profile);
                g.minima = {int(l.wMin), int(l.hMin), int(l.fMin)};
                g.maxima = {int(l.wMax), int(l.hMax), int(l.fMax)};
                g.enabled = next.enabled && shown.ResoOut_Mode;
                break;
            }
            case TQIVResolutionPort::DviInput:
            case TQIVResolutionPort::HdmiInput:
                // Without limits the group keeps its default minima and maxima, and only the
                // limits are missing: the enabling below is still decided by the shown source.
                if (const auto l = InputLimits(profile, port)) {
                    g.minima = {int(l->wMin), int(l->hMin), int(l->fMin)};
                    g.maxima = {int(l->wMax), int(l->hMax), int(l->fMax)};
                }
                g.enabled =
                    next.enabled && shows(port == TQIVResolutionPort::DviInput ? kDviSource : kHdmiSource);
                break;
            case TQIVResolutionPort::LedScreen: {
                // The LED limits follow the device record and not the working copy, so an output
                // choice that has not been sent does not move them yet.
                const TQIVLedMaxima m =
                    QIVLedMaximaOf(profile, readBack)
                        .value_or(TQIVLedMaxima{profile.Range_LED_W_Max, profile.Range_LED_H_Max,
                                                profile.Range_LED_Freq_Max});
                g.minima = readBack.ResoOut_Mode
                               ? std::array<int, 3>{profile.Range_Win1_W_Min, profile.Range_Win1_H_Min,
                                                    profile.Range_LED_Freq_Min}
                               : std::array<int, 3>{profile.Range_LED_W_Min, profile.Range_LED_H_Min,
                                                    profile.Range_LED_Freq_Min};
                g.maxima = {int(m.width), int(m.height), int(m.rate)};
                g.enabled = next.enabled;
                break;
            }
        }
        // Size and rate can be edited only under the custom order, as a preset stands for fixed
        // values; the LED screen has no presets and follows its group's enabling alone.
        g.customEditable = g.enabled && (f.order == nullptr || shown.*f.order == kCustomOrder);
    }
    // The whole view is compared, so a change in any compared part, such as a limit or a
    // translated preset text, leads to a redraw.
    if (next == view_) return false;
    view_ = std::move(next);
    return true;
}

// Unlike the presets and edits, the mode goes to the device queue at once. The result is false
// when nothing was queued, which includes choosing the mode already stored.
bool TQIVResolutionPresenter::ChooseOutputMode(bool user) {
    Load();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || !view_.enabled || working->ResoOut_Mode == user) return false;
    // Tested before the working copy changes, so a click during a busy link leaves the stored mode
    // as it was and the page can return to it.
    if (env_.dispatcher.LinkBusy()) return false;
    working->ResoOut_Mode = user;
    const std::string text = WithTwo("Modify the output resolution mode of the %s for %s", kDeviceWord,
                                     user ? "user manual settings" : "automatic system matching");
    const bool queued =
        env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, kOutputModeAddress, user ? 1 : 0,
                                      QIVDeviceAddressOf(*working), QIVPageApplyAll(env_));
    Load();
    return queued;
}

// Changes the working copy only; the preset reaches the device queue through Send.
void TQIVResolutionPresenter::ChoosePreset(TQIVResolutionPort port, int index) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const PortFacts& f = FactsOf(port);
    if (working == nullptr || f.order == nullptr) return;
    const tag_QIVRange profile = env_.shared.Profile();
    const std::vector<std::uint16_t> orders = OrdersOf(profile, port);
    // With Reso_StandNum 4, items 1 to 4 are taken without a question, while item 0, the custom
    // order, and items from 5 on ask first. Without a prompter the choice is taken as it is.
    if (port == TQIVResolutionPort::Output && (index <= 0 || index > profile.Reso_StandNum) &&
        env_.prompter != nullptr) {
        const win::PromptResult answer = env_.prompter->Ask(
            {Tr("Non-standard signal may not be displayed on an ordinary monitor, the proposed use of the "
                "recommended liquid crystal display! whether or not to continue?"),
             Tr(kPromptCaption), win::PromptButtons::OkCancel, win::PromptIcon::Question});
        if (answer != win::PromptResult::Ok) {
            view_ = {};  // shows the stored order's item again
            Load();
            return;
        }
    }
    // An index of -1 becomes item 0 and one past the end becomes the last item, so the lookup
    // stays inside the list.
    const auto item = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(orders.size()) - 1));
    working->*f.order = orders[item];
    Load();
}

// Stores the value of an edit the user has left, corrected to the port's limits. Outside the LED
// screen's user output mode the other two values of the group may change with it.
void TQIVResolutionPresenter::EditLeft(TQIVResolutionPort port, TQIVResolutionEdit edit, int value) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const cfg::TQIV_para* device = QIVShownDeviceRecord(env_);
    if (working == nullptr) return;
    const tag_QIVRange profile = env_.shared.Profile();
    const PortFacts& f = FactsOf(port);
    std::array<std::uint32_t, 3> v = {working->*f.width, working->*f.height, working->*f.rate};
    // The edit's enum value is the position in the width, height, rate triple. A negative input
    // counts as 0, since the cast would otherwise turn it into a huge number.
    v[static_cast<std::size_t>(edit)] = static_cast<std::uint32_t>(std::max(value, 0));
    if (port == TQIVResolutionPort::LedScreen && device != nullptr && device->ResoOut_Mode) {
        // User output mode: only the edited value, within the edit's range (the output bounds it).
        Load();
        // The reference is taken after the load, so the limits match the current device record.
        // Width and height are then rounded down to the increment; the rate is not.
        const TQIVResolutionGroup& g = view_.groups[static_cast<std::size_t>(port)];
        const auto e = static_cast<std::size_t>(edit);
        std::uint32_t x =
            Clamped(v[e], static_cast<std::uint32_t>(g.minima[e]), static_cast<std::uint32_t>(g.maxima[e]));
        if (edit == TQIVResolutionEdit::Width) x = Rounded(x, Increment(profile.Range_LED_W_Increment));
        if (edit == TQIVResolutionEdit::Height) x = Rounded(x, Increment(profile.Range_LED_H_Increment));
        v[e] = x;
    } else {
        std::optional<TClampLimits> limits;
        if (port == TQIVResolutionPort::Output) limits = OutputLimits(profile);
        if (port == TQIVResolutionPort::LedScreen) limits = LedLimits(profile);
        if (port == TQIVResolutionPort::DviInput || port == TQIVResolutionPort::HdmiInput)
            limits = InputLimits(profile, port);
        // Without limits, as for an input with no EDID group, the values are stored with nothing
        // but the 16-bit cap below.
        if (limits) CrossClamp(edit, v[0], v[1], v[2], *limits);
    }
    const auto word = [](std::uint32_t x) {
        // The record's fields are 16 bits wide: 70000 is held at 65535, where a plain cast would
        // wrap it to 4464.
        return static_cast<std::uint16_t>(std::min<std::uint32_t>(x, 0xFFFF));
    };
    working->*f.width = word(v[0]);
    working->*f.height = word(v[1]);
    working->*f.rate = word(v[2]);
    Load();
}

// Queues the working copy for one port and returns whether it was queued. The load comes first, so
// that the enabling is judged on the present state and not on the last one shown.
bool TQIVResolutionPresenter::Send(TQIVResolutionPort port) {
    Load();
    const TQIVResolutionGroup& g = view_.groups[static_cast<std::size_t>(port)];
    if (!view_.enabled || !g.enabled) return false;
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || env_.dispatcher.LinkBusy()) return false;
    const tag_QIVRange profile = env_.shared.Profile();
    const PortFacts& facts = FactsOf(port);
    // Presets skip the clock check, and so does the LED screen, whose order is null; that also
    // keeps it away from the input limits below.
    if (facts.order != nullptr && working->*facts.order == kCustomOrder) {
        // A custom size beyond the pixel clock is not sent.
        std::optional<TClampLimits> limits;
        if (port == TQIVResolutionPort::Output)
            limits = OutputLimits(profile);
        else
            limits = InputLimits(profile, port);
        // The check is needed although EditLeft corrects the values: a custom order can also be
        // chosen over sizes that no edit has touched since they were read.
        if (limits && BeyondClock(working->*facts.width, working->*facts.height, working->*facts.rate,
                                  limits->clock, limits->hTotal, limits->vTotal)) {
            env_.Box(Tr(port == TQIVResolutionPort::Output
                            ? "Custom output resolution beyond the available conditions!"
                            : "Custom input resolution beyond the available conditions!"),
                     win::PromptIcon::Warning);
            return false;
        }
    }
    // The call takes the whole working record; the setup group tells which port's settings this
    // request is for.
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_QIV_SetupParas, QIVRequestText(facts.sendText),
                                                *working, QIVPageApplyAll(env_), facts.setupGroup);
}

}  // namespace kav::vp
