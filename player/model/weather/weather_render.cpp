/*
 * Renders the weather element as a colour image and a mask and combines the two into a PNG. Render
 * takes its text from getweathertext, lays it out twice through the weather layout functions, and
 * leaves the image, the PNG bytes and the page count in members. The remaining methods each start
 * a Render in its preview or play form.
 */
#include <QBuffer>
#include <QPainter>
#include <QStringList>
#include <stdexcept>

#include "platform/win/resources.h"
#include "player/model/clock/mask_png.h"
#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/weather/weather_element.h"
#include "player/model/weather/weather_layout.h"

namespace kav::model {

namespace {

// The text's lines; a line break at the very end opens no further line.
QStringList TextLines(const QString& text) {
    // "a\r\nb\r\n" splits into "a", "b" and an empty string, and the last is dropped. Only one is
    // dropped, so a blank line before it survives, and an empty text still yields one empty line.
    QStringList lines = text.split("\r\n");
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QImage LoadIcon(const std::string& name) {
    const auto bytes = kav::win::LoadResource(name, "file");
    QImage icon;
    if (!bytes || !icon.loadFromData(bytes->data(), static_cast<int>(bytes->size())))
        throw std::runtime_error("weather icon resource not found: " + name);
    return icon;
}

}  // namespace

void TMWeather::Render(bool play) {
    fplaycount = 0;
    if (play) flastblank = 0;
    // This has to run before the icon is chosen, because getweathertext also sets or clears
    // FIocnName.
    const QString text = QString::fromStdString(getweathertext());
    const QSize inner = InnerSize();
    const int w = inner.width(), h = inner.height();
    const QImage icon =
        FShow_today_Weathericons && FShow_mode_Today && !FIocnName.empty() ? LoadIcon(FIocnName) : QImage();
    const bool single = FShowMultLine == 0;
    const QStringList paragraphs = single ? QStringList{text} : TextLines(text);
    auto colourDoc = BuildWeatherDocument(paragraphs, FMFont, ColorFromBgr(FMFont.color), icon, single);
    // Same paragraphs and font as the colour document, so both lay out alike and the mask's white
    // glyphs cover the coloured ones.
    auto maskDoc = BuildWeatherDocument(paragraphs, FMFont, Qt::white, icon, single);

    QImage colour, mask;
    if (!play) {
        // The preview is exactly one window in size: a longer strip is clipped at w, and a shorter
        // one leaves black.
        colour = QImage(w, h, QImage::Format_RGB888);
        colour.fill(Qt::black);
        mask = colour.copy();
        const WeatherLayout c = single ? RenderStrip(colourDoc, w, h) : RenderFirstPage(colourDoc, w, h);
        const WeatherLayout m = single ? RenderStrip(maskDoc, w, h) : RenderFirstPage(maskDoc, w, h);
        QPainter(&colour).drawImage(0, 0, c.image);
        QPainter(&mask).drawImage(0, 0, m.image);
        fplaycount = c.count;
    } else {
        const WeatherLayout c =
            single ? RenderStrip(colourDoc, w, h) : RenderPageStack(colourDoc, w, h, FDirection);
        const WeatherLayout m =
            single ? RenderStrip(maskDoc, w, h) : RenderPageStack(maskDoc, w, h, FDirection);
        colour = c.image;
        mask = m.image;
        // Whole windows only: a strip 250 wide with w = 100 gives 2, and the 50 left over is what
        // c.rest reports. A page stack is a multiple of h high, so there the division is exact.
        fplaycount = single ? colour.width() / w : colour.height() / h;
        flastblank = c.rest;
        FResultbmp = colour.copy();
    }
    fpngshowimage = MaskCreatePNG(colour, mask, false);
    fpngstream = EncodePng(fpngshowimage);
}

void TMWeather::getpngbitmap() {
    fplaying = false;
    Render(false);
}

void TMWeather::getplaybitmap() {
    Render(true);
}

QImage TMWeather::GetBitmap(bool onplay) {
    fplaying = onplay;
    Render(false);
    return FTextBitmap;
}

QByteArray TMWeather::GetBitmapSteam() {
    Render(false);
    // Cleared first, so a null bitmap returns an empty array and not the bytes of an earlier call.
    fshowedstream.clear();
    if (!FTextBitmap.isNull()) {
        QBuffer buffer(&fshowedstream);
        buffer.open(QIODevice::WriteOnly);
        FTextBitmap.save(&buffer, "BMP");
    }
    return fshowedstream;
}

}  // namespace kav::model
