#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

#include <algorithm>
#include <utility>

#include "config/model/qiv/qiv_helpers.h"
#include "config/videoproc/protocol/commands/para_fields.h"
#include "config/videoproc/protocol/exchange/qiv_texts.h"
#include "config/videoproc/protocol/limits/splicing_limits.h"
#include "config/videoproc/tasks/devicetasks/device_tasks.h"
#include "config/videoproc/tasks/screenwrite/screen_write_tasks.h"
#include "config/videoproc/ui/canvas/image_caption.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"
#include "config/videoproc/ui/splicing/splicing_profile.h"

namespace kav::vp {
namespace {

// The bits of an image's type word (protocols 1-3): the rotation in the low four, bit 11 open.
constexpr std::uint16_t kRotationMask = 0x000F;
constexpr std::uint16_t kOpenBit = 11;
constexpr std::uint16_t kOpenMask = 1U << kOpenBit;
// The sign of a type-word write: which part of the word changes.
constexpr std::uint16_t kRotationSign = 1;
// The sources of protocol 0 share one parameter; the sign names the image.
constexpr std::uint8_t kSourcesIndex0 = 53;
// The test pattern of protocol 0.
constexpr std::uint8_t kTestPatternIndex0 = 43;
constexpr int kPatternCount = 8;

bool Gen123(std::uint16_t protocol) {
    return protocol >= 1 && protocol <= 3;
}

// The type word's index of image 0..3; its source follows it.
std::uint8_t TypeIndex(std::uint16_t protocol, int image) {
    return static_cast<std::uint8_t>(protocol == 3 ? 20 + 8 * image : 19 + 6 * image);
}

// The selected image's index.
std::optional<std::uint8_t> SelectIndex(std::uint16_t protocol) {
    if (protocol == 1 || protocol == 2) return kQIVSelectedImageIndex;
    if (protocol == 3) return 61;
    return std::nullopt;
}

// The parameter the test pattern is written with: the selected image's on protocols 1 and 2 (the
// task makes the image the selected one first), protocol 0's own; protocol 3 has none.
std::optional<std::uint8_t> TestPatternIndex(std::uint16_t protocol) {
    if (protocol == 1 || protocol == 2) return kQIVSelectedImageIndex;
    if (protocol == 0) return kTestPatternIndex0;
    return std::nullopt;
}

std::uint16_t& Field(cfg::TQIV_para& rec, int image, QIVWordField QIVWindowFields::*which) {
    return rec.*(QIVWindow(image + 1).*which);
}

std::uint16_t FieldOf(const cfg::TQIV_para& rec, int image, QIVWordField QIVWindowFields::*which) {
    return rec.*(QIVWindow(image + 1).*which);
}

constexpr std::array<QIVWordField QIVWindowFields::*, kQIVImageEditCount> kEditFields = {
    &QIVWindowFields::x, &QIVWindowFields::y, &QIVWindowFields::w, &QIVWindowFields::h};

std::string WithImage(const char* format, int image) {
    std::string text = Tr(format);
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(image + 1));
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Tr(kDeviceWord));
    return text;
}

// Maxima of the edits (W, H, X, Y per image) for an LED screen of w x h.
TImageEditMaxima MaximaFor(std::uint32_t w, std::uint32_t h, const TSplicingProfile& p) {
    TImageEditMaxima m;
    for (std::size_t k = 0; k < 4; ++k)
        m.wHxY[k] = {static_cast<int32_t>(w), static_cast<int32_t>(h),
                     static_cast<int32_t>(w) - p.Range_Win_W_Min[k],
                     static_cast<int32_t>(h) - p.Range_Win_H_Min[k]};
    return m;
}

}  // namespace

TQIVImageLayoutPresenter::TQIVImageLayoutPresenter(TQIVImageLayoutEnvironment env) : env_(std::move(env)) {}

cfg::TQIV_para* TQIVImageLayoutPresenter::WorkingCopy() const {
    const int index = env_.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env_.qiv.GetQIV_fileparaCount()) return nullptr;
    return &env_.qiv.GetQIV_filepara(index);
}

const cfg::TQIV_para* TQIVImageLayoutPresenter::DeviceRecord() const {
    const int index = env_.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env_.qiv.GetQIV_paraCount()) return nullptr;
    return &env_.qiv.GetQIV_para(index);
}

bool TQIVImageLayoutPresenter::Connected() const {
    return enabling_.layout && WorkingCopy() != nullptr;
}

std::int32_t TQIVImageLayoutPresenter::Range_WinCount() const {
    return std::clamp<std::int32_t>(env_.shared.Profile().Range_WinCount, 1, 4);
}

