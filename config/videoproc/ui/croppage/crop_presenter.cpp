/*
 * Turns the working copy, the device record and the model's profile into the view the page draws,
 * and the page's actions into working copy changes and queued requests. Load rebuilds the view,
 * and the actions call it so that their checks or their results match the current records.
 * Choosing an image or a status queues a request at once, while edited values stay in the working
 * copy until Send. The chosen source and the size limits live in state_ between calls, so Load
 * must have run before an edit is taken.
 */
#include "config/videoproc/ui/croppage/crop_presenter.h"

#include <algorithm>
#include <utility>

#include "config/link/videoproc/protocol/commands/para_fields.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"
#include "config/model/qiv/qiv_helpers.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"
#include "config/videoproc/ui/dispatch/qiv_image_writes.h"
#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"

namespace kav::vp {

namespace {

// Pointers to members let EditLeft write a source's own rectangle and the shared one through the
// same four lines.
struct CropFields {
    std::uint16_t cfg::TQIV_para::*w;
    std::uint16_t cfg::TQIV_para::*h;
    std::uint16_t cfg::TQIV_para::*x;
    std::uint16_t cfg::TQIV_para::*y;
};

// Generation 3 keeps one rectangle per source; the others one for all.
CropFields FieldsOf(std::uint16_t protocol, std::uint16_t source) {
    // A source beyond the table falls through to the shared Cut_ fields instead of indexing past
    // its end.
    if (protocol == 3 && source < kQIVCropSourceCount) {
        const QIVCropFields& c = QIVSourceCrop(source);
        return {c.w, c.h, c.x, c.y};
    }
    return {&cfg::TQIV_para::Cut_W, &cfg::TQIV_para::Cut_H, &cfg::TQIV_para::Cut_X, &cfg::TQIV_para::Cut_Y};
}

// Limits before narrowing: 70000 becomes 65535, where a bare cast would wrap to 4464, and -5
// becomes 0.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

// On protocol 0 the whole word is the switch. On the others each source has its own bit and the
// rest are kept: word 5 with source 1 opened gives 7, and word 5 with source 2 closed gives 1. A
// source of 16 or more has no bit, so the word comes back unchanged.
std::uint16_t QIVCropSwitchWith(std::uint16_t word, std::uint16_t protocol, std::uint16_t source, bool open) {
    if (protocol == 0) return open ? 1 : 0;
    if (source >= 16) return word;
    const auto mask = static_cast<std::uint16_t>(1u << source);
    return static_cast<std::uint16_t>(open ? word | mask : word & ~mask);
}

TQIVCropPresenter::TQIVCropPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

// Builds the new view aside and compares it with the shown one; the result says whether the page
// needs redrawing. The limits and the source in state_ may be updated even when it returns false.
bool TQIVCropPresenter::Load() {
    TQIVCropView next;
    const tag_QIVRange profile = env_.shared.Profile();
    const cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const cfg::TQIV_para* device = QIVShownDeviceRecord(env_);
    const std::uint16_t p = profile.QIV_Protocol;
    next.protocol = p;
    next.enabled = working != nullptr && device != nullptr && p <= 3 && QIVPageEnabled(env_);
    // Without both records, or on a protocol above 3, the view keeps its defaults apart from the
    // protocol, and enabled is already false.
    if (working == nullptr || device == nullptr || p > 3) {
        const bool changed = !(next == view_);
        view_ = std::move(next);
        return changed;
    }
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    TCropValues values{working->Cut_W, working->Cut_H, working->Cut_X, working->Cut_Y};
    if (p == 0) {
        // One rectangle over image 1's input.
        state_.m_Select_Source = working->Win1_Source;
        state_.m_Cut_Enable = true;
        // The input's measured size bounds it; without a signal, the LED screen the output allows.
        if (device->Win1_Source_W != 0 && device->Win1_Source_H != 0) {
            state_.m_Cut_W_Max = device->Win1_Source_W;
            state_.m_Cut_H_Max = device->Win1_Source_H;
        } else if (const auto output = QIVLedMaximaOf(profile, *device)) {
            state_.m_Cut_W_Max = output->width;
            state_.m_Cut_H_Max = output->height;
        } else if (state_.m_Cut_W_Max == 0 || state_.m_Cut_H_Max == 0) {
            // Reached only when neither a signal nor an LED size gives limits and none are
            // remembered. Otherwise the limits of an earlier call stay in force.
            state_.m_Cut_W_Max = profile.Range_Cut_W_Max;
            state_.m_Cut_H_Max = profile.Range_Cut_H_Max;
        }
        next.cropAvailable = true;
        // The slot is checked against the name list before it is used as an index; an input
        // without a name leaves the text empty.
        if (const auto slot = ctx.findSourceSlot(state_.m_Select_Source, 0xFFFFFFFFu);
            slot && static_cast<std::size_t>(slot->slot) < ctx.sourceNames.size())
            next.sourceName = ctx.sourceNames[static_cast<std::size_t>(slot->slot)];
        next.status = working->Cut_Switch == 1 ? 1 : 0;
        const auto w = static_cast<int>(state_.m_Cut_W_Max), h = static_cast<int>(state_.m_Cut_H_Max);
        // X and Y may go only so far that the smallest rectangle still fits: with a width of 1920
        // and a minimum of 64, X ends at 1856. The lower bound of 0 covers an input smaller than
        // the minimum.
        next.editMaxima = {w, h, std::max(w - profile.Range_Cut_W_Min, 0),
                           std::max(h - profile.Range_Cut_H_Min, 0)};
    } else {
        // Must run before the lines below, which read the croppable flag and the chosen source
        // back from state_.
        const TCropPageView page = PrepareCropPage(*working, *device, state_, ctx);
        // Limited to the four entries of the view: a window count of 0 still gives one image, and
        // 6 gives four.
        next.imageCount = p <= 2 ? std::clamp<int>(profile.Range_WinCount, 1, 4) : 0;
        next.pressedImage = page.pressedImage.value_or(-1);
        next.sourceName = page.sourceName.value_or(std::string());
        next.cropAvailable = state_.m_Cut_Enable;
        next.status = page.cropStatus.value_or(false) ? 1 : 0;
        if (page.editMaxima) next.editMaxima = *page.editMaxima;
        if (p == 3) {
            // The list position n is the index ChooseSource later receives, so both have to count
            // the enabled sources in the same order. The first n without a source ends the list.
            for (int n = 0;; ++n) {
                const auto source = ctx.findNthEnabledSource(n, ctx.cutSourceMask);
                if (!source) break;
                const auto slot = static_cast<std::size_t>(source->slot);
                const std::string name =
                    slot < ctx.sourceNames.size() ? ctx.sourceNames[slot] : std::string();
                next.sources.push_back(name);
                if (source->code == state_.m_Select_Source) {
                    next.sourceIndex = n;
                    next.sourceName = name;
                }
            }
        }
        // If there is no rectangle for this source, the shared Cut_ values taken above stay.
        if (const auto v = CropValues(*working, state_.m_Select_Source, p)) values = *v;
    }
    // Image 1 is always there; images 2-4 while the model has them and the device shows them open.
    for (int image = 0; image < next.imageCount; ++image)
        next.imageEnabled[static_cast<std::size_t>(image)] =
            next.enabled && (image == 0 || ctx.isWindowOpen(ImageWindowOf(*device, image + 1).type));
    // The rectangle is set while the device crops the input: bit 0 of the switch on generation 0, the
    // input's bit on the others.
    const std::uint16_t cropBit = p == 0 ? 0 : state_.m_Select_Source;
    // Reads the device record, not the working copy, so choosing a status does not unlock the
    // edits until the device's own record shows it. With a switch word of 6, source 2 is open (6
    // >> 2 = 1) and source 0 is not. The test against 16 keeps the shift inside the word.
    next.rectangleEnabled =
        next.enabled && next.cropAvailable && cropBit < 16 && ((device->Cut_Switch >> cropBit) & 1U) != 0;
    next.editMinima = {profile.Range_Cut_W_Min, profile.Range_Cut_H_Min, profile.Range_Cut_X_Min,
                       profile.Range_Cut_Y_Min};
    next.edits = {values.w, values.h, values.x, values.y};
    if (next == view_) return false;
    view_ = std::move(next);
    return true;
}

// Returns whether a request was queued. Protocol 0 is refused because it crops image 1's input
// only.
bool TQIVCropPresenter::ChooseImage(int image) {
    if (env_.dispatcher.LinkBusy()) return false;
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    const cfg::TQIV_para* device = QIVShownDeviceRecord(env_);
    const tag_QIVRange profile = env_.shared.Profile();
    const std::uint16_t p = profile.QIV_Protocol;
    if (working == nullptr || device == nullptr || p < 1 || p > 3 || image < 0 || image > 3) return false;
    // Images 2-4 are chosen only while the model has them and they are open.
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    // The image index starts at 0 but windows are numbered from 1, so index 1 means window 2. With
    // a window count of 2, index 1 can pass and index 2 is refused.
    if (image > 0 &&
        (image >= profile.Range_WinCount || !ctx.isWindowOpen(ImageWindowOf(*device, image + 1).type)))
        return false;
    const bool queued = QueueQIVSelectImage(env_.dispatcher, p, *working, QIVPageApplyAll(env_), image);
    Load();
    return queued;
}

// Changes only which source's rectangle is shown; nothing is sent to the device. An index without
// an enabled source is ignored.
void TQIVCropPresenter::ChooseSource(int index) {
    const tag_QIVRange profile = env_.shared.Profile();
    if (profile.QIV_Protocol != 3) return;
    std::uint16_t code = 0;
    std::int32_t slot = 0;
    if (!cfg::FindNthEnabledSource(index, profile.Range_Cut_Source, profile.Source_Array, code, slot)) return;
    state_.m_Select_Source = code;
    Load();
}

// Starts from the four shown values and replaces one. The clamp works on the whole set, so all
// four are written back, not just the edited one. The result stays in the working copy until Send.
void TQIVCropPresenter::EditLeft(TQIVCropEdit edit, int value) {
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || !view_.rectangleEnabled) return;
    const tag_QIVRange profile = env_.shared.Profile();
    // Filled by position: the four values, then the lowest and highest X, then the lowest and
    // highest Y.
    TCropEdits e{view_.edits[0],      view_.edits[1],      view_.edits[2],      view_.edits[3],
                 view_.editMinima[2], view_.editMaxima[2], view_.editMinima[3], view_.editMaxima[3]};
    const TCropBounds b{state_.m_Cut_W_Max,      state_.m_Cut_H_Max,      profile.Range_Cut_W_Min,
                        profile.Range_Cut_H_Min, profile.Range_Cut_X_Min, profile.Range_Cut_Y_Min};
    switch (edit) {
        case TQIVCropEdit::Width:
            e.w = value;
            ClampCropWidth(e, b);
            break;
        case TQIVCropEdit::Height:
            e.h = value;
            ClampCropHeight(e, b);
            break;
        case TQIVCropEdit::X:
            e.x = value;
            ClampCropX(e, b);
            break;
        case TQIVCropEdit::Y:
            e.y = value;
            ClampCropY(e, b);
            break;
    }
    // The source has to be the one the view was loaded for, or the values would end up in another
    // input's rectangle.
    const CropFields f = FieldsOf(profile.QIV_Protocol, state_.m_Select_Source);
    working->*f.w = Word(e.w);
    working->*f.h = Word(e.h);
    working->*f.x = Word(e.x);
    working->*f.y = Word(e.y);
    Load();
}

// Loads first so that the checks below see the current records rather than the last drawn view.
bool TQIVCropPresenter::ChooseStatus(int index) {
    Load();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || !view_.enabled || !view_.cropAvailable || index < 0 || index > 1) return false;
    const std::uint16_t p = env_.shared.Profile().QIV_Protocol;
    const auto address = QIVParamAddress(kQIVCropSwitchAddress, p);
    // Tested before the switch word is changed, so a busy link or a missing address leaves the
    // working copy as it was.
    if (!address || env_.dispatcher.LinkBusy()) return false;
    const bool open = index == 1;
    // Only this source's bit changes on protocols 1-3, which matters because the whole word is
    // sent and carries the other inputs' states with it.
    working->Cut_Switch = QIVCropSwitchWith(working->Cut_Switch, p, state_.m_Select_Source, open);
    Load();
    // Protocols 1-3 name the input: " the crop status of the HDMI1 signal source".
    std::string text = QIVRequestText(" the crop status of the %s", kQIVCropStatusItems[index]);
    if (p != 0) {
        text = Tr(" the crop status of the %s signal source");
        // The name is put in after translation, wherever the translated text has its placeholder.
        // The npos test is needed because replace throws on a position past the end.
        if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, view_.sourceName);
        text = Tr(kQIVCropStatusItems[static_cast<std::size_t>(index)]) + text;
    }
    return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, *address, working->Cut_Switch,
                                         QIVDeviceAddressOf(*working), QIVPageApplyAll(env_),
                                         p == 0 ? 0 : state_.m_Select_Source);
}

// Sends the rectangle as it stands in the working copy. It is refused until the device record
// shows the input being cropped, the same condition that enables the edits.
bool TQIVCropPresenter::Send() {
    Load();
    cfg::TQIV_para* working = QIVShownWorkingCopy(env_);
    if (working == nullptr || !view_.rectangleEnabled || env_.dispatcher.LinkBusy()) return false;
    const std::string text = QIVRequestText("Modify the crop parameter of the %s");
    // Protocol 0 sends its single rectangle as a setup record marked as crop; the others use the
    // crop record and name the source it belongs to.
    if (view_.protocol == 0)
        return env_.dispatcher.QueueParameterRecord(cfg::SendType_QIV_SetupParas, text, *working,
                                                    QIVPageApplyAll(env_), kQIVSetupCrop);
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_Cropparas, text, *working,
                                                QIVPageApplyAll(env_), state_.m_Select_Source);
}

}  // namespace kav::vp
