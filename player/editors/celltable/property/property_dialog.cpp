/*
 * Turns the property dialog's raw inputs into a grid record held within the allowed ranges and
 * sends it to the editor window.
 */
#include "player/editors/celltable/property/property_dialog.h"

#include <algorithm>

namespace kav::editors::celltable {

QString PropertyDialog::ClampHeaderText(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // A count above the limit falls to 0, not to the limit: "2" stays, "3" gives "0".
    if (text.isEmpty() || !ok || value > 2) return QStringLiteral("0");
    return text;
}

void PropertyDialog::Ok(int32_t lineWidthIndex, const QString& header, int32_t columnWidth,
                        int32_t rowHeight) const {
    TGridPropertyRec rec;
    const bool sizes = SizesEnabled();
    rec.gridrowheight = sizes ? std::clamp(rowHeight, kMinRowHeight, kMaxRowHeight) : 0;
    rec.gridcolwidth = sizes ? std::clamp(columnWidth, kMinColumnWidth, kMaxColumnWidth) : 0;
    rec.GridLineWidth = std::clamp(lineWidthIndex, 0, 3);
    rec.HeaderCount = ClampHeaderText(header).toInt();
    // The record is a local, so its address is valid only until this method returns.
    kav::win::SendMessage(editor_, WM_GRID_PROPERTY, 0, reinterpret_cast<kav::win::LParam>(&rec));
}

}  // namespace kav::editors::celltable
