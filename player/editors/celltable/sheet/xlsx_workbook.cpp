// ".xlsx": a zip of XML parts. The workbook part lists the sheets and their relationship ids, the
// relationships name each sheet's part, the shared strings hold the text cells, the styles tell
// which number formats are dates.
#include <archive.h>
#include <archive_entry.h>
#include <pugixml.hpp>

#include <QString>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "player/editors/celltable/sheet/stored_workbook.h"

namespace kav::editors::celltable {

namespace {

using Parts = std::map<std::string, std::string>;

Parts ReadZip(const std::filesystem::path& file) {
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK)
        throw WorkbookError("cannot open " + file.string() + ": " + archive_error_string(reader.get()));
    Parts parts;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        const std::string name = archive_entry_pathname(entry);
        if (name.size() < 4 ||
            (name.substr(name.size() - 4) != ".xml" && name.substr(name.size() - 5) != ".rels"))
            continue;
        std::string data;
        char buffer[64 * 1024];
        la_ssize_t got = 0;
        while ((got = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0)
            data.append(buffer, static_cast<size_t>(got));
        if (got < 0)
            throw WorkbookError("damaged workbook " + file.string() + ": " +
                                archive_error_string(reader.get()));
        parts[name] = std::move(data);
    }
    if (!parts.contains("xl/workbook.xml")) throw WorkbookError(file.string() + " is no .xlsx workbook");
    return parts;
}

pugi::xml_document ParsePart(const Parts& parts, const std::string& name) {
    pugi::xml_document doc;
    auto it = parts.find(name);
    if (it != parts.end()) doc.load_buffer(it->second.data(), it->second.size());
    return doc;
}

// The text of a string item: its <t> or the <t> of its runs.
std::string ItemText(const pugi::xml_node& item) {
    std::string text;
    if (auto t = item.child("t")) return t.text().get();
    for (auto run : item.children("r"))
        text += run.child("t").text().get();
    return text;
}

// The largest sheet the format allows.
constexpr int kMaxColumns = 16384;
constexpr long kMaxRows = 1048576;

// "AB12" to 0-based column and row; false for anything else or outside the format's sheet.
bool ParseReference(const char* ref, int& column, int& row) {
    column = 0;
    const char* p = ref;
    while (*p >= 'A' && *p <= 'Z') {
        column = column * 26 + (*p++ - 'A' + 1);
        if (column > kMaxColumns) return false;
    }
    if (p == ref || column == 0 || *p < '1' || *p > '9') return false;
    --column;
    char* end = nullptr;
    const long number = std::strtol(p, &end, 10);
    if (*end != '\0' || number < 1 || number > kMaxRows) return false;
    row = static_cast<int>(number - 1);
    return true;
}

// Number formats shown as dates or times: the built-in ids and custom codes with date or time
// letters outside quotes and brackets.
bool IsDateFormatCode(const std::string& code) {
    bool quoted = false;
    int bracket = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (ch == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == '\\')
            ++i;
        else if (ch == '[')
            ++bracket;
        else if (ch == ']')
            --bracket;
        else if (bracket == 0 && std::string("dmyhsDMYHS").find(ch) != std::string::npos)
            return true;
    }
    return false;
}

bool IsBuiltInDate(int id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) ||
           (id >= 50 && id <= 58);
}

class XlsxWorkbook final : public StoredWorkbook {
  public:
    explicit XlsxWorkbook(const std::filesystem::path& file) {
        const Parts parts = ReadZip(file);
        const std::vector<std::string> shared = SharedStrings(parts);
        const std::vector<bool> dateStyles = DateStyles(parts);
        const pugi::xml_document rels = ParsePart(parts, "xl/_rels/workbook.xml.rels");
        std::map<std::string, std::string> targets;
        for (auto rel : rels.child("Relationships").children("Relationship")) {
            std::string target = rel.attribute("Target").value();
            if (!target.empty() && target[0] == '/')
                target = target.substr(1);
            else
                target = "xl/" + target;
            targets[rel.attribute("Id").value()] = target;
        }
        const pugi::xml_document book = ParsePart(parts, "xl/workbook.xml");
        for (auto node : book.child("workbook").child("sheets").children("sheet")) {
            StoredSheet sheet;
            sheet.name = QString::fromUtf8(node.attribute("name").value());
            const auto it = targets.find(node.attribute("r:id").value());
            if (it != targets.end()) ReadSheet(parts, it->second, shared, dateStyles, sheet);
            sheets_.push_back(std::move(sheet));
        }
    }

  private:
    static std::vector<std::string> SharedStrings(const Parts& parts) {
        std::vector<std::string> out;
        const pugi::xml_document doc = ParsePart(parts, "xl/sharedStrings.xml");
        for (auto si : doc.child("sst").children("si"))
            out.push_back(ItemText(si));
        return out;
    }

