// ".xlsx": a zip of XML parts. The workbook part lists the sheets and their relationship ids, the
// relationships name each sheet's part, the shared strings hold the text cells, the styles tell
// which number formats are dates.
//
// A small zip may expand enormously, so nothing is read whole: the zip is walked twice (first the
// workbook, relationships, styles and shared strings, then the sheets), every unpacked byte counts
// against the workbook's expansion limit, the large parts (shared strings, sheets) are parsed as a
// stream while they unpack, and the cells and texts kept are capped.
#include <archive.h>
#include <archive_entry.h>
#include <pugixml.hpp>

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/limits/expansion_limit.h"
#include "player/editors/celltable/sheet/stored_workbook.h"

namespace kav::editors::celltable {

namespace {

// The largest sheet the format allows.
constexpr int kMaxColumns = 16384;
constexpr long kMaxRows = 1048576;
// What one workbook may keep: cells of all sheets, and characters of all texts (shared and inline).
constexpr std::size_t kMaxCells = 1'000'000;
constexpr std::size_t kMaxTextCharacters = 32u << 20;
// The parts read whole (workbook, relationships, styles) are small in any real workbook.
constexpr std::uint64_t kMaxWholePartBytes = 4u << 20;
// Deeper nesting than any workbook part has is refused before the parser's own stack grows.
constexpr int kMaxDepth = 64;
constexpr std::size_t kChunk = 64 * 1024;

std::uint64_t Megabytes(std::uint64_t bytes) {
    return (bytes + (1u << 20) - 1) >> 20;
}

// The fault of a file that does not open, by the system's error number.
WorkbookFault OpenFault(int error) {
    if (error == ENOENT || error == ENOTDIR) return WorkbookFault::Missing;
    if (error == EACCES || error == EPERM) return WorkbookFault::NoPermission;
    return WorkbookFault::Unreadable;
}

// The members of a zip, one after another, each unpacked in chunks against the budget.
class ZipWalk {
  public:
    ZipWalk(const std::filesystem::path& file, common::ExpansionBudget& budget)
        : file_(file), budget_(budget), reader_(archive_read_new(), &archive_read_free) {
        archive_read_support_format_zip(reader_.get());
        if (archive_read_open_filename(reader_.get(), file.c_str(), kChunk) != ARCHIVE_OK)
            throw WorkbookError(OpenFault(archive_errno(reader_.get())), file,
                                "cannot open " + file.string() + ": " + ErrorText());
    }

    // The next member's name; false at the end.
    bool Next(std::string& name) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(reader_.get(), &entry);
        if (r == ARCHIVE_EOF) return false;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            throw WorkbookError(WorkbookFault::Damaged, file_,
                                "damaged workbook " + file_.string() + ": " + ErrorText());
        const char* raw = archive_entry_pathname(entry);
        name = raw ? raw : "";
        declared_ = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        return true;
    }

    // Unpacks the current member into `sink`, at most `cap` bytes of it.
    void Read(std::uint64_t cap, const std::function<void(const char*, std::size_t)>& sink) {
        if (declared_ >= 0) CheckRoom(static_cast<std::uint64_t>(declared_), cap);
        std::uint64_t read = 0;
        std::vector<char> buffer(kChunk);
        la_ssize_t got = 0;
        while ((got = archive_read_data(reader_.get(), buffer.data(), buffer.size())) > 0) {
            read += static_cast<std::uint64_t>(got);
            CheckRoom(read, cap);
            if (!budget_.Take(static_cast<std::uint64_t>(got))) TooLarge();
            sink(buffer.data(), static_cast<std::size_t>(got));
        }
        if (got < 0)
            throw WorkbookError(WorkbookFault::Damaged, file_,
                                "damaged workbook " + file_.string() + ": " + ErrorText());
    }

    std::string ReadWhole() {
        std::string data;
        Read(kMaxWholePartBytes, [&](const char* bytes, std::size_t size) { data.append(bytes, size); });
        return data;
    }

