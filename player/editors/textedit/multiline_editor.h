#pragma once
// TFrm_edittxtf's logic without widgets: the multi-line page editor. Its column is as wide as the
// element, the pages are the element's inner size, every change sends page 1 (or the page of the
// page box) and the document is written as ".orvf" on close. Tests drive this class directly.
#include <cstdint>

#include "player/editors/textedit/page_editor_core.h"
#include "player/editors/textpreview/text_page_render.h"

namespace kav::editors::textedit {

class MultiLineEditor : public PageEditorCore {
  public:
    using PageEditorCore::PageEditorCore;

    void Refresh() override;
    QString PageBoxChanged(const QString& text) override;
    // Renders page `page` (page 1 when out of range) and sends it; returns the page count.
    int32_t OpenRtfStream(int32_t w, int32_t h, int32_t page);

  private:
    // --- UI thread only
    kav::editors::textpreview::TextPageRenderer renderer_;
};

}  // namespace kav::editors::textedit
