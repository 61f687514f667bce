#pragma once
// TFrm_New's logic: the column box (1-10, 3) and the row box (1-100, 3) with their clamps, and OK,
// which sends WM_GRID_NEW to the editor.
#include <QString>

#include <cstdint>

#include "platform/win/messages.h"

namespace kav::editors::celltable {

class NewTableDialog {
  public:
    static constexpr int32_t kMaxColumns = 10;
    static constexpr int32_t kMaxRows = 100;

    explicit NewTableDialog(kav::win::WindowHandle editor) : editor_(editor) {}

    // On key release: empty becomes "3", above the maximum the maximum; otherwise the text stays.
    static QString ClampColumnsText(const QString& text);
    static QString ClampRowsText(const QString& text);
    // OK: both counts clamped once more and sent.
    void Ok(const QString& columns, const QString& rows) const;

  private:
    // --- UI thread only
    kav::win::WindowHandle editor_;
};

}  // namespace kav::editors::celltable