void TQIVImageLayoutPresenter::UpdateLimits(const cfg::TQIV_para& working, const tag_QIVRange& profile) {
    const TSplicingProfile sp = SplicingProfileOf(profile);
    if (auto m = UpdateWindowEditLimits(working, ledWMax_, ledHMax_, sp)) {
        maxima_ = *m;
    } else if (!maxima_ || ledWMax_ == 0 || ledHMax_ == 0) {
        // An LED size outside the model's range still bounds the images until a valid one comes.
        ledWMax_ = working.LED_W;
        ledHMax_ = working.LED_H;
        maxima_ = MaximaFor(ledWMax_, ledHMax_, sp);
    }
}

bool TQIVImageLayoutPresenter::FitWorkingCopy() {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return false;
    const tag_QIVRange profile = env_.shared.Profile();
    UpdateLimits(*working, profile);
    const bool changed = FitImageWindowEdits(*working, ledWMax_, ledHMax_, *maxima_,
                                             static_cast<std::uint16_t>(Range_WinCount()));
    if (changed) Changed();
    return changed;
}

void TQIVImageLayoutPresenter::Load(const TQIVImagePageEnabling& enabling) {
    enabling_ = enabling;
    view_ = TQIVImageLayoutView{.selected = view_.selected};
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr) return;
    const tag_QIVRange profile = env_.shared.Profile();
    UpdateLimits(*working, profile);
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    const std::uint16_t protocol = profile.QIV_Protocol;
    const int count = Range_WinCount();
    for (int image = 0; image < 4; ++image) {
        TQIVImageRowView& row = view_.images[static_cast<std::size_t>(image)];
        row.shown = image < count && protocol <= 3;
        if (!row.shown) continue;
        const std::uint16_t type = FieldOf(*working, image, &QIVWindowFields::type);
        row.open = image == 0 || cfg::IsQIVWindowOpen(type, protocol);
        row.enabled = enabling.layout && row.open;
        const auto& m = maxima_->wHxY[static_cast<std::size_t>(image)];
        row.maxima = {std::max(m[2], 0), std::max(m[3], 0), std::max(m[0], 0), std::max(m[1], 0)};
        for (std::size_t e = 0; e < kQIVImageEditCount; ++e)
            row.values[e] = FieldOf(*working, image, kEditFields[e]);
        const std::uint32_t mask = ctx.winSourceMask[static_cast<std::size_t>(image)];
        for (int n = 0;; ++n) {
            const auto source = ctx.findNthEnabledSource(n, mask);
            if (!source) break;
            row.sources.push_back(ImageSourceName(profile, source->code));
        }
        row.pressedSource =
            ImageSourceButton(image + 1, FieldOf(*working, image, &QIVWindowFields::source), ctx);
        row.sourcesEnabled = enabling.sources[static_cast<std::size_t>(image)] && row.open;
        if (Gen123(protocol)) {
            row.pressedRotation = ImageRotationButton(type);
            row.rotationEnabled = row.sourcesEnabled;
        }
    }
    view_.newImageEnabled = Offers(TCanvasMenuTag::NewImage, 0);
    view_.sendAllEnabled = Offers(TCanvasMenuTag::SendAll, 0);
}

void TQIVImageLayoutPresenter::Select(int image) {
    if (image >= 0 && image < 4) view_.selected = image;
}

void TQIVImageLayoutPresenter::EditChanged(int image, TQIVImageEdit edit, int value) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || image < 0 || image >= Range_WinCount()) return;
    Field(*working, image, kEditFields[static_cast<std::size_t>(edit)]) =
        static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
    FitWorkingCopy();
    Changed();
}

std::optional<std::array<int, 4>> TQIVImageLayoutPresenter::CanvasMoved(int id, int x, int y, int w, int h) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || id < 0 || id > 3) return std::nullopt;
    const std::array<int, 4> dragged = {x, y, w, h};
    for (std::size_t e = 0; e < kQIVImageEditCount; ++e)
        Field(*working, id, kEditFields[e]) = static_cast<std::uint16_t>(std::clamp(dragged[e], 0, 0xFFFF));
    FitWorkingCopy();
    Changed();
    std::array<int, 4> stored{};
    for (std::size_t e = 0; e < kQIVImageEditCount; ++e)
        stored[e] = FieldOf(*working, id, kEditFields[e]);
    if (stored == dragged) return std::nullopt;
    return stored;
}

