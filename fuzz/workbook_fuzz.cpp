// Workbooks as the table import opens them: ".xls" (by its compound-file signature) or ".xlsx".
// Whatever the bytes, the reader answers with a workbook or a WorkbookError, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "player/editors/celltable/sheet/workbook.h"
#include "testing/temp_program_folder.h"

// FreeXL is not built with the sanitizers: only its calls into the C library (memcpy, iconv) are
// checked, and on crafted files it reads past its buffers there (a record's string length or a
// directory entry's name length taken as it stands). It runs in the reading child, where such a fault
// only makes the file one that cannot be read; this target checks that boundary and our own code,
// which the sanitizers still watch in the child, not FreeXL.
extern "C" const char* __asan_default_suppressions() {
    return "interceptor_via_lib:libfreexl.so\n";
}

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
