#pragma once
// TFrm_Property's logic: the values handed in by the editor, the heading-row clamp and OK, which
// sends WM_GRID_PROPERTY with a TGridPropertyRec.
#include <QString>

#include <cstdint>

#include "platform/win/messages.h"
#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {

class PropertyDialog {
  public:
    explicit PropertyDialog(kav::win::WindowHandle editor) : editor_(editor) {}

    // Set by the editor before showing.
    int32_t GridLineWidth = 0;  // 0-3
    int32_t HeaderCount = 0;
    int32_t gridcolwidth = 0;
    int32_t gridrowheight = 0;

    static constexpr int32_t kMinColumnWidth = 8, kMaxColumnWidth = 1024;
    static constexpr int32_t kMinRowHeight = 10, kMaxRowHeight = 512;

    // Without a selected cell (a size of 0) both size boxes are disabled and send 0.
    bool SizesEnabled() const { return gridcolwidth != 0 && gridrowheight != 0; }
    // Every change of the header box: empty or above 2 becomes "0".
    static QString ClampHeaderText(const QString& text);
    // OK: {row height, column width, line-width index, header count}, sizes 0 when disabled.
    void Ok(int32_t lineWidthIndex, const QString& header, int32_t columnWidth, int32_t rowHeight) const;

  private:
    // --- UI thread only
    kav::win::WindowHandle editor_;
};

}  // namespace kav::editors::celltable
