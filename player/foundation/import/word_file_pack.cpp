/*
 * Loads an RTF or Word document into a rich document and renders it. RTF goes straight to the
 * built-in reader, while a Word file is first converted to HTML by an external program in a
 * temporary folder and then read from there. Loading problems travel as a message in the result,
 * which the packing function logs before giving up. A loaded document has its dark text whitened
 * and its smoothing turned off before the pack is written. The single-page bitmap function skips
 * loading and works on a document the caller has already filled.
 */
#include "player/foundation/import/word_file_pack.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <algorithm>
#include <stdexcept>

#include "player/foundation/import/office_conversion.h"
#include "player/foundation/import/rtf_reader.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"

namespace kav::foundation {

namespace {

std::string Upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Every filter other than "*.doc" is looked up as the newer format. A negative or out-of-range
// index means there is no such converter and gives null; otherwise the pointer refers into the
// caller's span and lives only as long as that does.
const ImportConverter* FindConverter(std::span<const ImportConverter> converters, const std::string& filter) {
    const WordImportConverterIndexes indexes = FindWordImportConverters(converters);
    const int index = filter == "*.doc" ? indexes.doc : indexes.docx;
    return index >= 0 && static_cast<size_t>(index) < converters.size()
               ? &converters[static_cast<size_t>(index)]
               : nullptr;
}

// Reads converted HTML without its pictures and without the page colour and margins of the
// source's page.
bool LoadConvertedHtml(const std::filesystem::path& html, RichDocument& report) {
    QFile file(QString::fromStdString(html.string()));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression pictures(QStringLiteral("<img[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The tags are cut from the text before parsing, so the document never refers to picture files
    // in the temporary folder.
    text.remove(pictures);
    report.SetHtml(text);
    // This has to follow SetHtml, which brings in the page's own formatting. frameFormat() returns
    // a copy, so the changes take effect only once it is set back.
    QTextFrameFormat root = report.document().rootFrame()->frameFormat();
    root.clearBackground();
    root.setMargin(0);
    report.document().rootFrame()->setFrameFormat(root);
    return true;
}

DocumentLoad ConvertAndLoad(const ImportConverter& converter, const std::filesystem::path& file,
                            RichDocument& report, win::Clock& clock) {
    // The folder is deleted when this object goes out of scope, so the HTML must be read
    // completely into the report before returning.
    QTemporaryDir out;
    if (!out.isValid()) return {false, "cannot create a folder for the converted document"};
    const ConversionResult converted = ConvertOfficeFile(OfficeConversion{converter.program}, file,
                                                         std::filesystem::path(out.path().toStdString()),
                                                         "html:HTML (StarWriter)", ".html", clock);
    if (converted.status != ConversionStatus::Done) return {false, converted.message};
    if (!LoadConvertedHtml(converted.output, report)) return {false, "cannot read the converted document"};
    return {true, {}};
}

}  // namespace

DocumentLoad LoadWordDocument(const std::filesystem::path& file, int32_t style,
                              std::span<const ImportConverter> converters, RichDocument& report,
                              win::Clock& clock) {
    // Clearing first keeps content from an earlier load out of the result, even when this load
    // fails at once.
    report.Clear();
    // Style 1 decides by itself: the extension is not looked at. The separate existence check
    // gives a missing file its own message instead of a parsing problem.
    if (style == 1) {
        if (!std::filesystem::exists(file)) return {false, "file not found: " + file.string()};
        std::string problem;
        if (ReadRtfFile(file, report, &problem)) return {true, {}};
        return {false, "cannot read the RTF file " + file.filename().string() + ": " + problem};
    }
    // For example "a.DOCX" and "a.docx" both give ".DOCX" and so the filter "*.docx". The
    // extension is tested before the converter lookup, so a wrong file type is reported as such
    // even when no converter is installed.
    const std::string extension = Upper(file.extension().string());
    std::string filter;
    if (extension == ".DOC")
        filter = "*.doc";
    else if (extension == ".DOCX")
        filter = "*.docx";
    else
        return {false, "not a Word file: " + file.filename().string()};
    const ImportConverter* converter = FindConverter(converters, filter);
    if (!converter) return {false, ConverterMissingMessage()};
    return ConvertAndLoad(*converter, file, report, clock);
}

bool WordFileToPagePack(const std::filesystem::path& file, Out_docfileInfo& info,
                        std::span<const ImportConverter> converters, win::Clock& clock) {
    RichDocument report;
    const DocumentLoad load = LoadWordDocument(file, info.style, converters, report, clock);
    if (!load.loaded) {
        ProgramLogger()->warn("{} is not shown: {}", file.string(), load.message);
        return false;
    }
    // Both passes change the document's formatting, so they must run before the pages are drawn.
    // The pages are black, and dark text would vanish on them.
    WhitenDarkTextStyles(report);
    SetNonAntialiased(report);
    WritePagePack(info, report.document());
    return true;
}

bool WordFileToPagePack(const std::filesystem::path& file, Out_docfileInfo& info) {
    // Held in a local variable because the other overload receives only a span, which does not own
    // the entries.
    const std::vector<ImportConverter> converters = ImportConverters();
    return WordFileToPagePack(file, info, converters);
}

// The offset is half of the unused height: with H = 100 and a content height of 24 the drawing
// starts at (100 - 24) / 2 = 38. When there are several pages, the first page's own content height
// is used instead of the last line's.
QImage ReportFirstPageToBitmap(int32_t width, int32_t height, int32_t border, RichDocument& report) {
    const int32_t W = width - 2 * border;
    const int32_t H = height - 2 * border;
    if (W <= 0 || H <= 0) throw std::invalid_argument("area has no inner size");
    const RichLayout layout = FormatReportPages(report, W, H);
    QImage page(W, H, QImage::Format_RGB32);
    page.fill(Qt::black);
    const RichPage& first = layout.pages.front();
    // With one page the content ends at the bottom of its last line.
    int32_t content = first.contentHeight;
    // The check for items keeps back() from being called on an empty list; a document without any
    // keeps the page's content height.
    if (layout.pages.size() == 1 && !layout.DrawItems.empty())
        content = layout.DrawItems.back().top + layout.DrawItems.back().height;
    QPainter painter(&page);
    DrawPage(report, layout, 0, painter, QPoint(0, (H - content) / 2), H);
    return page;
}

}  // namespace kav::foundation