  private:
    void CheckRoom(std::uint64_t bytes, std::uint64_t cap) const {
        if (bytes > cap || !budget_.Fits(bytes)) TooLarge();
    }
    [[noreturn]] void TooLarge() const {
        throw WorkbookError(WorkbookFault::UnpacksTooLarge, file_,
                            "the workbook " + file_.string() + " unpacks to more than " +
                                std::to_string(Megabytes(budget_.limit())) + " MB; it is not read",
                            Megabytes(budget_.limit()));
    }
    std::string ErrorText() const {
        const char* text = archive_error_string(reader_.get());
        return text ? text : "unknown error";
    }

    std::filesystem::path file_;
    common::ExpansionBudget& budget_;
    std::unique_ptr<archive, decltype(&archive_read_free)> reader_;
    la_int64_t declared_ = -1;
};

// Counts what the workbook keeps.
struct Keep {
    std::size_t cells = 0;
    std::size_t characters = 0;
    const std::filesystem::path* file = nullptr;

    void Text(std::size_t length) {
        characters += length;
        if (characters > kMaxTextCharacters)
            throw WorkbookError(WorkbookFault::TooMuchText, *file,
                                "the workbook " + file->string() + " holds more than " +
                                    std::to_string(kMaxTextCharacters) +
                                    " characters of text; it is not read",
                                kMaxTextCharacters);
    }
    void Cell() {
        if (++cells > kMaxCells)
            throw WorkbookError(WorkbookFault::TooManyCells, *file,
                                "the workbook " + file->string() + " holds more than " +
                                    std::to_string(kMaxCells) + " cells; it is not read",
                                kMaxCells);
    }
};

// Feeds a member's chunks to a streaming XML reader and hands every token to `token`.
class XmlStream {
  public:
    XmlStream(const std::filesystem::path& file, std::function<void(QXmlStreamReader&)> token)
        : file_(file), token_(std::move(token)) {}

    void Feed(const char* bytes, std::size_t size) {
        xml_.addData(QByteArray(bytes, static_cast<qsizetype>(size)));
        Drain();
    }
    // A part cut short or malformed keeps what was read before the fault.
    void Finish() { Drain(); }

  private:
    void Drain() {
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType type = xml_.readNext();
            // Either the data so far is used up (more comes with the next chunk) or the part is
            // malformed (its rest is ignored).
            if (type == QXmlStreamReader::Invalid) return;
            if (type == QXmlStreamReader::StartElement && ++depth_ > kMaxDepth)
                throw WorkbookError(WorkbookFault::Damaged, file_,
                                    "the workbook " + file_.string() + " nests its parts too deeply");
            if (type == QXmlStreamReader::EndElement) --depth_;
            token_(xml_);
        }
    }

    const std::filesystem::path& file_;
    std::function<void(QXmlStreamReader&)> token_;
    QXmlStreamReader xml_;
    int depth_ = 0;
};

// The text of a string item (<si> or <is>): its <t>, or the <t> of its runs; phonetic runs left out.
class ItemTextCollector {
  public:
    explicit ItemTextCollector(Keep& keep) : keep_(keep) {}
    // Called for tokens inside the item; the item's own start and end are not passed.
    void Token(QXmlStreamReader& xml) {
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"t" && (depth_ == 0 || (depth_ == 1 && inRun_))) inText_ = true;
            if (name == u"r" && depth_ == 0) inRun_ = true;
            ++depth_;
        } else if (xml.isEndElement()) {
            --depth_;
            inText_ = false;
            if (depth_ == 0) inRun_ = false;
        } else if (xml.isCharacters() && inText_) {
            keep_.Text(static_cast<std::size_t>(xml.text().size()));
            text_ += xml.text();
        }
    }
    QString Take() {
        depth_ = 0;
        inRun_ = inText_ = false;
        return std::exchange(text_, QString());
    }

  private:
    Keep& keep_;
    QString text_;
    int depth_ = 0;
    bool inRun_ = false;
    bool inText_ = false;
};

