/*
 * Turns user actions on up to four images into edits of a working record and commands queued to
 * the device, and builds the view the pages show from that record. An action checks its guards,
 * changes the working copy, reports through Changed() and queues either a whole record
 * (QueueWindow) or a single register (QueueOne). The device's own record is kept apart and tells
 * which images are really open. Load must run before the commands, because it stores the enabling
 * flags they test and the view flags the source and rotation clicks test. Images are numbered from
 * 0 here and from 1 in texts.
 */
#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

#include <algorithm>
#include <utility>

#include "config/link/videoproc/protocol/commands/para_fields.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/limits/splicing_limits.h"
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"
#include "config/model/qiv/qiv_helpers.h"
#include "config/videoproc/ui/canvas/image_caption.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"
#include "config/videoproc/ui/dispatch/qiv_image_writes.h"
#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"
#include "config/videoproc/ui/splicing/splicing_profile.h"

namespace kav::vp {
namespace {

// The bits of an image's type word (protocols 1-3): the rotation in the low four, bit 8 black
// output, bit 11 open. A one-register write's sign names the part of the register it changes.
constexpr std::uint16_t kRotationMask = 0x000F;
// Stands for the whole rotation field; the black and open writes use their bit number as the sign
// instead.
constexpr std::uint16_t kRotationSign = 1;
// Serves both as the shift for WithBit and HasBit and as the sign of the write, so changing it
// alters the stored bit and the command together. The same holds for the open bit.
constexpr std::uint16_t kBlackBit = 8;
constexpr std::uint16_t kOpenBit = 11;
// Protocol 0: image 2's open word, the sources of both images (the sign names the image), the
// general hot spare and the graphic overlay of image 2.
constexpr std::uint8_t kImage2OpenAddress0 = 18;
constexpr std::uint8_t kSourcesAddress0 = 53;
constexpr std::uint8_t kGeneralHotSpareAddress0 = 42;
constexpr std::uint8_t kGraphicSwitchAddress0 = 33;
constexpr std::uint8_t kGraphicBackColorAddress0 = 34;
// Protocol 0 knows six sources.
constexpr int kSourceButtons0 = 6;
// The hot spare "None" is sent as this on protocol 3.
constexpr std::uint16_t kNoHotSpare3 = 255;

// Protocol 0 has its own registers, and a number above 3 gets no image rows in Load and no window
// or register writes.
bool Gen123(std::uint16_t protocol) {
    return protocol >= 1 && protocol <= 3;
}

// The type word's register of image 0..3 (protocols 1-3); its source follows it.
std::uint8_t TypeAddress(std::uint16_t protocol, int image) {
    // Protocol 3 spaces the images 8 registers apart (20, 28, 36, 44), protocols 1 and 2 space
    // them 6 apart (19, 25, 31, 37).
    return static_cast<std::uint8_t>(protocol == 3 ? 20 + 8 * image : 19 + 6 * image);
}

// The first column has no address. When the lookup in ChooseStatic yields none, the command is
// refused before the record is touched. 61 and 59 directly follow the four hot-spare registers of
// HotSpareAddress.
const TQIVParamColumns kStaticFrameAddress{std::nullopt, 61, 59};

std::uint8_t HotSpareAddress(std::uint16_t protocol, int image) {
    // One register per image: 55 to 58 on protocol 3, 57 to 60 on protocols 1 and 2.
    return static_cast<std::uint8_t>((protocol == 3 ? 55 : 57) + image);
}

// Changes one bit and keeps the others, which matters because the words it is used on carry
// several settings. 0x0002 with bit 11 on becomes 0x0802, and switching it off again gives 0x0002.
std::uint16_t WithBit(std::uint16_t word, std::uint16_t bit, bool on) {
    const auto mask = static_cast<std::uint16_t>(1U << bit);
    return static_cast<std::uint16_t>(on ? (word | mask) : (word & ~mask));
}

bool HasBit(std::uint16_t word, std::uint16_t bit) {
    return ((word >> bit) & 1U) != 0;
}

std::uint16_t& Field(cfg::TQIV_para& rec, int image, QIVWordField QIVWindowFields::*which) {
    // Two steps of member pointers: QIVWindow, which counts images from 1, gives the fields of one
    // image, and `which` picks the one that points into the record. The result is a reference, so
    // assigning to it changes the record.
    return rec.*(QIVWindow(image + 1).*which);
}

std::uint16_t FieldOf(const cfg::TQIV_para& rec, int image, QIVWordField QIVWindowFields::*which) {
    return rec.*(QIVWindow(image + 1).*which);
}

// Zero means no hot spare. On protocols 1-3 another value is the source code plus 1, while
// protocol 0 keeps an item index in image 1's field. The image must be 0 to 3, since the index is
// not checked here.
std::uint16_t& HotSpareOf(cfg::TQIV_para& rec, int image) {
    std::array<std::uint16_t*, 4> fields = {&rec.Win1_HotSpare, &rec.Win2_HotSpare, &rec.Win3_HotSpare,
                                            &rec.Win4_HotSpare};
    return *fields[static_cast<std::size_t>(image)];
}

// The mask limits which sources may be hot spares of this image. Load and ChooseHotSpare must both
// use it, or a list item would pick another source than the one shown.
std::uint16_t HotSpareMask(const tag_QIVRange& p, int image) {
    const std::array<std::uint16_t, 4> masks = {p.Range_Hotspare1_Source, p.Range_Hotspare2_Source,
                                                p.Range_Hotspare3_Source, p.Range_Hotspare4_Source};
    return masks[static_cast<std::size_t>(image)];
}

// The lowest X and Y of the image, in that order; EditChanged passes one of them to ClampAxis as
// `startMin`.
std::pair<std::uint16_t, std::uint16_t> StartMinima(const tag_QIVRange& p, int image) {
    const std::array<std::pair<std::uint16_t, std::uint16_t>, 4> minima = {
        std::pair{p.Range_Win1_X_Min, p.Range_Win1_Y_Min}, std::pair{p.Range_Win2_X_Min, p.Range_Win2_Y_Min},
        std::pair{p.Range_Win3_X_Min, p.Range_Win3_Y_Min}, std::pair{p.Range_Win4_X_Min, p.Range_Win4_Y_Min}};
    return minima[static_cast<std::size_t>(image)];
}

// The order X, Y, W, H must match the edits of the view and the rectangle array in CanvasMoved,
// which are both walked with the same index.
constexpr std::array<QIVWordField QIVWindowFields::*, kQIVImageEditCount> kEditFields = {
    &QIVWindowFields::x, &QIVWindowFields::y, &QIVWindowFields::w, &QIVWindowFields::h};

// `format` translated, its "%d" the image's number (1-4) and its "%s" "video processor".
std::string WithImage(const char* format, int image) {
    // Translation comes first, so the placeholders are looked for in the translated text, where
    // they may stand in another order. A placeholder that the translation lacks is skipped;
    // replacing at npos would throw.
    std::string text = Tr(format);
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(image + 1));
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Tr(kDeviceWord));
    return text;
}

