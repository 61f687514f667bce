/*
 * Turns each choice or edit on the page into a change of the current device's record, then
 * rebuilds view_ from that record. The handlers look the record up anew through WorkingCopy() and
 * do nothing when there is none. Mode, radio and frame-rate choices write the record and go
 * through ComputeAndShow, while typing goes through the sizing rules, which work on edits_ and the
 * record together. profile_ holds the limits in force, so it has to be loaded for the right mode
 * before ranges or a layout are taken from it. Handlers that show a record end in Remember, which
 * lets the polled LoadFromDevice tell their changes from those made elsewhere.
 */
#include "config/videoproc/ui/ledscreen/led_screen_presenter.h"

#include <algorithm>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/ui/ledscreen/led_screen_math.h"
#include "config/videoproc/ui/splicing/splicing_profile.h"

namespace kav::vp {

namespace {

// DeviceMode runs from 1 to this count; mode m is bit m - 1 of Range_Splic_Mode and entry m - 1 of
// the translated names.
constexpr std::uint16_t kModeCount = 4;

// The size of the LED screen a newly chosen splicing mode starts with.
std::pair<std::uint16_t, std::uint16_t> StartingSize(std::uint16_t mode, const tag_QIVRange& p) {
    // Modes 2 and 3 depend on the output count of the loaded limits: mode 2 starts at 2048 x 3840
    // with four outputs and at 1600 x 2560 with any other count.
    switch (mode) {
        case 1:
            return {4096, 2160};
        case 2:
            return p.Splic_LED_OutCount == 4 ? std::pair<std::uint16_t, std::uint16_t>{2048, 3840}
                                             : std::pair<std::uint16_t, std::uint16_t>{1600, 2560};
        case 3:
            return p.Splic_LED_OutCount == 4 ? std::pair<std::uint16_t, std::uint16_t>{4096, 2000}
                                             : std::pair<std::uint16_t, std::uint16_t>{2560, 1600};
        default:
            return {1920, 1080};
    }
}

// Reverses LedOutputEdit: after the two totals, each output takes four numbers. Edit 13 gives (13
// - 2) / 4 = 2, the third output, and 11 % 4 = 3, its y.
std::int64_t EditValue(const TLedScreenEdits& e, int edit) {
    if (edit == kLedEditW) return e.ledW;
    if (edit == kLedEditH) return e.ledH;
    const TLedOutputEdits& o = e.out[static_cast<std::size_t>((edit - 2) / 4)];
    switch ((edit - 2) % 4) {
        case 0:
            return o.w;
        case 1:
            return o.h;
        case 2:
            return o.x;
        default:
            return o.y;
    }
}

}  // namespace

TQIVLedScreenPresenter::TQIVLedScreenPresenter(TQIVLedScreenEnvironment env) : env_(std::move(env)) {}

// The index is read once, so the check and the access use the same value even if it changes in
// between. The result points into env_.qiv, so handlers write straight to the device's record.
cfg::TQIV_para* TQIVLedScreenPresenter::WorkingCopy() const {
    const int index = env_.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return nullptr;
    return &env_.qiv.GetQIV_filepara(index);
}

// A missing callback counts as enabled.
bool TQIVLedScreenPresenter::On() const {
    return !env_.enabled || env_.enabled();
}

// Publishing the profile here keeps the shared copy in step with the limits this page calculates
// with.
void TQIVLedScreenPresenter::LoadLimits(const cfg::TQIV_para& rec, std::uint16_t mode,
                                        QIVSpliceDimension dimension, std::int64_t value) {
    LoadSplicingLimits(profile_, env_.classList, rec.QIV_Type, mode, dimension, value);
    env_.shared.SetProfile(profile_);
}

// The reload callback lets the sizing rules switch to other limits in the middle of a calculation,
// for example when a new total width leaves the current node's range; the edit ranges follow at
// once. It captures rec by reference, so the rules must not outlive the handler that made them.
TLedScreenRules TQIVLedScreenPresenter::Rules(cfg::TQIV_para& rec) {
    return TLedScreenRules{
        edits_, rec, profile_,
        [this, &rec](std::uint16_t mode, QIVSpliceDimension dimension, std::int64_t value) {
            LoadLimits(rec, mode, dimension, value);
            SetEditRanges(mode);
        }};
}

// Without ranges for the mode, the previous maxima and steps stay in view_.
void TQIVLedScreenPresenter::SetEditRanges(std::uint16_t mode) {
    const std::optional<TLEDScreenEditRanges> ranges = LEDScreenEditRanges(mode, SplicingProfileOf(profile_));
    if (!ranges) return;
    auto set = [this](int edit, const TEditRange& r) {
        view_.edits[static_cast<std::size_t>(edit)].max = r.max;
        // A step below 1 is raised to 1, so the edit's arrows still move the value.
        view_.edits[static_cast<std::size_t>(edit)].step = std::max(r.step, 1);
    };
    set(kLedEditW, ranges->ledW);
    set(kLedEditH, ranges->ledH);
    // Only the totals have ranges here; the output edits keep theirs.
    if (!ranges->outputs) return;
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        set(LedOutputEdit(k, TLedEditPart::W), ranges->outW[i]);
        set(LedOutputEdit(k, TLedEditPart::H), ranges->outH[i]);
        set(LedOutputEdit(k, TLedEditPart::X), ranges->outX[i]);
        set(LedOutputEdit(k, TLedEditPart::Y), ranges->outY[i]);
    }
}