// "AB12" to 0-based column and row; false for anything else or outside the format's sheet.
bool ParseReference(QStringView ref, int& column, int& row) {
    column = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z') {
        column = column * 26 + (ref[i++].unicode() - u'A' + 1);
        if (column > kMaxColumns) return false;
    }
    if (i == 0 || column == 0 || i == ref.size() || ref[i] < u'1' || ref[i] > u'9') return false;
    --column;
    bool ok = false;
    const long number = ref.mid(i).toLong(&ok);
    if (!ok || number < 1 || number > kMaxRows) return false;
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

bool IsXmlPart(std::string_view name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

// One sheet part read as a stream into its sheet.
class SheetReader {
  public:
    SheetReader(StoredSheet& sheet, const std::vector<QString>& shared, const std::vector<bool>& dateStyles,
                Keep& keep)
        : sheet_(sheet), shared_(shared), dateStyles_(dateStyles), keep_(keep), item_(keep) {}

    void Token(QXmlStreamReader& xml) {
        if (inItem_) {
            if (xml.isEndElement() && xml.name() == u"is") {
                inItem_ = false;
                cell_.inlineText = item_.Take();
            } else {
                item_.Token(xml);
            }
            return;
        }
        if (xml.isStartElement()) {
            Start(xml);
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == u"c" && inCell_) EndCell();
            if (name == u"v" || name == u"f") inValue_ = false;
        } else if (xml.isCharacters() && inValue_ && inCell_) {
            keep_.Text(static_cast<std::size_t>(xml.text().size()));
            cell_.value += xml.text();
        }
    }

  private:
    struct PendingCell {
        QString type;
        QString value;
        QString inlineText;
        bool formula = false;
        bool hasValue = false;
        std::size_t style = 0;
        int row = 0, column = 0;
        bool placed = true;
    };

    void Start(QXmlStreamReader& xml) {
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"sheetFormatPr") {
            if (attributes.hasAttribute(QLatin1String("defaultColWidth")))
                sheet_.defaultWidth =
                    ColumnWidthPixels(attributes.value(QLatin1String("defaultColWidth")).toDouble());
            else if (attributes.hasAttribute(QLatin1String("baseColWidth")))
                sheet_.defaultWidth = ColumnWidthPixels(
                    attributes.value(QLatin1String("baseColWidth")).toDouble() + 5.0 / 7.0 + 0.43);
        } else if (name == u"col") {
            const int first = attributes.value(QLatin1String("min")).toInt() - 1,
                      last = attributes.value(QLatin1String("max")).toInt() - 1;
            if (first < 0 || last < first || last >= kMaxColumns ||
                !attributes.hasAttribute(QLatin1String("width")))
                return;
            const bool hidden = attributes.value(QLatin1String("hidden")) == u"1" ||
                                attributes.value(QLatin1String("hidden")) == u"true";
            const int pixels =
                hidden ? 0 : ColumnWidthPixels(attributes.value(QLatin1String("width")).toDouble());
            for (int c = first; c <= last; ++c)
                sheet_.widths[c] = pixels;
        } else if (name == u"row") {
            // Rows and cells may leave out their positions: they then follow the previous one.
            bool ok = true;
            const long number = attributes.hasAttribute(QLatin1String("r"))
                                    ? attributes.value(QLatin1String("r")).toLong(&ok)
                                    : static_cast<long>(nextRow_) + 1;
            rowValid_ = ok && number >= 1 && number <= kMaxRows;
            if (rowValid_) {
                row_ = static_cast<int>(number - 1);
                nextRow_ = row_ + 1;
            }
            nextColumn_ = 0;
        } else if (name == u"c" && rowValid_) {
            inCell_ = true;
            cell_ = PendingCell{};
            cell_.type = attributes.value(QLatin1String("t")).toString();
            cell_.style = attributes.value(QLatin1String("s")).toUInt();
            cell_.row = row_;
            cell_.column = nextColumn_;
            if (attributes.hasAttribute(QLatin1String("r")))
                cell_.placed = ParseReference(attributes.value(QLatin1String("r")), cell_.column, cell_.row);
            if (cell_.placed && cell_.column < kMaxColumns) nextColumn_ = cell_.column + 1;
        } else if (inCell_ && name == u"v") {
            inValue_ = true;
            cell_.hasValue = true;
        } else if (inCell_ && name == u"f") {
            cell_.formula = true;
        } else if (inCell_ && name == u"is") {
            inItem_ = true;
        }
    }

    void EndCell() {
        inCell_ = false;
        if (!cell_.placed || cell_.column >= kMaxColumns) return;
        keep_.Cell();
        sheet_.Put(cell_.row, cell_.column, MakeCell());
    }

    SheetCell MakeCell() const {
        SheetCell cell;
        const QString& type = cell_.type;
        const bool formula = cell_.formula;
        if (type == u"s") {
            cell.type = SheetCellType::String;
            bool ok = false;
            const uint index = cell_.value.trimmed().toUInt(&ok);
            if (ok && index < shared_.size()) cell.text = shared_[index];  // shared, not copied
        } else if (type == u"inlineStr") {
            cell.type = SheetCellType::String;
            cell.text = cell_.inlineText;
        } else if (type == u"str") {
            cell.type = formula ? SheetCellType::StringFormula : SheetCellType::String;
            cell.text = cell_.value;
        } else if (type == u"b") {
            cell.type = formula ? SheetCellType::BooleanFormula : SheetCellType::Boolean;
        } else if (type == u"e") {
            cell.type = formula ? SheetCellType::ErrorFormula : SheetCellType::Error;
        } else if (!cell_.hasValue && !formula) {
            cell.type = SheetCellType::Blank;
        } else {
            cell.type = formula ? SheetCellType::FloatFormula : SheetCellType::Float;
            cell.number = cell_.value.trimmed().toDouble();
            cell.dateFormat = cell_.style < dateStyles_.size() && dateStyles_[cell_.style];
        }
        return cell;
    }

    StoredSheet& sheet_;
    const std::vector<QString>& shared_;
    const std::vector<bool>& dateStyles_;
    Keep& keep_;
    ItemTextCollector item_;
    PendingCell cell_;
    int row_ = 0, nextRow_ = 0, nextColumn_ = 0;
    bool rowValid_ = false, inCell_ = false, inValue_ = false, inItem_ = false;
};