// "Open the image 2 of the video processor" and the like.
std::string OpenCloseText(bool open, int image) {
    // The status items double as verbs: item 1 is used for opening and item 0 for closing, the
    // same numbering as the status list.
    return Tr(kQIVImageStatusItems[open ? 1 : 0]) + WithImage(" the image %d of the %s", image);
}

// Maxima of the edits (W, H, X, Y per image) for an LED screen of w x h.
TImageEditMaxima MaximaFor(std::uint32_t w, std::uint32_t h, const TSplicingProfile& p) {
    // A start may go as far as leaves room for the smallest image. With a 1920 x 1080 screen and
    // minima of 64 x 64 an image gets {1920, 1080, 1856, 1016}. The last two turn negative when
    // the screen is smaller than the minimum, hence the signed type.
    TImageEditMaxima m;
    for (std::size_t k = 0; k < 4; ++k)
        m.wHxY[k] = {static_cast<int32_t>(w), static_cast<int32_t>(h),
                     static_cast<int32_t>(w) - p.Range_Win_W_Min[k],
                     static_cast<int32_t>(h) - p.Range_Win_H_Min[k]};
    return m;
}

// The clamp of one axis of an image when one of its two edits is left: `size` and `start` on an LED
// side of `led`, the edits' bounds `sizeMin`/`sizeMax` and `startMin`/`startMax`. A size edit keeps
// the size and moves the start; a start edit keeps the start and shrinks the size.
void ClampAxis(bool sizeEdited, int& size, int& start, int led, int sizeMin, int sizeMax, int startMin,
               int startMax) {
    // The edited value is brought into its own bounds first, and then the partner is fitted into
    // what is left. For example, on a side of 1920 with a start of 100, typing a size of 1920
    // leaves room 0 and moves the start to 0.
    if (sizeEdited) {
        if (size > led) size = led;
        if (size < sizeMin) size = sizeMin;
        // Room is the largest start that keeps the image on the side: a size of 1800 on 1920 gives
        // 120, so a start of 300 drops to 120 while a start of 50 stays.
        int room = static_cast<std::uint16_t>(led - size);
        if (room > startMax)
            room = startMax;
        else if (startMin > room)
            room = startMin;
        if (start > room) start = room;
        // Matters when `startMin` has raised the room. With a side of 1920, a size of 1900 and
        // `startMin` 40, the room goes from 20 to 40, a start of 100 becomes 40 and the size has
        // to give way to 1880.
        if (led - start < size) size = led - start;
    } else {
        // The start must leave space for the smallest size. On 1920 with a minimum size of 64, a
        // start of 1900 becomes 1856, and a size of 500 then shrinks to 64.
        if (start > led - sizeMin) start = led - sizeMin;
        if (start < startMin) start = startMin;
        int room = static_cast<std::uint16_t>(led - start);
        if (room > sizeMax)
            room = sizeMax;
        else if (sizeMin > room)
            room = sizeMin;
        // The size only shrinks here: on 1920 a start of 1000 leaves 920, so a size of 1200
        // becomes 920, but a size of 300 is kept.
        if (size > room) size = room;
        // Applies when `startMin` pushed the start past the last place where the smallest size
        // fits; the start then moves back so that the image ends at the edge.
        if (led - size < start) start = led - size;
    }
}