std::optional<int> TQIVImageLayoutPresenter::NextImageToOpen() const {
    const cfg::TQIV_para* working = WorkingCopy();
    const cfg::TQIV_para* device = DeviceRecord();
    if (working == nullptr || device == nullptr) return std::nullopt;
    const tag_QIVRange profile = env_.shared.Profile();
    if (!Gen123(profile.QIV_Protocol)) return std::nullopt;
    const int count = Range_WinCount();
    // The splicing type may allow fewer images than the model has.
    const int allowed = profile.Splic_WinCount > 0 ? std::min<int>(profile.Splic_WinCount, count) : count;
    if (CountOpenImages(profile, *device, count) >= allowed) return std::nullopt;
    for (int image = 1; image < count; ++image)
        if (!cfg::IsQIVWindowOpen(FieldOf(*working, image, &QIVWindowFields::type), profile.QIV_Protocol))
            return image;
    return std::nullopt;
}

bool TQIVImageLayoutPresenter::Offers(TCanvasMenuTag command, std::uint16_t image) const {
    if (!Connected()) return false;
    const cfg::TQIV_para* working = WorkingCopy();
    const tag_QIVRange profile = env_.shared.Profile();
    const std::uint16_t protocol = profile.QIV_Protocol;
    const int count = Range_WinCount();
    const bool exists = image < count;
    const bool open =
        exists &&
        (image == 0 || cfg::IsQIVWindowOpen(FieldOf(*working, image, &QIVWindowFields::type), protocol));
    switch (command) {
        case TCanvasMenuTag::BringToFront:
        case TCanvasMenuTag::SendToBack:
            return true;
        case TCanvasMenuTag::SelectedImage:
            return open && SelectIndex(protocol).has_value();
        case TCanvasMenuTag::CloseImage:
            return open && image > 0 && Gen123(protocol);
        case TCanvasMenuTag::FullScreen:
            return open && Gen123(protocol);
        case TCanvasMenuTag::NewImage:
            return NextImageToOpen().has_value();
        case TCanvasMenuTag::SendAll:
            return Gen123(protocol);
        default:
            break;
    }
    const auto tag = static_cast<int32_t>(command);
    if (tag >= static_cast<int32_t>(TCanvasMenuTag::TestPatternClose) &&
        tag <= static_cast<int32_t>(TCanvasMenuTag::Pattern8))
        return open && TestPatternIndex(protocol).has_value();
    return false;
}

bool TQIVImageLayoutPresenter::QueueWindow(std::uint16_t selector, const std::string& text) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || env_.dispatcher.LinkBusy()) return false;
    // Nothing leaves the console outside the LED screen.
    FitWorkingCopy();
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_VPH_Windowparas, text, *working,
                                                env_.applyAll && env_.applyAll(), selector);
}

bool TQIVImageLayoutPresenter::QueueTypeWord(int image, std::uint16_t value, std::uint16_t sign,
                                             const std::string& text) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || env_.dispatcher.LinkBusy()) return false;
    const std::uint16_t protocol = env_.shared.Profile().QIV_Protocol;
    if (!env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, TypeIndex(protocol, image),
                                       value, QIVDeviceAddressOf(*working), env_.applyAll && env_.applyAll(),
                                       sign))
        return false;
    Field(*working, image, &QIVWindowFields::type) = value;
    Changed();
    return true;
}

bool TQIVImageLayoutPresenter::SendImage(int image) {
    if (image < 0 || image >= Range_WinCount() ||
        !Offers(TCanvasMenuTag::FullScreen, static_cast<std::uint16_t>(image)))
        return false;
    return QueueWindow(static_cast<std::uint16_t>(image + 1),
                       WithImage("Modify the image %d parameter of the %s", image));
}

bool TQIVImageLayoutPresenter::SendAll() {
    if (!Offers(TCanvasMenuTag::SendAll, 0)) return false;
    return QueueWindow(kQIVAllWindows, QIVRequestText("Modify the image parameters of the %s"));
}

bool TQIVImageLayoutPresenter::NewImage() {
    if (!Connected()) return false;
    const std::optional<int> image = NextImageToOpen();
    if (!image) return false;
    const std::uint16_t type = FieldOf(*WorkingCopy(), *image, &QIVWindowFields::type);
    return QueueTypeWord(*image, static_cast<std::uint16_t>(type | kOpenMask), kOpenBit,
                         WithImage("Open the image %d of the %s", *image));
}

void TQIVImageLayoutPresenter::Window_Close(std::uint16_t image) {
    if (!Offers(TCanvasMenuTag::CloseImage, image)) return;
    const std::uint16_t type = FieldOf(*WorkingCopy(), image, &QIVWindowFields::type);
    QueueTypeWord(image, static_cast<std::uint16_t>(type & ~kOpenMask), kOpenBit,
                  WithImage("Close the image %d of the %s", image));
}