// Copies edits_ and view_.enabled into the single edits, so both must be up to date before the
// call. Maxima and steps are left to SetEditRanges.
void TQIVLedScreenPresenter::ShowEdits(const cfg::TQIV_para& rec) {
    for (int edit = 0; edit < kLedEditCount; ++edit)
        view_.edits[static_cast<std::size_t>(edit)].value = EditValue(edits_, edit);
    const TLedScreenEnabled& on = view_.enabled;
    view_.edits[kLedEditW].enabled = on.ledW;
    view_.edits[kLedEditH].enabled = on.ledH;
    for (int k = 1; k <= 4; ++k) {
        const TLedOutputEnabled& o = on.out[static_cast<std::size_t>(k - 1)];
        view_.edits[static_cast<std::size_t>(LedOutputEdit(k, TLedEditPart::W))].enabled = o.w;
        view_.edits[static_cast<std::size_t>(LedOutputEdit(k, TLedEditPart::H))].enabled = o.h;
        view_.edits[static_cast<std::size_t>(LedOutputEdit(k, TLedEditPart::X))].enabled = o.x;
        view_.edits[static_cast<std::size_t>(LedOutputEdit(k, TLedEditPart::Y))].enabled = o.y;
    }
    // A rate outside the list selects nothing: 50 gives index 1, 25 gives -1.
    const auto f = std::find(kLedFrequencies.begin(), kLedFrequencies.end(), rec.LED_Freq);
    view_.frequencyIndex = f == kLedFrequencies.end() ? -1 : static_cast<int>(f - kLedFrequencies.begin());
}

// Takes the snapshot that LoadFromDevice compares with. It must come after the last write to the
// record, or the next poll would see a difference and reload.
void TQIVLedScreenPresenter::Remember(const cfg::TQIV_para& rec) {
    if (!shown_) shown_ = std::make_unique<cfg::TQIV_para>();
    shown_->Assign(rec);
    shownOn_ = On();
}

// Order matters: the layout is computed on the record first, then edits_ is read back from it, and
// the enabling is settled before ShowEdits copies it.
void TQIVLedScreenPresenter::ComputeAndShow(cfg::TQIV_para& rec, bool canvas) {
    TSplicingProfile splicing = SplicingProfileOf(profile_);
    const TSplicingReload reload =
        CatalogSplicingReload(profile_, env_.classList, [this](std::uint16_t mode) { SetEditRanges(mode); });
    view_.radio = ComputeSplicingLayout(rec, splicing, reload);
    // The layout's reload callback works on profile_, so the profile is published again once the
    // layout is done.
    env_.shared.SetProfile(profile_);
    edits_ = LedScreenEditsOf(rec);
    view_.enabled = EnableLEDScreenControls(On(), rec.DeviceMode, rec.Splic_Status, view_.enabled);
    ShowEdits(rec);
    Remember(rec);
    if (canvas && env_.showLayout) env_.showLayout(rec);
}

