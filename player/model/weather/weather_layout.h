#pragma once
// Layout of the weather text for the weather element: the document built from the text lines and
// the icon, and the four layouts (first page, page stack, one-line strip for preview and play).
#include <QColor>
#include <QImage>
#include <QStringList>
#include <cstdint>

#include "player/foundation/richtext/rich_document.h"
#include "player/model/clock/element_font.h"

namespace kav::model {

// One paragraph per entry of `paragraphs`, in `font` and `textColour` on black, left aligned,
// hard-edged; preceded by a paragraph holding `icon` on black when it is not null. With
// `singleLine` no paragraph wraps.
kav::foundation::RichDocument BuildWeatherDocument(const QStringList& paragraphs, const ElementFont& font,
                                                   QColor textColour, const QImage& icon, bool singleLine);

struct WeatherLayout {
    QImage image;       // black where nothing is drawn
    int32_t count = 0;  // pages
    int32_t rest = 0;   // blank length of the last page (play)
};

// Page 1 of the document in pages of w x h; count = number of pages.
WeatherLayout RenderFirstPage(kav::foundation::RichDocument& document, int32_t w, int32_t h);
// Every page, top to bottom, in bands of height h. Direction 26 lays the document out as one
// continuous page and gives the blank below it as rest.
WeatherLayout RenderPageStack(kav::foundation::RichDocument& document, int32_t w, int32_t h,
                              int32_t direction);
// The unwrapped lines side by side, each centred in h; the image is as wide as the items together
// (w when there are none); count = pages of width w, rest = width used on the last page.
WeatherLayout RenderStrip(kav::foundation::RichDocument& document, int32_t w, int32_t h);

}  // namespace kav::model
