/*
 * Turns a workbook into pictures by way of HTML: the converter exports it into a temporary folder,
 * each top-level table of the export is cut out as one sheet, and each sheet is laid out afresh,
 * drawn and saved as a numbered bitmap. A missing converter leads to a message for the user and an
 * empty result, while a conversion that fails throws.
 */
#include "player/foundation/import/excel_sheets.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <vector>

#include "platform/win/program_folder.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_styles.h"

namespace kav::foundation {

namespace {

// Draws one sheet's table at its natural size, black text on white.
QImage DrawSheet(const QTextDocumentFragment& sheet) {
    RichDocument doc;
    QTextCursor cursor(&doc.document());
    cursor.insertFragment(sheet);
    SetNonAntialiased(doc);
    QTextDocument& d = doc.document();
    // A width of -1 lifts the wrapping limit, so idealWidth() reports what the text needs. That is
    // rounded up, 120.4 to 121, and set as the real width before the height is taken, because the
    // height depends on the layout.
    d.setTextWidth(-1);
    const qreal width = std::max<qreal>(1, std::ceil(d.idealWidth()));
    d.setTextWidth(width);
    // Both sides are at least 1, since an image without area cannot be painted on.
    const QSize size(static_cast<int>(width), std::max(1, static_cast<int>(std::ceil(d.size().height()))));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    d.drawContents(&painter);
    return picture;
}

// The sheets of a workbook exported as HTML: one table per sheet.
std::vector<QTextDocumentFragment> SheetTables(const std::filesystem::path& html) {
    QFile file(QString::fromStdString(html.string()));
    std::vector<QTextDocumentFragment> sheets;
    if (!file.open(QIODevice::ReadOnly)) return sheets;
    RichDocument workbook;
    workbook.SetHtml(QString::fromUtf8(file.readAll()));
    QTextFrame* root = workbook.document().rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        // The iterator also stops at plain text blocks, where the current frame is null; the cast
        // then gives null and they are passed over. Tables nested in a cell are not visited by
        // themselves.
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table) continue;
        QTextCursor range(&workbook.document());
        // firstPosition() already lies inside the first cell. Starting one before it and ending
        // one past the last position selects the table itself, not just the text of its cells.
        range.setPosition(table->firstPosition() - 1);
        range.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        sheets.push_back(range.selection());
    }
    return sheets;
}

}  // namespace

std::optional<QImage> ExcelSheetsToBitmaps(const std::filesystem::path& workbook, int32_t& sheetCount,
                                           const OfficeConversion& converter, win::Prompter& prompter,
                                           win::Clock& clock) {
    // The folder and the exported HTML are deleted when this function returns, so the sheets must
    // be loaded before then.
    QTemporaryDir out;
    if (!out.isValid()) return std::nullopt;
    const ConversionResult converted =
        ConvertOfficeFile(converter, workbook, std::filesystem::path(out.path().toStdString()),
                          "html:HTML (StarCalc)", ".html", clock);
    if (converted.status == ConversionStatus::ConverterMissing) {
        prompter.Warn(kExcelMissingMessage);
        return std::nullopt;
    }
    if (converted.status != ConversionStatus::Done) throw std::runtime_error(converted.message);
    const std::vector<QTextDocumentFragment> sheets = SheetTables(converted.output);
    sheetCount = static_cast<int32_t>(sheets.size());
    std::optional<QImage> first;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QImage picture = DrawSheet(sheets[i]);
        // Numbers start at 1: a workbook book.xls with two sheets gives book_1.bmp and book_2.bmp.
        const std::filesystem::path target =
            win::ProgramFolder() / (workbook.stem().string() + "_" + std::to_string(i + 1) + ".bmp");
        // The file is written with 24 bits a pixel; the picture returned to the caller keeps its
        // 32-bit format.
        picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(target.string()), "BMP");
        if (i == 0) first = picture;
    }
    // Still empty when the export held no table; `sheetCount` is then 0.
    return first;
}

}  // namespace kav::foundation