// Saturates instead of wrapping, because the record holds unsigned 16-bit words: -20 is stored as
// 0, not 65516, and 70000 as 65535.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

TQIVImageLayoutPresenter::TQIVImageLayoutPresenter(TQIVImageLayoutEnvironment env) : env_(std::move(env)) {}

// The record the user edits and the commands are built from. It is null when the current index is
// negative or past the list, so the result has to be tested, or Connected() checked first, before
// it is dereferenced.
cfg::TQIV_para* TQIVImageLayoutPresenter::WorkingCopy() const {
    const int index = env_.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return nullptr;
    return &env_.qiv.GetQIV_filepara(index);
}

// The device's own state, used where the real number of open images counts rather than what has
// been edited. It has its own count, so it can be null while the working copy exists.
const cfg::TQIV_para* TQIVImageLayoutPresenter::DeviceRecord() const {
    const int index = env_.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env_.qiv.GetQIV_paraCount()) return nullptr;
    return &env_.qiv.GetQIV_para(index);
}

// Needs the layout flag of the last Load and both records. Handlers that pass this test
// dereference WorkingCopy() and DeviceRecord() without testing them again.
bool TQIVImageLayoutPresenter::Connected() const {
    return enabling_.layout && WorkingCopy() != nullptr && DeviceRecord() != nullptr;
}

std::uint16_t TQIVImageLayoutPresenter::Protocol() const {
    return env_.shared.Profile().QIV_Protocol;
}

std::int32_t TQIVImageLayoutPresenter::Range_WinCount() const {
    const std::uint16_t count = env_.shared.Profile().Range_WinCount;
    // A count of 0 is taken as 4 and larger counts are cut to 4, so the result can bound the
    // four-element arrays. It is between 1 and 4.
    return count == 0 ? 4 : std::clamp<std::int32_t>(count, 1, 4);
}

// False without a device or for an image outside 0 to 3, so callers may pass an index they have
// not checked.
bool TQIVImageLayoutPresenter::OpenOnDevice(int image) const {
    const cfg::TQIV_para* device = DeviceRecord();
    return device != nullptr && image >= 0 && image < 4 &&
           cfg::IsQIVWindowOpen(FieldOf(*device, image, &QIVWindowFields::type), Protocol());
}

void TQIVImageLayoutPresenter::Box(const std::string& text) const {
    // Without a prompter the warning is dropped; the calling command returns false either way.
    if (env_.prompter == nullptr) return;
    env_.prompter->Ask({text, Tr(kPromptCaption), win::PromptButtons::Ok, win::PromptIcon::Warning});
}

// Has to run before `maxima_` is dereferenced, and so is called at the start of FitRecord, Load
// and EditChanged. The limits are members and carry over from one call to the next.
void TQIVImageLayoutPresenter::UpdateLimits(const cfg::TQIV_para& working, const tag_QIVRange& profile) {
    const TSplicingProfile sp = SplicingProfileOf(profile);
    // Generation 0 sizes the LED screen within its output resolution: that bounds the images first, and
    // an LED size within the model's range takes over below.
    const cfg::TQIV_para* device = DeviceRecord();
    if (profile.QIV_Protocol == 0 && device != nullptr) {
        // Taken only when both sides are known; a missing or zero output size leaves the earlier
        // limits in place.
        if (const auto output = QIVLedMaximaOf(profile, *device);
            output && output->width > 0 && output->height > 0) {
            ledWMax_ = output->width;
            ledHMax_ = output->height;
        }
    }
    UpdateWindowEditLimits(working, ledWMax_, ledHMax_, sp);
    // An LED size outside the model's range still bounds the images until a valid one comes.
    if (ledWMax_ == 0) ledWMax_ = working.LED_W;
    if (ledHMax_ == 0) ledHMax_ = working.LED_H;
    // Always from the current profile: another model has other image minima.
    maxima_ = MaximaFor(ledWMax_, ledHMax_, sp);
}

bool TQIVImageLayoutPresenter::FitWorkingCopy() {
    cfg::TQIV_para* working = WorkingCopy();
    return working != nullptr && FitRecord(*working);
}

// The limits come from the working copy even if `rec` is another record. False means either that
// nothing had to change or that there is no device.
bool TQIVImageLayoutPresenter::FitRecord(cfg::TQIV_para& rec) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return false;
    const tag_QIVRange profile = env_.shared.Profile();
    UpdateLimits(*working, profile);
    const bool changed = FitImageWindowEdits(rec, ledWMax_, ledHMax_, *maxima_, SplicingProfileOf(profile),
                                             static_cast<std::uint16_t>(Range_WinCount()));
    if (changed) Changed();
    return changed;
}