// With no current device the view is reset, and true is returned only if the page was available
// before, so repeated polls stay quiet.
bool TQIVLedScreenPresenter::LoadFromDevice(bool force) {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr) {
        const bool changed = view_.available;
        view_ = TQIVLedScreenView{};
        shown_.reset();
        return changed;
    }
    // The enabling is compared as well, because it can change while the record stays the same.
    if (!force && shown_ && *shown_ == *rec && shownOn_ == On()) return false;
    profile_ = env_.shared.Profile();
    view_.available = led::SplicingProtocol(profile_);
    view_.frequencyVisible = view_.available && profile_.Enable_OutFreq;
    // The values are still shown, but with every control disabled. Remember keeps the next poll
    // from repeating this.
    if (!view_.available) {
        view_.enabled = TLedScreenEnabled{};
        view_.modeItems.clear();
        view_.modeIndex = -1;
        edits_ = LedScreenEditsOf(*rec);
        ShowEdits(*rec);
        Remember(*rec);
        return true;
    }
    const std::array<std::string, 4> names = TranslatedSpliceModeNames();
    view_.modeItems.clear();
    // The list holds only the offered modes, so an item index is not a mode number: with a mask of
    // 5 it holds modes 1 and 3, and index 1 means mode 3.
    for (std::uint16_t m = 1; m <= kModeCount; ++m)
        if ((profile_.Range_Splic_Mode >> (m - 1)) & 1u) view_.modeItems.push_back(names[m - 1]);
    view_.modeIndex = -1;
    view_.splicingPage = 0;
    if (led::ModelSplices(profile_)) {
        LoadLimits(*rec, rec->DeviceMode, QIVSpliceDimension::LedWidth, rec->LED_W);
        std::uint8_t changed = 0;
        const TSplicingModeView mode = ShowSplicingMode(*rec, view_.modeItems, names, changed);
        view_.modeIndex = mode.itemIndex;
        view_.splicingPage = mode.page.value_or(0);
        // A nonzero flag from ShowSplicingMode means the limits loaded above may no longer fit the
        // record, so they are loaded again before ranges and layout use them.
        if (changed != 0) LoadLimits(*rec, rec->DeviceMode, QIVSpliceDimension::LedWidth, rec->LED_W);
    }
    SetEditRanges(rec->DeviceMode);
    ComputeAndShow(*rec, false);
    return true;
}

// Finds the mode by its translated text, since the item index skips modes the model lacks.
void TQIVLedScreenPresenter::SpliceModeChosen(int index) {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr || index < 0 || index >= static_cast<int>(view_.modeItems.size())) return;
    const std::string& text = view_.modeItems[static_cast<std::size_t>(index)];
    const std::array<std::string, 4> names = TranslatedSpliceModeNames();
    // Choosing the current mode again must not reset the splicing status and the size to their
    // starting values.
    if (rec->DeviceMode >= 1 && rec->DeviceMode <= kModeCount && names[rec->DeviceMode - 1] == text) return;
    for (std::uint16_t m = 1; m <= kModeCount; ++m) {
        if (names[m - 1] == text) {
            rec->DeviceMode = m;
            break;
        }
    }
    rec->Splic_Status = static_cast<std::uint16_t>(TSplicingStatus::Equal);
    // Has to precede StartingSize, which reads the output count from profile_.
    LoadLimits(*rec, rec->DeviceMode, QIVSpliceDimension::LedWidth, rec->LED_W);
    SetEditRanges(rec->DeviceMode);
    view_.modeIndex = index;
    view_.splicingPage = rec->DeviceMode;
    const auto [w, h] = StartingSize(rec->DeviceMode, profile_);
    rec->LED_W = w;
    rec->LED_H = h;
    ComputeAndShow(*rec, true);
}

// Choosing the status already set returns early, which spares a new layout and a canvas rebuild.
void TQIVLedScreenPresenter::EqualChosen() {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr || rec->Splic_Status == static_cast<std::uint16_t>(TSplicingStatus::Equal)) return;
    rec->Splic_Status = static_cast<std::uint16_t>(TSplicingStatus::Equal);
    ComputeAndShow(*rec, true);
}

