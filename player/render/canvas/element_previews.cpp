#include "player/render/canvas/element_previews.h"

#include <exception>
#include <functional>
#include <map>

#include <spdlog/spdlog.h>

#include <QBuffer>

#include "player/model/arttext/art_text_element.h"
#include "player/model/cell/cell_element.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_preview.h"
#include "player/model/database/database_element.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/picture/picture_element.h"
#include "player/model/sensor/sensor_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_element.h"
#include "player/model/timer/timer_element.h"
#include "player/model/weather/weather_element.h"

namespace kav::render::canvas {

using kav::model::ElementBackground;
using kav::model::TElement;

namespace {

// One row per element kind: how it renders its preview and where its background lies.
struct KindPreview {
    PreviewSource source = PreviewSource::None;
    std::function<std::optional<QByteArray>(TElement&)> render;
    std::function<const ElementBackground*(const TElement&)> background;
};

template <class Kind, class Render>
std::function<std::optional<QByteArray>(TElement&)> Rendered(Render render) {
    return [render](TElement& e) -> std::optional<QByteArray> {
        auto* kind = dynamic_cast<Kind*>(&e);
        if (!kind) return std::nullopt;
        return render(*kind);
    };
}

template <class Kind, class Get>
std::function<const ElementBackground*(const TElement&)> BackgroundOf(Get get) {
    return [get](const TElement& e) -> const ElementBackground* {
        const auto* kind = dynamic_cast<const Kind*>(&e);
        return kind ? &get(*kind) : nullptr;
    };
}

const std::map<int32_t, KindPreview>& Kinds() {
    using namespace kav::model;
    static const std::map<int32_t, KindPreview> kinds = [] {
        std::map<int32_t, KindPreview> k;
        const auto picture = Rendered<TMPicText>([](TMPicText& e) {
            e.getpngbitmap();
            return e.Pngstream();
        });
        for (int32_t n : {1, 13, 14})
            k[n] = {PreviewSource::Element, picture, nullptr};
        k[2] = {
            PreviewSource::Element, Rendered<TMText>([](TMText& e) {
                e.getpngbitmap();
                return e.Pngstream();
            }),
            BackgroundOf<TMText>([](const TMText& e) -> const ElementBackground& { return e.Background(); })};
        const KindPreview single{
            PreviewSource::Element, Rendered<TMSingleLine>([](TMSingleLine& e) {
                e.getpngbitmap();
                return e.Pngstream();
            }),
            BackgroundOf<TMSingleLine>(
                [](const TMSingleLine& e) -> const ElementBackground& { return e.Background(); })};
        k[3] = single;
        k[15] = single;
        k[4] = {PreviewSource::Element, Rendered<TMArtText>([](TMArtText& e) {
                    e.getpngbitmap();
                    return e.pngstream();
                }),
                BackgroundOf<TMArtText>(
                    [](const TMArtText& e) -> const ElementBackground& { return e.FBackground; })};
        k[5] = {PreviewSource::Element, Rendered<TMDateTimeN>([](TMDateTimeN& e) {
                    e.getpngbitmap(false);
                    return e.Pngstream();
                }),
                BackgroundOf<TMDateTimeN>(
                    [](const TMDateTimeN& e) -> const ElementBackground& { return e.FBackground; })};
        k[6] = {PreviewSource::Element, Rendered<TMTimer>([](TMTimer& e) {
                    e.getpngbitmap();
                    return e.Pngstream();
                }),
                BackgroundOf<TMTimer>(
                    [](const TMTimer& e) -> const ElementBackground& { return e.FBackground; })};
        k[7] = {PreviewSource::AreaName, nullptr, nullptr};
        k[8] = {
            PreviewSource::Element, Rendered<TMCell>([](TMCell& e) {
                e.getpngbitmap_new();
                return e.Pngstream();
            }),
            BackgroundOf<TMCell>([](const TMCell& e) -> const ElementBackground& { return e.Background(); })};
        // The drawn table arrives later (message 2029); until then the area's name.
        k[9] = {PreviewSource::Element, nullptr,
                BackgroundOf<TMDatabase>(
                    [](const TMDatabase& e) -> const ElementBackground& { return e.FBackground; })};
        k[11] = {PreviewSource::Element, Rendered<TMSensorTH>([](TMSensorTH& e) {
                     e.getpngbitmap(false);
                     return e.Pngstream();
                 }),
                 BackgroundOf<TMSensorTH>(
                     [](const TMSensorTH& e) -> const ElementBackground& { return e.FBackground; })};
        k[12] = {PreviewSource::Element, Rendered<TMWeather>([](TMWeather& e) {
                     e.getpngbitmap();
                     return e.Pngstream();
                 }),
                 BackgroundOf<TMWeather>(
                     [](const TMWeather& e) -> const ElementBackground& { return e.Background; })};
        k[16] = {PreviewSource::Element, Rendered<TMFlashText>([](TMFlashText& e) {
                     e.getpngbitmap();
                     return e.Pngstream();
                 }),
                 BackgroundOf<TMFlashText>(
                     [](const TMFlashText& e) -> const ElementBackground& { return e.Background(); })};
        k[17] = {PreviewSource::Element, Rendered<TMCopyarea>([](TMCopyarea& e) {
                     e.getpngbitmap();
                     return e.Pngstream();
                 }),
                 nullptr};
        return k;
    }();
    return kinds;
}

const KindPreview* KindOf(int32_t n) {
    const auto& kinds = Kinds();
    const auto it = kinds.find(n);
    return it == kinds.end() ? nullptr : &it->second;
}

}  // namespace

PreviewSource PreviewSourceOf(int32_t n) {
    const KindPreview* kind = KindOf(n);
    return kind ? kind->source : PreviewSource::None;
}

bool TakesElementBackground(int32_t n) {
    const KindPreview* kind = KindOf(n);
    return kind && kind->background;
}

const ElementBackground* ElementBackgroundOf(int32_t n, const TElement& element) {
    const KindPreview* kind = KindOf(n);
    return kind && kind->background ? kind->background(element) : nullptr;
}

namespace {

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

QByteArray Encode(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) png.clear();
    return png;
}

}  // namespace

