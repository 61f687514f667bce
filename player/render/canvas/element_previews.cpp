/*
 * Turns an area's element, an editor page or a bitmap into the PNG bytes and layer background that
 * its preview shows. What a type number permits is looked up in the traits of the program's
 * element factory, so the functions hold no list of kinds themselves. Both compose functions take
 * size, rotation, alpha and border from the area and share one encoder, while the element path
 * pushes the same geometry into the element and lets it draw itself. No state is kept here between
 * calls, and an empty array or nullopt means there is nothing to show.
 */
#include "player/render/canvas/element_previews.h"

#include <exception>

#include <spdlog/spdlog.h>

#include <QBuffer>

#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/element_preview.h"

namespace kav::render::canvas {

using kav::model::ElementBackground;
using kav::model::TElement;

namespace {

// The traits of the kind numbered `n` (those of an unnumbered kind when no kind has the number).
const kav::model::ElementKindTraits& KindOf(int32_t n) {
    const kav::model::ElementFactory& kinds = kav::model::ProgramElementFactory();
    return kinds.Traits(kinds.TypeStringOf(n));
}

}  // namespace

PreviewSource PreviewSourceOf(int32_t n) {
    return KindOf(n).picture;
}

kav::model::DrawnPicture DrawnPictureOf(int32_t n) {
    return KindOf(n).drawnPicture;
}

bool TakesElementBackground(int32_t n) {
    return KindOf(n).ownBackground;
}

// Null for a kind without its own background, even if the element holds one, so callers must test
// the pointer before reading it.
const ElementBackground* ElementBackgroundOf(int32_t n, const TElement& element) {
    return TakesElementBackground(n) ? element.PreviewBackground() : nullptr;
}

namespace {

// Sets no background fields; a caller that wants a background adds them afterwards.
kav::model::PreviewOptions AreaOptions(const kav::model::TElementContainer& area, bool showframeborder) {
    kav::model::PreviewOptions o;
    o.contentAlpha = area.Alpha();
    o.rotate = area.Rotate();
    o.frame = showframeborder;
    o.width = area.Width();
    o.height = area.Height();
    o.borderColour = area.BorderColor();
    o.borderWidth = area.BorderWidth();
    return o;
}

// A null image or a failed save gives an empty array; the clear drops bytes a failed save may
// already have written.
QByteArray Encode(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) png.clear();
    return png;
}

}  // namespace

bool TakesEditorPage(int32_t n) {
    return KindOf(n).takesEditorPage;
}

QByteArray ComposeEditorPage(const QByteArray& page, const kav::model::TElementContainer& area,
                             bool showframeborder) {
    // The decode is only a check: bytes that are not a PNG end here with an empty result, and the
    // composer below gets the original bytes.
    if (QImage::fromData(page, "PNG").isNull()) return {};
    return Encode(kav::model::PngStreamToBackgroundPng(page, AreaOptions(area, showframeborder)));
}

QByteArray ComposeAreaBitmap(const QImage& bitmap, const kav::model::TElementContainer& area,
                             const ElementBackground* background, bool showframeborder) {
    kav::model::PreviewOptions o = AreaOptions(area, showframeborder);
    if (background && background->FBkground) {
        o.colourBackground = true;
        o.backgroundColour = background->FBkColor;
        o.backgroundAlpha = background->FBkAlpha;
        // The file name is passed on in picture mode only, so a name left over from an earlier
        // mode has no effect; colour and alpha are passed in either mode.
        if (background->FBkShowMode == kav::model::kBackgroundPicture) o.pictureFile = background->FBkPicName;
        o.fitMode = background->FBkPicShowMode;
    }
    return Encode(kav::model::BitmapToBackgroundPng(bitmap, o));
}

// A background that is switched off gives nullopt just like a missing one, so a returned value has
// FBkground set.
std::optional<kav::layers::TAreabackground> ElementLayerBackground(int32_t n, const TElement& element) {
    const ElementBackground* bg = ElementBackgroundOf(n, element);
    if (!bg || !bg->FBkground) return std::nullopt;
    kav::layers::TAreabackground out;
    out.FBkPicName = QString::fromStdString(bg->FBkPicName);
    out.FBkShowMode = bg->FBkShowMode;
    out.FBkPicShowMode = bg->FBkPicShowMode;
    // The cast keeps the bits of a negative colour: -1 becomes 0xFFFFFFFF.
    out.FBkColor = static_cast<uint32_t>(bg->FBkColor);
    out.FBkAlpha = bg->FBkAlpha;
    out.FBkground = bg->FBkground;
    out.FBKlomaraA = bg->FBKlomaraA;
    out.FBKlomaraB = bg->FBKlomaraB;
    out.FBKgradientstyle = bg->FBKgradientstyle;
    out.FBKgradient = {static_cast<uint32_t>(bg->FBKgradientA), static_cast<uint32_t>(bg->FBKgradientB),
                       static_cast<uint32_t>(bg->FBKgradientC), static_cast<uint32_t>(bg->FBKgradientD),
                       static_cast<uint32_t>(bg->FBKgradientE), static_cast<uint32_t>(bg->FBKgradientF),
                       static_cast<uint32_t>(bg->FBKgradientG)};
    return out;
}

std::optional<QByteArray> ElementPreviewPng(int32_t n, const kav::model::TElementContainer& area,
                                            TElement& element) {
    if (PreviewSourceOf(n) != PreviewSource::Element || !element.DrawsPreview()) return std::nullopt;
    // The area's values overwrite the element's own and stay there after the call, even when no
    // picture results. They must be set before PreviewPng, which draws from the element.
    element.SetWidth(area.Width());
    element.SetHeight(area.Height());
    element.SetBorderWith(area.BorderWidth());
    element.SetBorderColor(area.BorderColor());
    element.SetAlpha(area.Alpha());
    element.SetRotate(area.Rotate());
    try {
        QByteArray png = element.PreviewPng();
        // Empty bytes count as no picture, so a caller that gets a value can rely on it holding
        // data.
        if (png.isEmpty()) return std::nullopt;
        return png;
    } catch (const std::exception& e) {
        // A broken element must not take the editor down: its area shows its name instead.
        spdlog::warn("preview of element {} failed: {}", element.ElementName, e.what());
        return std::nullopt;
    }
}

}  // namespace kav::render::canvas
