#pragma once
// Every sheet of a workbook as a picture: the sheets' used ranges drawn as tables, black on white,
// saved as "<workbook name>_<sheet number>.bmp" in the program folder. Workbooks are read through
// LibreOffice; without it the user is told that no spreadsheet program is installed.
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/foundation/import/office_conversion.h"

namespace kav::foundation {

// The message shown when no spreadsheet program is installed.
inline constexpr const char* kExcelMissingMessage = "系统没有装入EXCEL程序！";

// Converts the workbook, sets `sheetCount` and writes one bitmap per sheet beside the program.
// Returns the first sheet's picture, or nothing when the workbook has no sheet or cannot be read.
// Without a converter the prompter shows kExcelMissingMessage, `sheetCount` is left as it is and
// nothing is returned.
std::optional<QImage> ExcelSheetsToBitmaps(const std::filesystem::path& workbook, int32_t& sheetCount,
                                           const OfficeConversion& converter, win::Prompter& prompter,
                                           win::Clock& clock = win::SystemClock());

}  // namespace kav::foundation