bool TakesEditorPage(int32_t n) {
    return n == 2 || n == 3 || n == 8 || n == 15;
}

QByteArray ComposeEditorPage(const QByteArray& page, const kav::model::TElementContainer& area,
                             bool showframeborder) {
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
        if (background->FBkShowMode == kav::model::kBackgroundPicture) o.pictureFile = background->FBkPicName;
        o.fitMode = background->FBkPicShowMode;
    }
    return Encode(kav::model::BitmapToBackgroundPng(bitmap, o));
}

std::optional<kav::layers::TAreabackground> ElementLayerBackground(int32_t n, const TElement& element) {
    const ElementBackground* bg = ElementBackgroundOf(n, element);
    if (!bg || !bg->FBkground) return std::nullopt;
    kav::layers::TAreabackground out;
    out.FBkPicName = QString::fromStdString(bg->FBkPicName);
    out.FBkShowMode = bg->FBkShowMode;
    out.FBkPicShowMode = bg->FBkPicShowMode;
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
    const KindPreview* kind = KindOf(n);
    if (!kind || kind->source != PreviewSource::Element || !kind->render) return std::nullopt;
    element.SetWidth(area.Width());
    element.SetHeight(area.Height());
    element.SetBorderWith(area.BorderWidth());
    element.SetBorderColor(area.BorderColor());
    element.SetAlpha(area.Alpha());
    element.SetRotate(area.Rotate());
    try {
        std::optional<QByteArray> png = kind->render(element);
        if (png && png->isEmpty()) return std::nullopt;
        return png;
    } catch (const std::exception& e) {
        // A broken element must not take the editor down: its area shows its name instead.
        spdlog::warn("preview of element {} failed: {}", element.ElementName, e.what());
        return std::nullopt;
    }
}

}  // namespace kav::render::canvas
