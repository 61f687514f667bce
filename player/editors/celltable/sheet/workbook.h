#pragma once
// A spreadsheet workbook as the sheet import reads it: sheet names, each sheet's used range, its
// cells' types and values, and its column widths in pixels. ".xlsx" through our own reader over
// libarchive and pugixml, ".xls" through FreeXL (values only: its column widths are the default).
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace kav::editors::celltable {

enum class SheetCellType {
    None,
    Blank,
    Boolean,
    Error,
    String,
    Float,
    FloatFormula,
    StringFormula,
    BooleanFormula,
    ErrorFormula,
};

struct SheetCell {
    SheetCellType type = SheetCellType::None;
    QString text;             // strings, and string formula results
    double number = 0;        // floats and float formula results
    bool dateFormat = false;  // the cell's number format shows a date or a time
};

// First and last used row and column, 0-based; all 0 for a sheet without cells.
struct SheetRange {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

// Why a workbook is not read. The windows say it in the interface language; what() keeps the
// reader's own words for the log.
enum class WorkbookFault {
    NotAWorkbook,     // its first bytes are not those of its kind (an empty file, a text named .xlsx)
    Damaged,          // of its kind, but its parts do not hold together
    UnpacksTooLarge,  // unpacks to more than limit() megabytes
    TooManyCells,     // holds or declares more than limit() cells
    TooMuchText,      // holds more than limit() characters of text
    OutOfMemory,      // needs more memory than there is
    Missing,          // there is no such file
    NoPermission,     // the user may not read it
    Unreadable,       // cannot be read for another reason, which what() names
};

class WorkbookError : public std::runtime_error {
  public:
    WorkbookError(WorkbookFault fault, std::filesystem::path file, const std::string& what,
                  std::uint64_t limit = 0)
        : std::runtime_error(what), fault_(fault), file_(std::move(file)), limit_(limit) {}
    WorkbookFault fault() const { return fault_; }
    const std::filesystem::path& file() const { return file_; }
    // The bound passed, for the faults that name one.
    std::uint64_t limit() const { return limit_; }

  private:
    WorkbookFault fault_;
    std::filesystem::path file_;
    std::uint64_t limit_;
};

class NotAWorkbookError : public WorkbookError {
  public:
    explicit NotAWorkbookError(const std::filesystem::path& file)
        : WorkbookError(WorkbookFault::NotAWorkbook, file, "not a workbook: " + file.string()) {}
};

class Workbook {
  public:
    virtual ~Workbook() = default;
    virtual int SheetCount() const = 0;
    virtual QString SheetName(int sheet) const = 0;
    virtual SheetRange Dimensions(int sheet) const = 0;
    virtual SheetCell Cell(int sheet, int column, int row) const = 0;
    virtual int ColumnPixelWidth(int sheet, int column) const = 0;
};

// Opens a workbook by its extension (".xlsx", else ".xls"). Throws WorkbookError when the file
// cannot be read as one.
std::unique_ptr<Workbook> OpenWorkbook(const std::filesystem::path& file);
std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::filesystem::path& file);
std::unique_ptr<Workbook> OpenXlsWorkbook(const std::filesystem::path& file);

// The text a cell becomes in the table: strings as they are, floats in the general format (a
// small number in plain decimals, never with a negative exponent), dates and times in the locale's
// short format (the time left out at midnight), formula floats in the general format; blank,
// Boolean and error cells give empty text.
QString SheetCellText(const SheetCell& cell);
// The general format of a float: up to 15 significant digits, an exponent ("1.5E20") only for
// large or small magnitudes.
QString GeneralFloatText(double value);

// Pixel width of a column of `characters` character widths (the file's unit) in the default font.
int ColumnWidthPixels(double characters);
// Pixel width of a column without a width of its own.
inline constexpr int kDefaultColumnPixels = 64;

}  // namespace kav::editors::celltable