void TQIVLedScreenPresenter::UnequalChosen() {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr || rec->Splic_Status == static_cast<std::uint16_t>(TSplicingStatus::Unequal)) return;
    rec->Splic_Status = static_cast<std::uint16_t>(TSplicingStatus::Unequal);
    ComputeAndShow(*rec, true);
}

void TQIVLedScreenPresenter::FrequencyChosen(int index) {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr || index < 0 || index >= static_cast<int>(kLedFrequencies.size())) return;
    const std::uint16_t rate = kLedFrequencies[static_cast<std::size_t>(index)];
    if (rec->LED_Freq == rate) return;
    rec->LED_Freq = rate;
    ComputeAndShow(*rec, true);
}

// Runs while the user types, so the canvas is not rebuilt here; EditLeft does that when its clamp
// asks for it.
void TQIVLedScreenPresenter::EditChanged(int edit, std::int64_t value) {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr || edit < 0 || edit >= kLedEditCount) return;
    TLedScreenRules rules = Rules(*rec);
    if (edit == kLedEditW || edit == kLedEditH) {
        TotalSizeChanged(rules, edit == kLedEditW ? TLedAxis::Width : TLedAxis::Height, value);
    } else {
        // Edit 9 gives (9 - 2) / 4 + 1 = output 2, and 7 % 4 = 3 makes it Y.
        const int output = (edit - 2) / 4 + 1;
        switch (static_cast<TLedEditPart>((edit - 2) % 4)) {
            case TLedEditPart::W:
                OutputSizeChanged(rules, output, TLedAxis::Width, value);
                break;
            case TLedEditPart::H:
                OutputSizeChanged(rules, output, TLedAxis::Height, value);
                break;
            case TLedEditPart::X:
                // A typed position goes into edits_ only; this case does not write the record.
                edits_.out[static_cast<std::size_t>(output - 1)].x = value;
                break;
            case TLedEditPart::Y:
                edits_.out[static_cast<std::size_t>(output - 1)].y = value;
                break;
        }
    }
    ShowEdits(*rec);
    // Without this the next poll would take the user's own typing for an outside change and reload
    // the page under the cursor.
    Remember(*rec);
}

// Clamps sizes only; leaving an X or Y edit just refreshes the view.
void TQIVLedScreenPresenter::EditLeft(int edit) {
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr || edit < 0 || edit >= kLedEditCount) return;
    TLedScreenRules rules = Rules(*rec);
    bool refresh = false;
    if (edit == kLedEditW || edit == kLedEditH) {
        refresh = ClampLEDScreenSize(rules, edit == kLedEditW ? TLedAxis::Width : TLedAxis::Height);
    } else {
        const int output = (edit - 2) / 4 + 1;
        const auto part = static_cast<TLedEditPart>((edit - 2) % 4);
        if (part == TLedEditPart::W || part == TLedEditPart::H)
            refresh =
                ClampOutputSize(rules, output, part == TLedEditPart::W ? TLedAxis::Width : TLedAxis::Height);
    }
    ShowEdits(*rec);
    Remember(*rec);
    if (refresh && env_.showLayout) env_.showLayout(*rec);
}

void TQIVLedScreenPresenter::EditKey(int edit, int key) {
    // Output 2's height is validated only when it is left.
    if (key != kLedEnterKey || edit == LedOutputEdit(2, TLedEditPart::H)) return;
    // An edit number out of range passes the test above and is turned away in EditLeft.
    EditLeft(edit);
}

bool TQIVLedScreenPresenter::Send() {
    if (env_.dispatcher.LinkBusy()) return false;
    cfg::TQIV_para* rec = WorkingCopy();
    if (rec == nullptr) return false;
    // Unlike the enabling callback, a missing one here means off: only the current device is
    // addressed.
    const bool applyAll = env_.applyAll && env_.applyAll();
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_LEDscreen,
                                                QIVRequestText("Modify the LED screen parameters of the %s"),
                                                *rec, applyAll);
}

// The canvas is shown before the pages close. Closing does not depend on a device, so the page can
// be left without one.
void TQIVLedScreenPresenter::Cancel() {
    if (cfg::TQIV_para* rec = WorkingCopy(); rec != nullptr && env_.showLayout) env_.showLayout(*rec);
    if (env_.closePages) env_.closePages();
}

}  // namespace kav::vp
