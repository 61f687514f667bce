#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "config/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/protocol/state/qiv_tables.h"
#include "config/videoproc/protocol/util/resolution_text.h"
#include "config/videoproc/tasks/setupparas/setup_paras_task.h"

namespace kav::vp {

namespace {

// Preset number 1: the record's own size and rate.
constexpr std::uint16_t kCustomPreset = 1;

using Field = std::uint16_t cfg::TQIV_para::*;

struct PortFacts {
    Field preset;  // the preset number; none for the LED screen
    Field width;
    Field height;
    Field rate;
    std::optional<QIVEdidInput> input;  // an input's EDID limits; none: the LED output's limits
    std::uint16_t setupGroup;           // the group of the parameter setup
    const char* sendText;
};

using P = cfg::TQIV_para;
constexpr std::array<PortFacts, kQIVResolutionPortCount> kPorts = {{
    {&P::ResoOut_Ord, &P::ResoOut_L, &P::ResoOut_V, &P::ResoOut_Freq, std::nullopt, kQIVSetupOutputResolution,
     "Set %s output resolution"},
    {&P::ResoIn_DVI_Ord, &P::DVI1_EDID_W, &P::DVI1_EDID_H, &P::DVI1_EDID_Freq, QIVEdidInput::DVI1,
     kQIVSetupDviEdid, "Modify the DVI EDID parameters of the %s"},
    {&P::ResoIn_HDMI_Ord, &P::HDMI1_EDID_W, &P::HDMI1_EDID_H, &P::HDMI1_EDID_Freq, QIVEdidInput::HDMI1,
     kQIVSetupHdmiEdid, "Modify the HDMI EDID parameters of the %s"},
    {nullptr, &P::LED_W, &P::LED_H, &P::LED_Freq, std::nullopt, kQIVSetupLedScreen,
     "Modify the LED screen parameters of the %s"},
}};

const PortFacts& FactsOf(TQIVResolutionPort port) {
    return kPorts[static_cast<std::size_t>(port)];
}

TQIVEdidEntry EntryOf(const cfg::TQIV_para& para, const PortFacts& f) {
    return {para.*f.width, para.*f.height, para.*f.rate};
}

void StoreEntry(cfg::TQIV_para& para, const PortFacts& f, const TQIVEdidEntry& entry) {
    const auto word = [](std::int64_t v) {
        return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 0xFFFF));
    };
    para.*f.width = word(entry.width);
    para.*f.height = word(entry.height);
    para.*f.rate = word(entry.freq);
}

// "Custom" and the model's standard presets; a number beyond them (an older file, another model)
// still gets its item.
std::vector<std::string> PresetItems(const tag_QIVRange& profile, std::uint16_t number) {
    const std::size_t count = std::clamp<std::size_t>(
        std::max<std::size_t>(profile.Reso_StandNum + 1u, number), 1, QIVOutputResolutions.size());
    std::vector<std::string> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(Tr(std::string(QIVOutputResolutions[i]).c_str()));
    return items;
}

// The first EDID group of the profile for the connector kind of `input`, if any.
const tag_QIVRangeEDID* GroupOf(const tag_QIVRange& profile, QIVEdidInput input) {
    const std::uint16_t kind = EdidInputKind(input);
    for (const tag_QIVRangeEDID& g : profile.Range_EDID) {
        if (kind < 16 && ((g.EDID_Type >> kind) & 1u) != 0) return &g;
    }
    return nullptr;
}

std::int64_t HeldWithin(std::int64_t value, std::uint16_t low, std::uint16_t high) {
    if (high == 0 || high < low) return value;  // the model gives no range
    return std::clamp<std::int64_t>(value, low, high);
}

}  // namespace

tag_QIVRangeEDID QIVOutputLimits(const tag_QIVRange& p, std::int64_t rate) {
    tag_QIVRangeEDID g;
    if (p.Range_LED_W_Max == 0 || p.Range_LED_H_Max == 0) return g;  // serves no kind: no limits
    g.EDID_Type = 1;
    g.EDID_W_Min = p.Range_LED_W_Min;
    g.EDID_W_Max = p.Range_LED_W_Max;
    g.EDID_H_Min = p.Range_LED_H_Min;
    g.EDID_H_Max = p.Range_LED_H_Max;
    const auto held = static_cast<std::uint16_t>(
        std::clamp<std::int64_t>(HeldWithin(rate, p.Range_LED_Freq_Min, p.Range_LED_Freq_Max), 0, 0xFFFF));
    g.EDID_Freq_Min = g.EDID_Freq_Max = held;
    g.EDID_ResoFull = p.Range_ResolutionFull;
    g.EDID_HTotal = p.Range_LED_HTotal;
    g.EDID_VTotal = p.Range_LED_VTotal;
    return g;
}

