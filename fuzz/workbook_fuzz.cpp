// Workbooks as the table import opens them: ".xls" (by its compound-file signature) or ".xlsx".
// Whatever the bytes, the reader answers with a workbook or a WorkbookError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "player/editors/celltable/sheet/workbook.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    static const unsigned char kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0};
    const bool xls =
        size >= sizeof kCompoundFile && std::memcmp(data, kCompoundFile, sizeof kCompoundFile) == 0;
    const auto file = folder / (xls ? "input.xls" : "input.xlsx");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    using namespace kav::editors::celltable;
    try {
        const auto book = OpenWorkbook(file);
        for (int s = 0; s < book->SheetCount(); ++s) {
            const SheetRange r = book->Dimensions(s);
            if (r.firstRow > r.lastRow || r.firstColumn > r.lastColumn) __builtin_trap();
            (void)SheetCellText(book->Cell(s, r.lastColumn, r.lastRow));
            (void)book->ColumnPixelWidth(s, r.firstColumn);
        }
    } catch (const WorkbookError&) {
        return 0;
    }
    return 0;
}