class XlsxWorkbook final : public StoredWorkbook {
  public:
    explicit XlsxWorkbook(const std::filesystem::path& file) : file_(file) {
        keep_.file = &file_;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error)
            throw WorkbookError(OpenFault(error.value()), file,
                                "cannot open " + file.string() + ": " + error.message());
        common::ExpansionBudget budget(common::ExpansionLimit(size));

        // First walk: the parts the sheets need.
        std::string bookText, relsText, stylesText;
        bool sawBook = false;
        {
            ZipWalk zip(file, budget);
            std::string name;
            while (zip.Next(name)) {
                if (name == "xl/workbook.xml") {
                    bookText = zip.ReadWhole();
                    sawBook = true;
                } else if (name == "xl/_rels/workbook.xml.rels") {
                    relsText = zip.ReadWhole();
                } else if (name == "xl/styles.xml") {
                    stylesText = zip.ReadWhole();
                } else if (name == "xl/sharedStrings.xml") {
                    ReadSharedStrings(zip);
                }
            }
        }
        if (!sawBook)
            throw WorkbookError(WorkbookFault::NotAWorkbook, file, file.string() + " is no .xlsx workbook");
        dateStyles_ = DateStyles(stylesText);
        std::map<std::string, std::vector<std::size_t>> sheetsOfPart;
        ListSheets(bookText, relsText, sheetsOfPart);

