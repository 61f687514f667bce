#pragma once
// Messages of the table editor's window (numbers private to it) and the record of the property
// dialog. All are sent synchronously: the change is complete when the sender's call returns.
#include <cstdint>

namespace kav::editors::celltable {

inline constexpr uint32_t WM_GRID_BORDER = 1214;    // wParam 0 button now down, 1 up; lParam button 0-9
inline constexpr uint32_t WM_GRID_COLOR = 1215;     // wParam 1 text, 2 grid line, 3 cells; lParam 0xAABBGGRR
inline constexpr uint32_t WM_GRID_SPLIT = 1216;     // wParam rows, lParam columns per split cell
inline constexpr uint32_t WM_GRID_NEW = 1217;       // wParam columns, lParam rows
inline constexpr uint32_t WM_GRID_PROPERTY = 1218;  // lParam: const TGridPropertyRec*
inline constexpr uint32_t WM_GRID_IMPORT = 1220;    // wParam columns, lParam rows (from the sheet picker)
inline constexpr uint32_t WM_SHEET_CLOSE = 1221;    // to the sheet picker: close

// What the property dialog hands over; 0 for both sizes leaves the cell sizes alone.
struct TGridPropertyRec {
    int32_t gridrowheight = 0;
    int32_t gridcolwidth = 0;
    int32_t GridLineWidth = 0;  // 0-3: lines 1-4 pixels wide
    int32_t HeaderCount = 0;    // 0-2
};

enum class GridColorTarget : uint32_t { Text = 1, GridLine = 2, Cells = 3 };

}  // namespace kav::editors::celltable