void TQIVImageLayoutPresenter::Load(const TQIVImagePageEnabling& enabling) {
    // Stored before the early return, so that Connected() sees the new flags even without a
    // device.
    enabling_ = enabling;
    // The view is rebuilt from its defaults so that nothing of a previous model stays; only the
    // selected image survives.
    view_ = TQIVImageLayoutView{.selected = view_.selected};
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return;
    const tag_QIVRange profile = env_.shared.Profile();
    UpdateLimits(*working, profile);
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    const auto minima = ImageEditMinima(SplicingProfileOf(profile));
    const std::uint16_t protocol = profile.QIV_Protocol;
    const bool on = enabling.layout;
    const int count = Range_WinCount();
    view_.protocol0 = protocol == 0;
    view_.pageEnabled = on;
    view_.newImageShown = profile.Range_WinCount >= 2;
    // A stored value past the end of the list shows the last item instead of an index the list
    // lacks.
    view_.generalHotSpare = std::min<int>(working->Win1_HotSpare, int(kQIVGeneralHotSpareItems.size()) - 1);
    view_.graphicSwitch = working->Graphic_Switch != 0 ? 1 : 0;
    view_.graphicBackColor =
        std::min<int>(working->Graphic_BackColor, int(kQIVGraphicBackColorItems.size()) - 1);
    for (int image = 0; image < 4; ++image) {
        TQIVImageRowView& row = view_.images[static_cast<std::size_t>(image)];
        // A row that is not shown keeps its default flags and lists, as the rest of the loop is
        // skipped for it.
        row.shown = image < count && protocol <= 3;
        if (!row.shown) continue;
        const std::uint16_t type = FieldOf(*working, image, &QIVWindowFields::type);
        // Image 1 counts as open whatever its type word says, and its status list stays disabled.
        row.open = image == 0 || cfg::IsQIVWindowOpen(type, protocol);
        row.status = row.open ? 1 : 0;
        row.statusEnabled = on && image > 0;
        const auto& m = maxima_->wHxY[static_cast<std::size_t>(image)];
        // The maxima are kept as W, H, X, Y but the edits run X, Y, W, H, hence the swapped
        // indexes. A negative start maximum on a small screen is shown as 0.
        row.maxima = {std::max(m[2], 0), std::max(m[3], 0), std::max(m[0], 0), std::max(m[1], 0)};
        const auto& least = minima[static_cast<std::size_t>(image)];
        row.minima = {least[2], least[3], least[0], least[1]};
        for (std::size_t e = 0; e < kQIVImageEditCount; ++e)
            row.values[e] = FieldOf(*working, image, kEditFields[e]);
        const std::uint32_t mask = ctx.winSourceMask[static_cast<std::size_t>(image)];
        // The position in this list is the button number that SourceClicked turns back into a
        // source with the same mask, so the order must not be changed here alone.
        for (int n = 0;; ++n) {
            const auto source = ctx.findNthEnabledSource(n, mask);
            if (!source) break;
            row.sources.push_back(ImageSourceName(profile, source->code));
        }
        const std::uint16_t source = FieldOf(*working, image, &QIVWindowFields::source);
        row.pressedSource = ImageSourceButton(image + 1, source, ctx);
        // Depends on the image's own flag and not on the layout flag, so sources can stay usable
        // while the rest of the page is off.
        row.sourcesEnabled = enabling.sources[static_cast<std::size_t>(image)] && row.open;
        // Protocol 0: image 2's rectangle and its overlay background take turns.
        const bool overlay = protocol == 0 && image == 1 && working->Graphic_Switch != 0;
        row.enabled = on && row.open && !overlay;
        if (protocol == 0 && image == 1) {
            view_.graphicSwitchEnabled = on;
            view_.graphicBackColorEnabled = on && row.open && overlay;
        }
        // On protocol 0 the output, static frame, hot spare and rotation keep their defaults,
        // because its type word has no such bits.
        if (!Gen123(protocol)) continue;
        row.output = HasBit(type, kBlackBit) ? 1 : 0;
        row.staticFrame = HasBit(working->Static_Frame, static_cast<std::uint16_t>(image)) ? 1 : 0;
        // "None" takes item 0, so every source sits one place after its rank in the mask.
        // ChooseHotSpare undoes this with `item - 1`.
        row.hotSpares.push_back(Tr("None"));
        const std::uint16_t spareMask = HotSpareMask(profile, image);
        for (int n = 0;; ++n) {
            const auto spare = ctx.findNthEnabledSource(n, spareMask);
            if (!spare) break;
            row.hotSpares.push_back(ImageSourceName(profile, spare->code));
        }
        const std::uint16_t spare = HotSpareOf(*working, image);
        // The stored value is the source code plus 1. A stored 6 means code 5, and if that is the
        // third source in the mask (rank 2), item 3 is selected. A source outside the mask leaves
        // the default selection.
        if (spare != 0) {
            if (const auto slot = ctx.findSourceSlot(static_cast<std::uint16_t>(spare - 1), spareMask))
                row.hotSpare = slot->rank + 1;
        }
        const bool rest = on && row.open;
        row.outputEnabled = row.staticEnabled = rest;
        // The hot spare needs the image's source among the hot-spare sources.
        row.hotSpareEnabled = rest && ctx.findSourceSlot(source, spareMask).has_value();
        row.pressedRotation = ImageRotationButton(type);
        // The rotation buttons belong to the layout: off while the page is (fast switching, USB
        // playback) even where the source buttons stay on.
        row.rotationEnabled = rest;
    }
}

