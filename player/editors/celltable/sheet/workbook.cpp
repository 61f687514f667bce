/*
 * Opens a spreadsheet file and turns its cells into text. Opening runs in stages: the file must be
 * readable, its first bytes must fit its extension, and then the matching reader loads it, with
 * any standard exception turned into a WorkbookError. The readers fill sheets through Put, which
 * also tracks the used range, and later lookups are answered from that stored data without going
 * back to the file. The text functions work on a single cell and need no workbook.
 */
#include "player/editors/celltable/sheet/workbook.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "player/editors/celltable/sheet/stored_workbook.h"

namespace kav::editors::celltable {

// A second cell at the same position replaces the first. The range only ever grows, and blank
// cells count towards it.
void StoredSheet::Put(int row, int column, SheetCell cell) {
    cells[{row, column}] = std::move(cell);
    if (!used) {
        // The first cell sets all four bounds, because the minimum against the initial zeros would
        // pin the range to A1. C3 then E7 gives rows 2 to 6 and columns 2 to 4.
        range = {row, row, column, column};
        used = true;
        return;
    }
    range.firstRow = std::min(range.firstRow, row);
    range.lastRow = std::max(range.lastRow, row);
    range.firstColumn = std::min(range.firstColumn, column);
    range.lastColumn = std::max(range.lastColumn, column);
}

const StoredSheet& StoredWorkbook::At(int sheet) const {
    if (sheet < 0 || sheet >= SheetCount())
        throw WorkbookError(WorkbookFault::Unreadable, {}, "no sheet " + std::to_string(sheet));
    return sheets_[static_cast<size_t>(sheet)];
}

// Takes column before row, while the map key is row first. A position never stored gives type
// None, which differs from a stored Blank.
SheetCell StoredWorkbook::Cell(int sheet, int column, int row) const {
    const auto& cells = At(sheet).cells;
    const auto it = cells.find({row, column});
    return it == cells.end() ? SheetCell{} : it->second;
}

// A stored width of 0, as a hidden .xlsx column has, is returned as it is and not replaced by the
// default.
int StoredWorkbook::ColumnPixelWidth(int sheet, int column) const {
    const StoredSheet& s = At(sheet);
    const auto it = s.widths.find(column);
    return it == s.widths.end() ? s.defaultWidth : it->second;
}

namespace {

// A file that is not there or may not be read is named as such before any reader looks at it.
void CheckReadable(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        const std::string what =
            "cannot open " + file.string() + ": " + std::generic_category().message(error);
        if (error == ENOENT || error == ENOTDIR) throw WorkbookError(WorkbookFault::Missing, file, what);
        if (error == EACCES || error == EPERM) throw WorkbookError(WorkbookFault::NoPermission, file, what);
        throw WorkbookError(WorkbookFault::Unreadable, file, what);
    }
    ::close(fd);
    // Opening a directory for reading succeeds, so the type needs its own check. The error_code
    // overload returns false on failure instead of throwing, which ends in the same refusal.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
        throw WorkbookError(WorkbookFault::Unreadable, file, "cannot open " + file.string() + ": not a file");
}

// Whether the file starts as a workbook of its kind does: a zip member (.xlsx) or a compound file
// (.xls).
bool StartsAsWorkbook(const std::filesystem::path& file, bool xlsx) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened here is passed on, so that the reader reports the real cause
    // and it is not called a non-workbook.
    if (!in) return true;
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    // Only the bytes really read are compared, so an empty or shorter file fails the match.
    const std::string_view got(head.data(), static_cast<std::size_t>(in.gcount()));
    if (xlsx) return got.starts_with(std::string_view("PK\x03\x04", 4));
    return got == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

}  // namespace

std::unique_ptr<Workbook> OpenWorkbook(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Makes ".XLSX" match too. The unsigned char parameter matters: tolower is undefined for
    // negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    CheckReadable(file);
    if (!StartsAsWorkbook(file, extension == ".xlsx")) throw NotAWorkbookError(file);
    // Whatever goes wrong inside a reader leaves it as a refusal with a message.
    try {
        if (extension == ".xlsx") return OpenXlsxWorkbook(file);
        return OpenXlsWorkbook(file);
    } catch (const WorkbookError&) {
        // Must precede the std::exception handler, a base of this type, or every specific fault
        // would turn into Damaged. The same holds for bad_alloc below.
        throw;
    } catch (const std::bad_alloc&) {
        throw WorkbookError(
            WorkbookFault::OutOfMemory, file,
            "the workbook " + file.string() + " needs more memory than there is; it is not read");
    } catch (const std::exception& error) {
        throw WorkbookError(WorkbookFault::Damaged, file,
                            "the workbook " + file.string() + " cannot be read: " + error.what());
    }
}

QString GeneralFloatText(double value) {
    char buffer[64];
    // %G switches to an exponent below 0.0001 and from 1E+15 up, and 15 digits hide binary noise:
    // 0.1 + 0.2 gives 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    const size_t e = text.find('E');
    if (e == std::string::npos) return QString::fromStdString(text);
    // "1.5E+20" as "1.5E20", "1E-05" as "1E-5".
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    // Drops leading zeros, "05" to "5", but the cap always leaves the last digit.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return QString::fromStdString(mantissa + "E" + (negative ? "-" : "") + exponent);
}

QString SheetCellText(const SheetCell& cell) {
    switch (cell.type) {
        case SheetCellType::String:
        case SheetCellType::StringFormula:
            return cell.text;
        case SheetCellType::FloatFormula:
            return GeneralFloatText(cell.number);
        case SheetCellType::Float: {
            if (cell.dateFormat) {
                // Day numbers count from 30 December 1899.
                const double days = std::floor(cell.number);
                const auto ms = static_cast<qint64>(std::llround((cell.number - days) * 86400000.0));
                const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
                // A fraction just under 1 can round up to 86400000 ms, which QTime would wrap to
                // midnight of the same day; the cap holds it at 23:59:59.999.
                const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(ms, 86399999)));
                QString text = QLocale().toString(date, QLocale::ShortFormat);
                if (time != QTime(0, 0))
                    text += QLatin1Char(' ') + QLocale().toString(time, QLocale::ShortFormat);
                return text;
            }
            const QString general = GeneralFloatText(cell.number);
            const qsizetype e = general.indexOf(QLatin1StringView("E-"));
            if (e < 0) return general;
            // Written out in fixed point with every significant digit of the mantissa kept.
            const QString mantissa = general.left(e);
            const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
            const int fraction = point < 0 ? 0 : static_cast<int>(mantissa.size() - point - 1);
            // For 1.25E-7 the exponent 7 plus 2 mantissa decimals makes 9 places: 0.000000125.
            const int decimals = general.mid(e + 2).toInt() + fraction;
            return QString::asprintf("%.*f", decimals, cell.number);
        }
        default:
            return {};
    }
}

}  // namespace kav::editors::celltable
