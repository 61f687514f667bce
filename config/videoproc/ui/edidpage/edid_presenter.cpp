/*
 * Turns the model's profile, the working copy and the page's own state (chosen list item, typed
 * rates) into one view. Load builds that view afresh and replaces the old one if they differ; the
 * edit methods and ChooseSource end in Load, so view() is current when they return. A width or
 * height goes through the EDID clamps into the working copy, while a typed rate stays here and is
 * laid over the stored one. The send methods load first, refuse when the page is disabled or the
 * link busy, and queue the record with the input's code.
 */
#include "config/videoproc/ui/edidpage/edid_presenter.h"

#include <algorithm>
#include <utility>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/qiv/qiv_helpers.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"

namespace kav::vp {

namespace {

// The profile can list sources that have no EDID. Checking the code here keeps such a source from
// being treated as one of the inputs DP1 to DVI2.
bool IsEdidInput(std::uint16_t code) {
    return std::ranges::any_of(kQIVEdidInputs,
                               [code](QIVEdidInput i) { return static_cast<std::uint16_t>(i) == code; });
}

// N_ marks the text for translation and leaves "%s" in place; QIVRequestText completes it when the
// sheet is sent.
struct InputFacts {
    const char* caption;
    const char* sendText;
};
// By source code, DP1 .. DVI2.
constexpr std::array<InputFacts, std::size(kQIVEdidInputs)> kInputs = {{
    {"DP1", win::N_("Modify the DP1 EDID parameters of the %s")},
    {"DP2", win::N_("Modify the DP2 EDID parameters of the %s")},
    {"HDMI1", win::N_("Modify the HDMI1 EDID parameters of the %s")},
    {"HDMI2", win::N_("Modify the HDMI2 EDID parameters of the %s")},
    {"DVI1", win::N_("Modify the DVI1 EDID parameters of the %s")},
    {"DVI2", win::N_("Modify the DVI2 EDID parameters of the %s")},
}};

// Codes run from 0 (DP1) to 5 (DVI2) and index kInputs and typedInputRate_ directly, so both must
// keep that order.
std::size_t IndexOf(QIVEdidInput input) {
    return static_cast<std::size_t>(input);
}

// The input sheets send on generations 1 and 2 only.
bool InputSheetsSend(std::uint16_t protocol) {
    return protocol == 1 || protocol == 2;
}

}  // namespace

const char* QIVEdidInputName(QIVEdidInput input) {
    return kInputs[IndexOf(input)].caption;
}

TQIVEdidPresenter::TQIVEdidPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

// index_ counts the enabled EDID sources, not the profile's slots, so it is resolved again from
// the current profile on each call. The result is empty when the list has no such item or its
// source is not an EDID input.
std::optional<std::uint16_t> TQIVEdidPresenter::chosenInput() const {
    const tag_QIVRange profile = env_.shared.Profile();
    std::uint16_t code = 0;
    std::int32_t slot = 0;
    if (!cfg::FindNthEnabledSource(index_, profile.Range_EDID_Source, profile.Source_Array, code, slot))
        return std::nullopt;
    if (!IsEdidInput(code)) return std::nullopt;
    return code;
}

bool TQIVEdidPresenter::Load() {
    TQIVEdidView next;
    const tag_QIVRange profile = env_.shared.Profile();
    const cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const std::uint16_t p = profile.QIV_Protocol;
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    std::vector<std::int32_t> positions;
    // Item n of sources and item n of positions describe the same source. One without a name
    // therefore gets an empty string instead of being skipped, which would shift the items after
    // it.
    for (int n = 0;; ++n) {
        const auto source = ctx.findNthEnabledSource(n, ctx.edidSourceMask);
        if (!source) break;
        const auto slot = static_cast<std::size_t>(source->slot);
        next.sources.push_back(slot < ctx.sourceNames.size() ? ctx.sourceNames[slot] : std::string());
        positions.push_back(source->slot);
    }
    // Another model may list fewer inputs: item 5 in a list of two falls back to 0. This must
    // precede chosenInput() and positions[index_] below, which both use the index.
    if (index_ >= static_cast<int>(next.sources.size())) index_ = 0;
    next.shown = p != 0;
    next.enabled = working != nullptr && p >= 1 && p <= 3 && !next.sources.empty() && chosenInput() &&
                   QIVPageEnabled(env_);
    if (!next.sources.empty()) {
        next.sourceIndex = index_;
        // The ranges are looked up by the source's slot in the profile, whereas the values below
        // are looked up by its place in the list.
        if (auto ranges = EdidAllEditRanges(profile, static_cast<std::uint16_t>(positions[index_])))
            next.ranges = *ranges;
    }
    if (working != nullptr) {
        if (const auto values = EdidAllValues(*working, index_, ctx)) {
            next.width = values->w;
            next.height = values->h;
            next.rate = values->freq;
        }
    }
    // Comes after the stored values, so a typed rate stays visible until a clamp or a new source
    // clears it.
    if (typedRate_) next.rate = *typedRate_;
    // The sheets of the inputs the model sets an EDID for.
    if (InputSheetsSend(p)) {
        for (QIVEdidInput input : kQIVEdidInputs) {
            const auto code = static_cast<std::uint16_t>(input);
            // An input outside the model's EDID sources gets no sheet, and InputEditLeft and
            // SendInput then turn it down.
            if (!ctx.findSourceSlot(code, ctx.edidSourceMask)) continue;
            TQIVEdidInputView sheet;
            sheet.input = input;
            sheet.caption = QIVEdidInputName(input);
            if (working != nullptr) {
                const TQIVEdidEntry stored = StoredEdid(*working, input);
                sheet.width = static_cast<int>(stored.width);
                sheet.height = static_cast<int>(stored.height);
                sheet.rate = static_cast<int>(stored.freq);
            }
            if (const auto& typed = typedInputRate_[IndexOf(input)]) sheet.rate = *typed;
            sheet.ranges = EdidInputEditRanges(profile, input).value_or(TQIVEdidRanges{});
            next.inputSheets.push_back(std::move(sheet));
        }
        next.inputSheetsEnabled = working != nullptr && !next.inputSheets.empty() && QIVPageEnabled(env_);
    }
    // Comparing the whole view lets the caller skip a redraw when nothing it shows has changed.
    if (next == view_) return false;
    view_ = std::move(next);
    return true;
}

// A combo box reports -1 when it has no current item, which is ignored here. An index past the end
// is put back to 0 by Load. The typed rate belonged to the previous input, so it is dropped.
void TQIVEdidPresenter::ChooseSource(int index) {
    if (index < 0) return;
    index_ = index;
    typedRate_.reset();
    Load();
}

// Does nothing without a device, a chosen input or an enabled page. Otherwise the two values not
// edited come from the view, and the clamp stores the result: on HDMI1 at 1920 x 1080 and 60 Hz, a
// width of 5000 becomes 3840 and the rate 30.
void TQIVEdidPresenter::EditLeft(TQIVEdidEdit edit, int value) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const auto input = chosenInput();
    if (working == nullptr || !input || !view_.enabled) return;
    const tag_QIVRange profile = env_.shared.Profile();
    TQIVEdidEntry entry{view_.width, view_.height, view_.rate};
    switch (edit) {
        case TQIVEdidEdit::Width:
            entry.width = value;
            ClampEdidAll(profile, index_, QIVEdidDimension::Width, entry, *working);
            break;
        case TQIVEdidEdit::Height:
            entry.height = value;
            ClampEdidAll(profile, index_, QIVEdidDimension::Height, entry, *working);
            break;
        case TQIVEdidEdit::Rate:
            // The rate edit has no check of its own: the edit holds the typed rate (within its range)
            // until a width or height is left, whose clamp sets the rate from the input's bands.
            typedRate_ = value;
            // A freqMax of 0 means the model gives no range; clamping to 0 - 0 would turn the rate
            // into 0. With 30 - 60, a typed 90 becomes 60 and 20 becomes 30.
            if (view_.ranges.freqMax != 0)
                typedRate_ = std::clamp<int>(value, view_.ranges.freqMin, view_.ranges.freqMax);
            Load();
            return;
    }
    // Cleared before Load, which would otherwise lay the old typed rate over the one the clamp has
    // just stored.
    typedRate_.reset();
    Load();
}