// An image outside 0 to 3 is ignored and the earlier selection stays.
void TQIVImageLayoutPresenter::Select(int image) {
    if (image >= 0 && image < 4) view_.selected = image;
}

// Takes one finished edit, clamps it together with its partner on the same axis and stores both.
// Nothing is sent here; the values reach the device with SendImage or SendAll.
void TQIVImageLayoutPresenter::EditChanged(int image, TQIVImageEdit edit, int value) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || image < 0 || image >= Range_WinCount()) return;
    const tag_QIVRange profile = env_.shared.Profile();
    UpdateLimits(*working, profile);
    const bool horizontal = edit == TQIVImageEdit::X || edit == TQIVImageEdit::W;
    const bool sizeEdited = edit == TQIVImageEdit::W || edit == TQIVImageEdit::H;
    const TSplicingProfile sp = SplicingProfileOf(profile);
    const auto k = static_cast<std::size_t>(image);
    const auto [xMin, yMin] = StartMinima(profile, image);
    const auto& m = maxima_->wHxY[k];
    const int led = static_cast<int>(horizontal ? ledWMax_ : ledHMax_);
    QIVWordField QIVWindowFields::*sizeField = horizontal ? &QIVWindowFields::w : &QIVWindowFields::h;
    QIVWordField QIVWindowFields::*startField = horizontal ? &QIVWindowFields::x : &QIVWindowFields::y;
    // The edited one of the pair comes from the user and the other from the record, so both values
    // of the axis go through the same clamp.
    int size = sizeEdited ? value : FieldOf(*working, image, sizeField);
    int start = sizeEdited ? FieldOf(*working, image, startField) : value;
    ClampAxis(sizeEdited, size, start, led, horizontal ? sp.Range_Win_W_Min[k] : sp.Range_Win_H_Min[k],
              horizontal ? m[0] : m[1], horizontal ? xMin : yMin, horizontal ? m[2] : m[3]);
    Field(*working, image, sizeField) = Word(size);
    Field(*working, image, startField) = Word(start);
    Changed();
    // The edits show what was stored, the clamped partner too.
    Load(enabling_);
}

// Stores a rectangle dragged on the canvas and returns the rectangle to show if the stored one
// differs. Nothing returned means that the drag was taken as it is, or that there is no device or
// no such image. A drag to X = -20 is stored as 0, so the corrected rectangle comes back.
std::optional<std::array<int, 4>> TQIVImageLayoutPresenter::CanvasMoved(int id, int x, int y, int w, int h) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || id < 0 || id > 3) return std::nullopt;
    const std::array<int, 4> dragged = {x, y, w, h};
    for (std::size_t e = 0; e < kQIVImageEditCount; ++e)
        Field(*working, id, kEditFields[e]) = Word(dragged[e]);
    // Must come before the values are read back, since the fit may change what was just stored.
    FitWorkingCopy();
    Changed();
    std::array<int, 4> stored{};
    for (std::size_t e = 0; e < kQIVImageEditCount; ++e)
        stored[e] = FieldOf(*working, id, kEditFields[e]);
    if (stored == dragged) return std::nullopt;
    return stored;
}

// Gives the lowest image after image 1 that is closed on the device. On protocol 0 the search ends
// at the first closed image: if that is image 3, there is nothing to open.
std::optional<int> TQIVImageLayoutPresenter::NextImageToOpen() const {
    if (DeviceRecord() == nullptr) return std::nullopt;
    const std::uint16_t protocol = Protocol();
    const int count = Range_WinCount();
    for (int image = 1; image < count; ++image) {
        if (OpenOnDevice(image)) continue;
        // Protocol 0 can open image 2 only.
        if (Gen123(protocol) || (protocol == 0 && image == 1)) return image;
        return std::nullopt;
    }
    return std::nullopt;
}

bool TQIVImageLayoutPresenter::Offers(TCanvasMenuTag, std::uint16_t image) const {
    // The menu's own table decides by protocol and image; a command that does not apply to the image
    // ends quietly in its handler.
    return Connected() && image < Range_WinCount();
}

