// ".xls" through FreeXL: values and sheet names; the format keeps no column widths FreeXL reads, so
// every column has the default width.
#include <freexl.h>

#include <QDateTime>

#include <cstdint>
#include <string>

#include "player/editors/celltable/sheet/stored_workbook.h"

namespace kav::editors::celltable {

namespace {

// FreeXL gives dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS": back to a day number.
double DaySerial(const QString& text, unsigned char type) {
    const QDate epoch(1899, 12, 30);
    if (type == FREEXL_CELL_TIME) {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0;
    }
    if (type == FREEXL_CELL_DATE)
        return static_cast<double>(epoch.daysTo(QDate::fromString(text, Qt::ISODate)));
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return static_cast<double>(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// FreeXL makes room for every cell of a sheet's declared range when it opens the file, and a few
// bytes may declare 65536 rows by 256 columns on every sheet; so the ranges are read first and a
// workbook declaring more cells than this is refused.
constexpr std::uint64_t kMaxDeclaredCells = 4'000'000;

void CheckDeclaredCells(const std::filesystem::path& file) {
    const void* info = nullptr;
    const int opened = freexl_open_info(file.c_str(), &info);
    struct Closer {
        const void* h;
        ~Closer() {
            if (h) freexl_close(h);
        }
    } closer{info};
    if (opened != FREEXL_OK) return;  // the full open fails and says so
    unsigned int count = 0;
    if (freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return;
    std::uint64_t cells = 0;
    for (unsigned int s = 0; s < count && s <= 0xFFFF; ++s) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(info, static_cast<unsigned short>(s)) == FREEXL_OK &&
            freexl_worksheet_dimensions(info, &rows, &columns) == FREEXL_OK)
            cells += std::uint64_t{rows} * columns;
        if (cells > kMaxDeclaredCells)
            throw WorkbookError("the workbook " + file.string() + " declares more than " +
                                std::to_string(kMaxDeclaredCells) + " cells; it is not read");
    }
}

class XlsWorkbook final : public StoredWorkbook {
  public:
    explicit XlsWorkbook(const std::filesystem::path& file) {
        CheckDeclaredCells(file);
        const void* handle = nullptr;
        if (freexl_open(file.c_str(), &handle) != FREEXL_OK) {
            if (handle) freexl_close(handle);
            throw WorkbookError("cannot read " + file.string() + " as an .xls workbook");
        }
        struct Closer {
            const void* h;
            ~Closer() { freexl_close(h); }
        } closer{handle};
        unsigned int count = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            throw WorkbookError("cannot list the sheets of " + file.string());
        for (unsigned int s = 0; s < count; ++s) {
            StoredSheet sheet;
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK && name)
                sheet.name = QString::fromUtf8(name);
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) == FREEXL_OK &&
                freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
                for (unsigned int r = 0; r < rows; ++r)
                    for (unsigned short c = 0; c < columns; ++c) {
                        FreeXL_CellValue value;
                        if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) continue;
                        SheetCell cell;
                        switch (value.type) {
                            case FREEXL_CELL_INT:
                                cell.type = SheetCellType::Float;
                                cell.number = value.value.int_value;
                                break;
                            case FREEXL_CELL_DOUBLE:
                                cell.type = SheetCellType::Float;
                                cell.number = value.value.double_value;
                                break;
                            case FREEXL_CELL_TEXT:
                            case FREEXL_CELL_SST_TEXT:
                                cell.type = SheetCellType::String;
                                cell.text = QString::fromUtf8(value.value.text_value);
                                break;
                            case FREEXL_CELL_DATE:
                            case FREEXL_CELL_DATETIME:
                            case FREEXL_CELL_TIME:
                                cell.type = SheetCellType::Float;
                                cell.dateFormat = true;
                                cell.number =
                                    DaySerial(QString::fromUtf8(value.value.text_value), value.type);
                                break;
                            default:
                                continue;  // no value
                        }
                        sheet.Put(static_cast<int>(r), c, std::move(cell));
                    }
            }
            sheets_.push_back(std::move(sheet));
        }
    }
};

}  // namespace

std::unique_ptr<Workbook> OpenXlsWorkbook(const std::filesystem::path& file) {
    return std::make_unique<XlsWorkbook>(file);
}

}  // namespace kav::editors::celltable
