#pragma once
// A workbook read whole into memory: what both file readers fill.
#include <map>
#include <utility>
#include <vector>

#include "player/editors/celltable/sheet/workbook.h"

namespace kav::editors::celltable {

struct StoredSheet {
    QString name;
    std::map<std::pair<int, int>, SheetCell> cells;  // (row, column)
    std::map<int, int> widths;                       // column to pixels
    int defaultWidth = kDefaultColumnPixels;
    SheetRange range;
    bool used = false;

    // Stores a cell and widens the used range to it.
    void Put(int row, int column, SheetCell cell);
};

class StoredWorkbook : public Workbook {
  public:
    int SheetCount() const override { return static_cast<int>(sheets_.size()); }
    QString SheetName(int sheet) const override { return At(sheet).name; }
    SheetRange Dimensions(int sheet) const override { return At(sheet).range; }
    SheetCell Cell(int sheet, int column, int row) const override;
    int ColumnPixelWidth(int sheet, int column) const override;

  protected:
    const StoredSheet& At(int sheet) const;
    // Filled by the reader's constructor, read-only afterwards.
    std::vector<StoredSheet> sheets_;
};

}  // namespace kav::editors::celltable