// Sends the rectangle of one image, or of all with `kQIVAllWindows`. An unknown protocol, or an
// image protocol 0 lacks, is refused before the fit, so the working copy is left alone then.
bool TQIVImageLayoutPresenter::QueueWindow(int image, const std::string& text) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return false;
    const std::uint16_t protocol = Protocol();
    std::uint16_t group = 0;
    if (protocol == 0) {
        const std::array<std::uint16_t, 2> groups = {kQIVSetupImage1Window, kQIVSetupImage2Window};
        if (image == kQIVAllWindows)
            group = kQIVSetupImage1Window | kQIVSetupImage2Window;
        else if (image == 0 || image == 1)
            group = groups[static_cast<std::size_t>(image)];
        else
            return false;
    } else if (!Gen123(protocol)) {
        return false;
    }
    // Nothing leaves the console outside the LED screen.
    FitWorkingCopy();
    // Protocol 0 goes out as a setup record in which the group bits name the images; protocols 1-3
    // use a window record.
    if (protocol == 0)
        return env_.dispatcher.QueueParameterRecord(cfg::SendType_QIV_SetupParas, text, *working, ApplyAll(),
                                                    group);
    // The sign counts images from 1, so the second image (index 1) is sent as 2.
    const auto sign = static_cast<std::uint16_t>(image == kQIVAllWindows ? kQIVAllWindows : image + 1);
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_Windowparas, text, *working, ApplyAll(),
                                                sign);
}

bool TQIVImageLayoutPresenter::QueueOne(std::uint8_t address, std::uint16_t value, std::uint16_t sign,
                                        const std::string& text) {
    const cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return false;
    // Callers have already changed the working copy, so the change is reported even if the
    // dispatcher then refuses the command.
    Changed();
    return env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, address, value,
                                         QIVDeviceAddressOf(*working), ApplyAll(), sign);
}

// Callers must have passed Connected(), as the working copy is dereferenced untested. Returns
// false for a protocol or image that has no open word.
bool TQIVImageLayoutPresenter::WriteOpen(int image, bool open) {
    cfg::TQIV_para& working = *WorkingCopy();
    const std::uint16_t protocol = Protocol();
    if (Gen123(protocol)) {
        std::uint16_t& type = Field(working, image, &QIVWindowFields::type);
        type = WithBit(type, kOpenBit, open);
        // The whole type word is sent, with the rotation and black bits as they stand in the
        // working copy, and the sign names the open bit as the changed part.
        return QueueOne(TypeAddress(protocol, image), type, kOpenBit, OpenCloseText(open, image));
    }
    if (protocol != 0 || image != 1) return false;
    // Here the type word is a plain 0 or 1, not a set of bits.
    working.Win2_Type = open ? 1 : 0;
    return QueueOne(kImage2OpenAddress0, working.Win2_Type, 0, OpenCloseText(open, image));
}

bool TQIVImageLayoutPresenter::SendImage(int image) {
    if (!Connected() || image < 0 || image >= Range_WinCount() || env_.dispatcher.LinkBusy()) return false;
    return QueueWindow(image, WithImage("Modify the image %d parameter of the %s", image));
}

bool TQIVImageLayoutPresenter::SendAll() {
    if (!Connected() || env_.dispatcher.LinkBusy()) return false;
    return QueueWindow(kQIVAllWindows, QIVRequestText("Modify the parameters of all images of the %s"));
}

bool TQIVImageLayoutPresenter::NewImage() {
    if (!Connected() || env_.dispatcher.LinkBusy()) return false;
    const tag_QIVRange profile = env_.shared.Profile();
    const int count = Range_WinCount();
    // Counts on the device's record, so an image that was opened only in the working copy does not
    // use up a place.
    if (CountOpenImages(profile, *DeviceRecord(), count) >= count) {
        Box(QIVRequestText("Exceeding the maximum number of images supported by the current %s!"));
        return false;
    }
    const std::optional<int> image = NextImageToOpen();
    // Without an image to open the result is false and no message appears.
    return image && WriteOpen(*image, true);
}

bool TQIVImageLayoutPresenter::ChooseStatus(int image, int item) {
    if (!Connected() || image < 1 || image >= Range_WinCount() || item < 0 || item > 1 ||
        env_.dispatcher.LinkBusy())
        return false;
    const bool open = item == 1;
    const tag_QIVRange profile = env_.shared.Profile();
    // The limit is tested only when an image closed on the device is to be opened; closing, or
    // sending "open" again, does not add an image.
    if (Gen123(profile.QIV_Protocol) && open && !OpenOnDevice(image)) {
        // A splicing count of 0 means no separate limit, and the model's image count applies. With
        // a limit of 2 and two images open, opening a third shows the message and changes nothing.
        const int allowed = profile.Splic_WinCount != 0 ? profile.Splic_WinCount : Range_WinCount();
        if (CountOpenImages(profile, *DeviceRecord(), Range_WinCount()) >= allowed) {
            std::string text = Tr("In the current splicing mode, only %d images are supported.");
            if (const auto at = text.find("%d"); at != std::string::npos)
                text.replace(at, 2, std::to_string(allowed));
            Box(text +
                Tr("If you need to open the image, please switch the splicing mode or close the other one."));
            return false;
        }
    }
    return WriteOpen(image, open);
}