    static std::vector<bool> DateStyles(const Parts& parts) {
        const pugi::xml_document doc = ParsePart(parts, "xl/styles.xml");
        const pugi::xml_node sheet = doc.child("styleSheet");
        std::set<int> customDates;
        for (auto f : sheet.child("numFmts").children("numFmt"))
            if (IsDateFormatCode(f.attribute("formatCode").value()))
                customDates.insert(f.attribute("numFmtId").as_int());
        std::vector<bool> out;
        for (auto xf : sheet.child("cellXfs").children("xf")) {
            const int id = xf.attribute("numFmtId").as_int();
            out.push_back(IsBuiltInDate(id) || customDates.contains(id));
        }
        return out;
    }

    static void ReadSheet(const Parts& parts, const std::string& part, const std::vector<std::string>& shared,
                          const std::vector<bool>& dateStyles, StoredSheet& sheet) {
        const pugi::xml_document doc = ParsePart(parts, part);
        const pugi::xml_node ws = doc.child("worksheet");
        const pugi::xml_node format = ws.child("sheetFormatPr");
        if (auto w = format.attribute("defaultColWidth"))
            sheet.defaultWidth = ColumnWidthPixels(w.as_double());
        else if (auto b = format.attribute("baseColWidth"))
            sheet.defaultWidth = ColumnWidthPixels(b.as_double() + 5.0 / 7.0 + 0.43);
        for (auto col : ws.child("cols").children("col")) {
            const int first = col.attribute("min").as_int() - 1, last = col.attribute("max").as_int() - 1;
            if (first < 0 || last < first || last - first > 16384 || !col.attribute("width")) continue;
            const int pixels =
                col.attribute("hidden").as_bool() ? 0 : ColumnWidthPixels(col.attribute("width").as_double());
            for (int c = first; c <= last; ++c)
                sheet.widths[c] = pixels;
        }
        // Rows and cells may leave out their positions: they then follow the previous one.
        int nextRow = 0;
        for (auto row : ws.child("sheetData").children("row")) {
            const long rowNumber = row.attribute("r").as_llong(nextRow + 1);
            if (rowNumber < 1 || rowNumber > kMaxRows) continue;
            const int r = static_cast<int>(rowNumber - 1);
            nextRow = r + 1;
            int nextColumn = 0;
            for (auto c : row.children("c")) {
                int column = nextColumn, cellRow = r;
                if (c.attribute("r") && !ParseReference(c.attribute("r").value(), column, cellRow)) continue;
                if (column >= kMaxColumns) continue;
                nextColumn = column + 1;
                sheet.Put(cellRow, column, ReadCell(c, shared, dateStyles));
            }
        }
    }

    static SheetCell ReadCell(const pugi::xml_node& c, const std::vector<std::string>& shared,
                              const std::vector<bool>& dateStyles) {
        SheetCell cell;
        const std::string type = c.attribute("t").value();
        const bool formula = static_cast<bool>(c.child("f"));
        const pugi::xml_node value = c.child("v");
        const size_t style = c.attribute("s").as_uint();
        if (type == "s") {
            cell.type = SheetCellType::String;
            const size_t index = value.text().as_uint();
            if (index < shared.size()) cell.text = QString::fromStdString(shared[index]);
        } else if (type == "inlineStr") {
            cell.type = SheetCellType::String;
            cell.text = QString::fromStdString(ItemText(c.child("is")));
        } else if (type == "str") {
            cell.type = formula ? SheetCellType::StringFormula : SheetCellType::String;
            cell.text = QString::fromUtf8(value.text().get());
        } else if (type == "b") {
            cell.type = formula ? SheetCellType::BooleanFormula : SheetCellType::Boolean;
        } else if (type == "e") {
            cell.type = formula ? SheetCellType::ErrorFormula : SheetCellType::Error;
        } else if (!value && !formula) {
            cell.type = SheetCellType::Blank;
        } else {
            cell.type = formula ? SheetCellType::FloatFormula : SheetCellType::Float;
            cell.number = value.text().as_double();
            cell.dateFormat = style < dateStyles.size() && dateStyles[style];
        }
        return cell;
    }
};

}  // namespace

int ColumnWidthPixels(double characters) {
    // The file's unit is the width of a digit of the default font (7 pixels) with the cell's padding.
    constexpr double digit = 7;
    const double pixels = std::trunc(((256 * characters + std::trunc(128 / digit)) / 256) * digit);
    return std::max(0, static_cast<int>(pixels));
}

std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::filesystem::path& file) {
    return std::make_unique<XlsxWorkbook>(file);
}

}  // namespace kav::editors::celltable
