#include "config/videoproc/ui/edidpage/edid_presenter.h"

#include <algorithm>
#include <utility>

#include "config/model/qiv/qiv_helpers.h"
#include "config/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"

namespace kav::vp {

namespace {

bool IsEdidInput(std::uint16_t code) {
    return std::ranges::any_of(kQIVEdidInputs,
                               [code](QIVEdidInput i) { return static_cast<std::uint16_t>(i) == code; });
}

}  // namespace

TQIVEdidPresenter::TQIVEdidPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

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
    for (int n = 0;; ++n) {
        const auto source = ctx.findNthEnabledSource(n, ctx.edidSourceMask);
        if (!source) break;
        const auto slot = static_cast<std::size_t>(source->slot);
        next.sources.push_back(slot < ctx.sourceNames.size() ? ctx.sourceNames[slot] : std::string());
        positions.push_back(source->slot);
    }
    if (index_ >= static_cast<int>(next.sources.size())) index_ = 0;
    next.shown = p != 0;
    next.enabled = working != nullptr && p >= 1 && p <= 3 && !next.sources.empty() && chosenInput() &&
                   QIVPageEnabled(env_);
    if (!next.sources.empty()) {
        next.sourceIndex = index_;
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
    if (typedRate_) next.rate = *typedRate_;
    if (next == view_) return false;
    view_ = std::move(next);
    return true;
}

void TQIVEdidPresenter::ChooseSource(int index) {
    if (index < 0) return;
    index_ = index;
    typedRate_.reset();
    Load();
}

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
            if (view_.ranges.freqMax != 0)
                typedRate_ = std::clamp<int>(value, view_.ranges.freqMin, view_.ranges.freqMax);
            Load();
            return;
    }
    typedRate_.reset();
    Load();
}

bool TQIVEdidPresenter::Send() {
    Load();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const auto input = chosenInput();
    if (working == nullptr || !input || !view_.enabled || env_.dispatcher.LinkBusy()) return false;
    // The text names the chosen input: "Modify the EDID parameters of HDMI1".
    std::string text = Tr("Modify the EDID parameters of %s");
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, view_.sources[static_cast<std::size_t>(view_.sourceIndex)]);
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_EDIDparas, text, *working,
                                                QIVPageApplyAll(env_), *input);
}

}  // namespace kav::vp