// Loads first, since the device or profile may have changed since the last redraw and the checks
// below rely on the view.
bool TQIVEdidPresenter::Send() {
    Load();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const auto input = chosenInput();
    if (working == nullptr || !input || !view_.enabled || env_.dispatcher.LinkBusy()) return false;
    // The text names the chosen input: "Modify the EDID parameters of HDMI1".
    std::string text = Tr("Modify the EDID parameters of %s");
    // An enabled view has at least one source, so sourceIndex is valid here. A translation without
    // "%s" is used as it stands.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, view_.sources[static_cast<std::size_t>(view_.sourceIndex)]);
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_EDIDparas, text, *working,
                                                QIVPageApplyAll(env_), *input);
}

// The sheet's counterpart of EditLeft, with its own typed rate per input. The iterator points into
// view_, which Load may replace, so the sheet's values are copied into entry beforehand and not
// read afterwards.
void TQIVEdidPresenter::InputEditLeft(QIVEdidInput input, TQIVEdidEdit edit, int value) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const auto sheet = std::ranges::find(view_.inputSheets, input, &TQIVEdidInputView::input);
    if (working == nullptr || !view_.inputSheetsEnabled || sheet == view_.inputSheets.end()) return;
    std::optional<int>& typedRate = typedInputRate_[IndexOf(input)];
    if (edit == TQIVEdidEdit::Rate) {
        // As on the all-inputs sheet: shown until a width or height clamp sets the band's rate.
        typedRate = sheet->ranges.freqMax != 0
                        ? std::clamp<int>(value, sheet->ranges.freqMin, sheet->ranges.freqMax)
                        : value;
        Load();
        return;
    }
    TQIVEdidEntry entry{sheet->width, sheet->height, sheet->rate};
    (edit == TQIVEdidEdit::Width ? entry.width : entry.height) = value;
    // Stores into this input alone: on DVI2 at 1920 x 1080 and 60 Hz, a width of 5000 is stored as
    // 3840 x 1080 at 30 Hz, and DVI1 keeps its values.
    ClampEdidInput(env_.shared.Profile(), input,
                   edit == TQIVEdidEdit::Width ? QIVEdidDimension::Width : QIVEdidDimension::Height, entry,
                   *working);
    typedRate.reset();
    Load();
}

// On generation 3 Load leaves the sheets empty and disabled, so this returns false. Otherwise the
// input's code goes along as the last argument, 5 for DVI2, whichever source the all-inputs list
// has chosen.
bool TQIVEdidPresenter::SendInput(QIVEdidInput input) {
    Load();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const bool shown = std::ranges::any_of(view_.inputSheets,
                                           [input](const TQIVEdidInputView& v) { return v.input == input; });
    if (working == nullptr || !view_.inputSheetsEnabled || !shown || env_.dispatcher.LinkBusy()) return false;
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_EDIDparas,
                                                QIVRequestText(kInputs[IndexOf(input)].sendText), *working,
                                                QIVPageApplyAll(env_), static_cast<std::uint16_t>(input));
}

}  // namespace kav::vp