void TQIVImageLayoutPresenter::Window_Fullscreen(std::uint16_t image) {
    if (!Offers(TCanvasMenuTag::FullScreen, image)) return;
    cfg::TQIV_para& working = *WorkingCopy();
    Field(working, image, &QIVWindowFields::x) = 0;
    Field(working, image, &QIVWindowFields::y) = 0;
    Field(working, image, &QIVWindowFields::w) = working.LED_W;
    Field(working, image, &QIVWindowFields::h) = working.LED_H;
    Changed();
    QueueWindow(static_cast<std::uint16_t>(image + 1),
                WithImage("Set the image %d of the %s to full screen", image));
}

void TQIVImageLayoutPresenter::Send_SelectedWindow(std::uint16_t image) {
    if (!Offers(TCanvasMenuTag::SelectedImage, image)) return;
    cfg::TQIV_para& working = *WorkingCopy();
    if (env_.dispatcher.LinkBusy()) return;
    const std::uint16_t protocol = env_.shared.Profile().QIV_Protocol;
    if (env_.dispatcher.QueueOneValue(
            cfg::SendType_QIV_WriteComPara, WithImage("Make the image %d the current image of the %s", image),
            *SelectIndex(protocol), image, QIVDeviceAddressOf(working), env_.applyAll && env_.applyAll())) {
        working.Select_Window = image;
        Changed();
    }
}

void TQIVImageLayoutPresenter::SendSet_Testpattern(std::uint16_t image, std::uint16_t pattern) {
    if (pattern > kPatternCount) return;
    const auto tag =
        static_cast<TCanvasMenuTag>(static_cast<int32_t>(TCanvasMenuTag::TestPatternClose) + pattern);
    if (!Offers(tag, image) || env_.dispatcher.LinkBusy()) return;
    const std::uint16_t protocol = env_.shared.Profile().QIV_Protocol;
    const std::string text = pattern == 0
                                 ? WithImage("Close the test pattern of the image %d of the %s", image)
                                 : WithImage("Show a test pattern on the image %d of the %s", image);
    // The pattern number goes in the value's high byte; the image in the sign.
    env_.dispatcher.QueueOneValue(cfg::SendType_VPH_Testpattern, text, *TestPatternIndex(protocol),
                                  static_cast<std::uint16_t>(pattern << 8),
                                  QIVDeviceAddressOf(*WorkingCopy()), env_.applyAll && env_.applyAll(),
                                  image);
}

bool TQIVImageLayoutPresenter::SourceClicked(int image, int button) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || image < 0 || image >= Range_WinCount()) return false;
    const auto& row = view_.images[static_cast<std::size_t>(image)];
    if (!row.sourcesEnabled) return false;
    const tag_QIVRange profile = env_.shared.Profile();
    const TImagePageContext ctx = ImagePageContextOf(profile, {});
    const auto source = ctx.findNthEnabledSource(button, ctx.winSourceMask[static_cast<std::size_t>(image)]);
    if (!source || env_.dispatcher.LinkBusy()) return false;
    const std::uint16_t protocol = profile.QIV_Protocol;
    std::uint8_t index = 0;
    std::uint16_t sign = 0;
    if (Gen123(protocol)) {
        index = static_cast<std::uint8_t>(TypeIndex(protocol, image) + 1);
    } else if (protocol == 0 && image <= 1) {
        index = kSourcesIndex0;
        sign = static_cast<std::uint16_t>(image);
    } else {
        return false;
    }
    const std::string text = WithImage("Switch the source of the image %d of the %s to ", image) +
                             ImageSourceName(profile, source->code);
    if (!env_.dispatcher.QueueOneValue(cfg::SendType_QIV_WriteComPara, text, index, source->code,
                                       QIVDeviceAddressOf(*working), env_.applyAll && env_.applyAll(), sign))
        return false;
    Field(*working, image, &QIVWindowFields::source) = source->code;
    Changed();
    return true;
}

bool TQIVImageLayoutPresenter::RotationClicked(int image, int rotation) {
    cfg::TQIV_para* working = WorkingCopy();
    if (working == nullptr || image < 0 || image >= Range_WinCount() || rotation < 0 || rotation > 3)
        return false;
    if (!view_.images[static_cast<std::size_t>(image)].rotationEnabled) return false;
    const std::uint16_t type = FieldOf(*working, image, &QIVWindowFields::type);
    const auto value = static_cast<std::uint16_t>((type & ~kRotationMask) | rotation);
    return QueueTypeWord(image, value, kRotationSign, WithImage("Rotate the image %d of the %s", image));
}

}  // namespace kav::vp