bool TQIVImageLayoutPresenter::ChooseOutput(int image, int item) {
    if (!Connected() || image < 0 || image >= Range_WinCount() || item < 0 || item > 1 ||
        env_.dispatcher.LinkBusy())
        return false;
    const std::uint16_t protocol = Protocol();
    if (!Gen123(protocol)) return false;
    std::uint16_t& type = Field(*WorkingCopy(), image, &QIVWindowFields::type);
    // Item 1 is black output, matching the numbering Load gives to `row.output`.
    type = WithBit(type, kBlackBit, item == 1);
    return QueueOne(TypeAddress(protocol, image), type, kBlackBit,
                    WithImage("Set the image %d output status of the %s to ", image) +
                        Tr(kQIVImageOutputItems[static_cast<std::size_t>(item)]));
}

bool TQIVImageLayoutPresenter::ChooseStatic(int image, int item) {
    if (!Connected() || image < 0 || image >= Range_WinCount() || item < 0 || item > 1 ||
        env_.dispatcher.LinkBusy())
        return false;
    const auto address = QIVParamAddress(kStaticFrameAddress, Protocol());
    if (!address) return false;
    cfg::TQIV_para& working = *WorkingCopy();
    // One word holds the static frames of all images, one bit each. With 0x0001 stored, freezing
    // the third image (index 2) gives 0x0005, and the sign 2 names the changed bit.
    working.Static_Frame = WithBit(working.Static_Frame, static_cast<std::uint16_t>(image), item == 1);
    return QueueOne(*address, working.Static_Frame, static_cast<std::uint16_t>(image),
                    Tr(kQIVImageStatusItems[static_cast<std::size_t>(item)]) +
                        WithImage(" the image %d static frame of the %s", image));
}

bool TQIVImageLayoutPresenter::ChooseHotSpare(int image, int item) {
    if (!Connected() || image < 0 || image >= Range_WinCount() || item < 0 || env_.dispatcher.LinkBusy())
        return false;
    const tag_QIVRange profile = env_.shared.Profile();
    const std::uint16_t protocol = profile.QIV_Protocol;
    if (!Gen123(protocol)) return false;
    std::uint16_t stored = 0;
    // The stored and the sent value differ by protocol. For source code 5 the record holds 6;
    // protocols 1 and 2 are sent 6 and protocol 3 is sent 5. "None" is stored as 0 and sent as 0
    // or, on protocol 3, as 255.
    std::uint16_t sent = protocol == 3 ? kNoHotSpare3 : 0;
    std::string name = Tr("None");
    if (item > 0) {
        const TImagePageContext ctx = ImagePageContextOf(profile, {});
        const auto spare = ctx.findNthEnabledSource(item - 1, HotSpareMask(profile, image));
        // Left before the record is written, so an item without a source changes nothing.
        if (!spare) return false;
        stored = static_cast<std::uint16_t>(spare->code + 1);
        sent = protocol == 3 ? spare->code : stored;
        name = ImageSourceName(profile, spare->code);
    }
    HotSpareOf(*WorkingCopy(), image) = stored;
    return QueueOne(HotSpareAddress(protocol, image), sent, 0,
                    WithImage("Set the image %d hotspare of the %s to ", image) + name);
}

bool TQIVImageLayoutPresenter::ChooseGeneralHotSpare(int item) {
    if (!Connected() || env_.dispatcher.LinkBusy()) return false;
    if (Protocol() != 0 || item < 0 || item >= static_cast<int>(kQIVGeneralHotSpareItems.size()))
        return false;
    // Protocol 0 keeps the item number itself in image 1's field, without the plus 1 of the other
    // protocols.
    WorkingCopy()->Win1_HotSpare = static_cast<std::uint16_t>(item);
    return QueueOne(kGeneralHotSpareAddress0, static_cast<std::uint16_t>(item), 0,
                    WithImage("Set the image %d hotspare of the %s to ", 0) +
                        Tr(kQIVGeneralHotSpareItems[static_cast<std::size_t>(item)]));
}

bool TQIVImageLayoutPresenter::ChooseGraphicSwitch(int item) {
    if (!Connected() || env_.dispatcher.LinkBusy()) return false;
    if (Protocol() != 0 || item < 0 || item > 1) return false;
    // Stored without rebuilding the view; the controls that take turns with the overlay change at
    // the next Load.
    WorkingCopy()->Graphic_Switch = static_cast<std::uint16_t>(item);
    return QueueOne(kGraphicSwitchAddress0, static_cast<std::uint16_t>(item), 0,
                    QIVRequestText("Modify the graphic overlay status of the %s"));
}

bool TQIVImageLayoutPresenter::ChooseGraphicBackColor(int item) {
    if (!Connected() || env_.dispatcher.LinkBusy()) return false;
    if (Protocol() != 0 || item < 0 || item >= static_cast<int>(kQIVGraphicBackColorItems.size()))
        return false;
    WorkingCopy()->Graphic_BackColor = static_cast<std::uint16_t>(item);
    return QueueOne(kGraphicBackColorAddress0, static_cast<std::uint16_t>(item), 0,
                    Tr("Modify the text background color of the graphic overlay"));
}