        // Second walk: the sheets, each as it unpacks.
        if (sheetsOfPart.empty()) return;
        ZipWalk zip(file, budget);
        std::string name;
        std::set<std::string> done;
        while (zip.Next(name)) {
            const auto it = sheetsOfPart.find(name);
            if (it == sheetsOfPart.end() || !IsXmlPart(name) || !done.insert(name).second) continue;
            StoredSheet& first = sheets_[it->second.front()];
            SheetReader reader(first, shared_, dateStyles_, keep_);
            XmlStream stream(file_, [&](QXmlStreamReader& xml) { reader.Token(xml); });
            zip.Read(budget.limit(), [&](const char* bytes, std::size_t n) { stream.Feed(bytes, n); });
            stream.Finish();
            // Sheets naming the same part share what it holds.
            for (std::size_t k = 1; k < it->second.size(); ++k) {
                StoredSheet& other = sheets_[it->second[k]];
                const QString ownName = other.name;
                keep_.cells += first.cells.size();
                if (keep_.cells > kMaxCells) keep_.Cell();
                other = first;
                other.name = ownName;
            }
        }
    }

  private:
    void ReadSharedStrings(ZipWalk& zip) {
        ItemTextCollector item(keep_);
        bool inItem = false;
        XmlStream stream(file_, [&](QXmlStreamReader& xml) {
            if (!inItem) {
                if (xml.isStartElement() && xml.name() == u"si") {
                    inItem = true;
                    if (shared_.size() >= kMaxCells) keep_.Cell();  // as many texts as cells at most
                }
                return;
            }
            if (xml.isEndElement() && xml.name() == u"si") {
                inItem = false;
                shared_.push_back(item.Take());
                return;
            }
            item.Token(xml);
        });
        zip.Read(UINT64_MAX, [&](const char* bytes, std::size_t n) { stream.Feed(bytes, n); });
        stream.Finish();
    }

    static std::vector<bool> DateStyles(const std::string& text) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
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

    void ListSheets(const std::string& bookText, const std::string& relsText,
                    std::map<std::string, std::vector<std::size_t>>& sheetsOfPart) {
        pugi::xml_document rels;
        rels.load_buffer(relsText.data(), relsText.size());
        std::map<std::string, std::string> targets;
        for (auto rel : rels.child("Relationships").children("Relationship")) {
            std::string target = rel.attribute("Target").value();
            if (!target.empty() && target[0] == '/')
                target = target.substr(1);
            else
                target = "xl/" + target;
            targets[rel.attribute("Id").value()] = target;
        }
        // A sheet list cut short gave the sheets up to the cut, or none, without a word.
        pugi::xml_document book;
        if (const pugi::xml_parse_result parsed = book.load_buffer(bookText.data(), bookText.size()); !parsed)
            throw WorkbookError(WorkbookFault::Damaged, file_,
                                "damaged workbook " + file_.string() +
                                    ": its sheet list is no well-formed XML (" + parsed.description() +
                                    " at byte " + std::to_string(parsed.offset) + ")");
        for (auto node : book.child("workbook").child("sheets").children("sheet")) {
            StoredSheet sheet;
            sheet.name = QString::fromUtf8(node.attribute("name").value());
            const auto it = targets.find(node.attribute("r:id").value());
            if (it != targets.end()) sheetsOfPart[it->second].push_back(sheets_.size());
            sheets_.push_back(std::move(sheet));
        }
        if (sheets_.empty())
            throw WorkbookError(WorkbookFault::Damaged, file_,
                                "damaged workbook " + file_.string() + ": it lists no sheet");
    }

    std::filesystem::path file_;
    Keep keep_;
    std::vector<QString> shared_;
    std::vector<bool> dateStyles_;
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
