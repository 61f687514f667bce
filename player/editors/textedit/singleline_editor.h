#pragma once
// TFrm_edittxts's and TFrm_edittxtsVti's logic without widgets: the single-line page editors. The
// text is one paragraph that never wraps; after every change it is laid out as one strip, the page of
// the page box is cut out of it and sent, centred in the area (turned to read downwards for vertical
// text). The document is written as ".orvs" on close.
#include <QImage>

#include <cstdint>

#include "player/editors/textedit/page_editor_core.h"

namespace kav::editors::textedit {

// Pages of a line `lineLength` pixels long shown `pageLength` at a time: rounded up, at least 1.
int32_t SingleLinePageCount(int64_t lineLength, int32_t pageLength);
// Left edge of the vertical column (the turned strip, `stripHeight` wide) centred in the area.
constexpr int32_t VerticalColumnLeft(int32_t areaWidth, int32_t stripHeight) {
    return (areaWidth - stripHeight) / 2;
}

// Effects of the vertical kind from this index on are continuous movements.
inline constexpr int32_t kFirstContinuousEffect = 25;

class SingleLineEditor : public PageEditorCore {
  public:
    using PageEditorCore::PageEditorCore;

    // --- the vertical editor's settings (set by the opener)
    bool vertical = false;
    int32_t ed_align = 1;  // the item's alignment: 0 top, 1 middle, 2 bottom of the column
    int32_t ed_stunt = 0;  // the item's effect: below 25 page transitions, 25 and 26 continuous

    void Refresh() override;
    // The page box: blank is "1", 0 or less shows the last page, beyond the count shows page 1.
    QString PageBoxChanged(const QString& text) override;
    bool OneLine() const override { return true; }
    bool FontAppliesToAll() const override { return vertical; }

    // Lays the strip out, renders page `page` into the area picture and sends it.
    void OpenRtfStream(int32_t page);
    // The last page sent (ed_showwidth x ed_showheight, alpha from the mask).
    const QImage& LastPage() const { return lastPage_; }
    // Height of the tallest line piece (the strip's height).
    int32_t maxshowheight = 0;
    // Length of the text as one line.
    int64_t TextLength() const { return textLength_; }

  protected:
    int32_t ConfirmedFontSize(const QString& text) const override;
    void AfterLoad() override;

  private:
    // The page length along the line: the area's width, or its height for vertical text.
    int32_t PageLength() const { return vertical ? ed_showheight : ed_showwidth; }
    void Measure();

    // --- UI thread only
    int64_t textLength_ = 0;
    QImage lastPage_;
};

}  // namespace kav::editors::textedit