void TQIVImageLayoutPresenter::Window_Close(std::uint16_t image) {
    if (!Connected() || env_.dispatcher.LinkBusy()) return;
    // Image 1 stays open; another image must be open on the device and belong to the model.
    if (image == 0 || image >= Range_WinCount() || !OpenOnDevice(image)) return;
    WriteOpen(image, false);
}

void TQIVImageLayoutPresenter::Window_Fullscreen(std::uint16_t image) {
    if (!Connected() || image > 3 || env_.dispatcher.LinkBusy()) return;
    cfg::TQIV_para& working = *WorkingCopy();
    // An image that already fills the LED screen is not sent again.
    if (FieldOf(working, image, &QIVWindowFields::x) == 0 &&
        FieldOf(working, image, &QIVWindowFields::y) == 0 &&
        FieldOf(working, image, &QIVWindowFields::w) == working.LED_W &&
        FieldOf(working, image, &QIVWindowFields::h) == working.LED_H)
        return;
    Field(working, image, &QIVWindowFields::x) = 0;
    Field(working, image, &QIVWindowFields::y) = 0;
    Field(working, image, &QIVWindowFields::w) = working.LED_W;
    Field(working, image, &QIVWindowFields::h) = working.LED_H;
    Changed();
    // QueueWindow fits the record once more, so the model's limits still apply to the full-screen
    // rectangle.
    QueueWindow(image, WithImage("Modify the image %d parameter of the %s", image));
}

void TQIVImageLayoutPresenter::Send_SelectedWindow(std::uint16_t image) {
    if (!Connected() || env_.dispatcher.LinkBusy()) return;
    // Image 1 needs no test because it counts as open; another image must exist on this model and
    // be open on the device.
    if (image > 0 && (image >= Range_WinCount() || !OpenOnDevice(image))) return;
    // The change is reported only if the command was queued.
    if (QueueQIVSelectImage(env_.dispatcher, Protocol(), *WorkingCopy(), ApplyAll(), image)) Changed();
}

void TQIVImageLayoutPresenter::SendSet_Testpattern(std::uint16_t image, std::uint16_t pattern) {
    if (!Connected() || env_.dispatcher.LinkBusy()) return;
    QueueQIVTestPattern(env_.dispatcher, Protocol(), *WorkingCopy(), ApplyAll(), image, pattern);
}

bool TQIVImageLayoutPresenter::SourceClicked(int image, int button) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || image < 0 || image >= Range_WinCount()) return false;
    // Tests the flag of the last Load instead of Connected(), because sources may be enabled while
    // the layout is off.
    if (!view_.images[static_cast<std::size_t>(image)].sourcesEnabled || env_.dispatcher.LinkBusy())
        return false;
    const tag_QIVRange profile = env_.shared.Profile();
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    const auto source = ctx.findNthEnabledSource(button, ctx.winSourceMask[static_cast<std::size_t>(image)]);
    if (!source) return false;
    Field(*working, image, &QIVWindowFields::source) = source->code;
    // Reported here as well as in QueueOne, since the return for a source without a register below
    // leaves the new source stored.
    Changed();
    const std::uint16_t protocol = profile.QIV_Protocol;
    std::uint8_t address = 0;
    std::uint16_t sign = 0;
    if (Gen123(protocol)) {
        // The source sits one register after the type word: for the second image that is 29 on
        // protocol 3 and 26 on protocols 1 and 2.
        address = static_cast<std::uint8_t>(TypeAddress(protocol, image) + 1);
    } else if (protocol == 0 && image <= 1 && button < kSourceButtons0) {
        address = kSourcesAddress0;
        // Both images share one register, and here the sign counts from 0, unlike the window
        // records.
        sign = static_cast<std::uint16_t>(image);
    } else {
        // Stored; this image or source does not exist on the device.
        return false;
    }
    return QueueOne(address, source->code, sign,
                    WithImage("Set the image %d signal source of the %s to ", image) +
                        ImageSourceName(profile, source->code));
}

bool TQIVImageLayoutPresenter::RotationClicked(int image, int rotation) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || image < 0 || image >= Range_WinCount() || rotation < 0 || rotation > 3)
        return false;
    if (!view_.images[static_cast<std::size_t>(image)].rotationEnabled || env_.dispatcher.LinkBusy())
        return false;
    const std::uint16_t protocol = Protocol();
    if (!Gen123(protocol)) return false;
    std::uint16_t& type = Field(*working, image, &QIVWindowFields::type);
    // Clears the low four bits before setting the new rotation, so the old one cannot mix in and
    // the open and black bits stay: 0x0802 with rotation 1 becomes 0x0801.
    type = static_cast<std::uint16_t>((type & ~kRotationMask) | rotation);
    return QueueOne(TypeAddress(protocol, image), type, kRotationSign,
                    WithImage("Set the image %d rotation type of the %s to ", image) +
                        Tr(kQIVRotationHints[static_cast<std::size_t>(rotation)]));
}

}  // namespace kav::vp