TQIVResolutionPresenter::TQIVResolutionPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

bool TQIVResolutionPresenter::Load() {
    TQIVResolutionView next;
    const tag_QIVRange profile = env_.shared.Profile();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    next.enabled = working != nullptr && profile.QIV_Protocol == 0 && QIVPageEnabled(env_);
    cfg::TQIV_para shown;
    if (working != nullptr) shown.Assign(*working);
    next.outputMode = shown.ResoOut_Mode ? 1 : 0;
    for (std::size_t i = 0; i < kQIVResolutionPortCount; ++i) {
        const auto port = static_cast<TQIVResolutionPort>(i);
        TQIVResolutionGroup& g = next.groups[i];
        const PortFacts& f = FactsOf(port);
        if (f.preset != nullptr) {
            const std::uint16_t number = shown.*f.preset;
            g.presets = PresetItems(profile, number);
            g.preset = std::max(0, static_cast<int>(number) - 1);
        }
        const TQIVEdidEntry entry = EntryOf(shown, f);
        g.width = static_cast<int>(entry.width);
        g.height = static_cast<int>(entry.height);
        g.rate = static_cast<int>(entry.freq);
        // The output's choice counts only when the user sets it.
        g.enabled = next.enabled && (port != TQIVResolutionPort::Output || shown.ResoOut_Mode);
        // A number the lists do not know (0 from a device that reports none) shows as "Custom"; the LED
        // screen has only its own size.
        g.customEditable = g.enabled && (f.preset == nullptr || g.preset == 0);
    }
    if (next == view_) return false;
    view_ = std::move(next);
    return true;
}

void TQIVResolutionPresenter::ChooseOutputMode(int index) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || index < 0 || index > 1) return;
    working->ResoOut_Mode = index == 1;
    Load();
}

void TQIVResolutionPresenter::ChoosePreset(TQIVResolutionPort port, int index) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const PortFacts& f = FactsOf(port);
    if (working == nullptr || f.preset == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= QIVOutputResolutions.size())
        return;
    const auto number = static_cast<std::uint16_t>(index + 1);
    working->*f.preset = number;
    const std::string_view text = QIVOutputResolutionText(number);
    // A standard preset carries its size and rate; "Custom" and the "DVI" follower keep the record's.
    if (number != kCustomPreset && text.find('*') != std::string_view::npos) {
        const ResolutionValues v = ParseResolutionText(text);
        StoreEntry(*working, f, {v.width, v.height, v.rate});
    }
    Load();
}

void TQIVResolutionPresenter::EditLeft(TQIVResolutionPort port, TQIVResolutionEdit edit, int value) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr) return;
    const tag_QIVRange profile = env_.shared.Profile();
    const PortFacts& f = FactsOf(port);
    // A custom value typed makes the choice "Custom".
    if (f.preset != nullptr && working->*f.preset == 0) working->*f.preset = kCustomPreset;
    TQIVEdidEntry entry = EntryOf(*working, f);
    switch (edit) {
        case TQIVResolutionEdit::Width:
            entry.width = value;
            break;
        case TQIVResolutionEdit::Height:
            entry.height = value;
            break;
        case TQIVResolutionEdit::Rate:
            entry.freq = value;
            break;
    }
    // A rate change bounds the size again at the new rate, as a width change would.
    const QIVEdidDimension dimension =
        edit == TQIVResolutionEdit::Height ? QIVEdidDimension::Height : QIVEdidDimension::Width;
    if (!f.input) {
        const tag_QIVRangeEDID limits = QIVOutputLimits(profile, entry.freq);
        entry = ClampEdidEntry(std::span(&limits, 1), 0, dimension, entry);
        StoreEntry(*working, f, entry);
    } else if (edit == TQIVResolutionEdit::Rate) {
        if (const tag_QIVRangeEDID* g = GroupOf(profile, *f.input))
            entry.freq = HeldWithin(entry.freq, g->EDID_Freq_Min, g->EDID_Freq_Max);
        StoreEntry(*working, f, entry);
    } else {
        ClampEdidInput(profile, *f.input, dimension, entry, *working);
    }
    Load();
}

bool TQIVResolutionPresenter::Send(TQIVResolutionPort port) {
    Load();
    const TQIVResolutionGroup& g = view_.groups[static_cast<std::size_t>(port)];
    // The output group also sends the automatic mode, whose edits are off.
    if (!view_.enabled || (port != TQIVResolutionPort::Output && !g.enabled)) return false;
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || env_.dispatcher.LinkBusy()) return false;
    const PortFacts& facts = FactsOf(port);
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_QIV_SetupParas, QIVRequestText(facts.sendText),
                                                *working, QIVPageApplyAll(env_), facts.setupGroup);
}

}  // namespace kav::vp
