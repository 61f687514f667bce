/*
 * Turns a text file into a pack of equally sized bitmap pages. The bytes are decoded and split
 * into lines, each line becomes a paragraph of a rich document, and the paragraphs may be merged
 * into one. The layout step then either draws each laid-out page by itself or draws everything
 * into one tall column and cuts that into slices. The settings structure carries the choices in
 * and takes the page count back.
 */
#include "player/foundation/import/text_file_pack.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/shared/colors.h"
#include "player/foundation/textpack/masked_pages.h"
#include "player/foundation/textpack/text_file_decoding.h"

namespace kav::foundation {

namespace {

QByteArray ReadAllBytes(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                "cannot read " + file.string());
    return in.readAll();
}

// Converting to RGB888 first is what makes the BMP 24-bit, since the pages are drawn in a 32-bit
// format. The result is a copy, so it does not depend on the local buffer.
std::vector<std::byte> EncodeBmp(const QImage& page) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!page.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw std::runtime_error("BMP encoding failed");
    const auto* begin = reinterpret_cast<const std::byte*>(data.constData());
    return {begin, begin + data.size()};
}

}  // namespace

QStringList ReadUtf16TextLines(const std::filesystem::path& file) {
    return SplitTextLines(DecodeUtf16Units(ReadAllBytes(file)));
}

// Works by deleting the break in front of a paragraph, which merges it into the previous one and
// shifts all later positions. With "ab" and "cd" the second block starts at 3; deleting the
// character before it leaves "abcd" as one block starting at 0.
void JoinParagraphs(RichDocument& document) {
    QTextDocument& doc = document.document();
    QTextCursor cursor(&doc);
    QTextBlock block = doc.begin();
    if (!block.isValid()) return;
    for (QTextBlock next = block.next(); next.isValid(); next = block.next()) {
        cursor.setPosition(next.position());
        const bool inTable = cursor.currentTable() != nullptr;
        cursor.setPosition(block.position());
        const bool previousInTable = cursor.currentTable() != nullptr;
        // A break is kept when either side lies in a table or the following paragraph is a list
        // item; joining then resumes from that following block.
        if (inTable || previousInTable || next.textList()) {
            block = next;
            continue;
        }
        cursor.setPosition(next.position());
        cursor.deletePreviousChar();  // the paragraph break between the two
        // The deletion changed the block structure, so the merged block is looked up again from
        // the cursor, and its next() gives the following candidate.
        block = doc.findBlock(cursor.position());
    }
}

// Scrolling example with H = 100 and a content height E of 250: count is 3 and the column is 300
// high. Style 26 draws at 0, so the last 50 rows stay black, and page 1 is slice 0. Style 28 draws
// at 50, so the black rows are at the top, and page 1 is slice 2, the bottom one.
void LayoutTextFilePages(Out_txtfileInfo& info, RichDocument& report) {
    // The border comes off before the rotation is applied, so width and height here are those the
    // text is laid out in.
    const PageSize page = LayoutSize(InnerSize(info.w, info.h, info.borderwidth), info.Rotate);
    if (page.width <= 0 || page.height <= 0) throw std::invalid_argument("element has no inner size");
    const bool scroll = info.runstyle == 26 || info.runstyle == 28;
    const RichLayout layout = FormatReportPages(report, page.width, scroll ? kOneTallPage : page.height);
    int32_t count = 0;
    // Stored in the pack header: the page width for separate pages, or the full content height E
    // for a scrolling column.
    int32_t realwh = page.width;
    QImage column;
    if (scroll) {
        const int32_t E = layout.EndAt;
        // At least one page is written even when the content has no height.
        count = static_cast<int32_t>(std::max<int64_t>(1, CeilDiv(E, page.height)));
        realwh = E;
        column = QImage(page.width, count * page.height, QImage::Format_RGB32);
        column.fill(Qt::black);
        QPainter painter(&column);
        DrawPage(report, layout, 0, painter, QPoint(0, info.runstyle == 28 ? count * page.height - E : 0), E);
    } else {
        count = static_cast<int32_t>(layout.pages.size());
    }
    info.pagecount = count;
    // Only system errors end here; a failed BMP encoding throws a plain runtime_error, which
    // passes on to the caller.
    try {
        PagePackWriter writer(info.outfile);
        QImage bitmap(page.width, page.height, QImage::Format_RGB32);
        for (int32_t r = 1; r <= count; ++r) {
            // One bitmap serves every page, so it is cleared to keep the previous page's text from
            // showing through. It also stays black when AlignedTop gives no position.
            bitmap.fill(Qt::black);
            if (scroll) {
                const int32_t slice = info.runstyle == 28 ? count - r : r - 1;
                CopySlice(column, QPoint(0, slice * page.height), bitmap);
            } else if (const auto top = AlignedTop(info.position, page.height,
                                                   layout.pages[static_cast<size_t>(r - 1)].contentHeight)) {
                QPainter painter(&bitmap);
                DrawPage(report, layout, static_cast<size_t>(r - 1), painter, QPoint(0, *top), page.height);
            }
            writer.AppendPage(EncodeBmp(bitmap));
        }
        writer.Finish(
            TinerFile_head{count, page.width, page.height, info.borderwidth, info.Rotate, 0, realwh});
    } catch (const std::system_error&) {
        // The readers find no pack and the element renders it again next time.
    }
}

bool TextFileToPagePack(const std::filesystem::path& file, Out_txtfileInfo& info) {
    RichDocument report;
    QTextCharFormat text;
    QFont font(QString::fromStdString(info.Txt_Fontname));
    // Qt accepts only point sizes above zero, so smaller settings become 1.
    font.setPointSize(std::max(1, info.Txt_Fontsize));
    font.setBold(info.Txt_Bold);
    font.setItalic(info.Txt_Italic);
    font.setUnderline(info.Txt_Underline);
    font.setStyleStrategy(QFont::NoAntialias);
    text.setFont(font);
    text.setForeground(ColorFromBgr(info.Txt_FontColor));
    text.setBackground(Qt::black);
    QTextBlockFormat paragraph;
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // Any other value leaves the paragraph format without an explicit alignment and keeps the
    // index inside the array.
    if (info.Txt_Aligment >= 0 && info.Txt_Aligment <= 2)
        paragraph.setAlignment(alignments[info.Txt_Aligment]);
    report.document().setDefaultFont(font);

    // Reading comes before any output, so an unreadable file throws before the pack writer is
    // created.
    const QByteArray bytes = ReadAllBytes(file);
    if (bytes.isEmpty()) {
        report.AddParagraph(QStringLiteral(" "), text, paragraph);
    } else {
        for (const QString& line : SplitTextLines(DecodeTextBytes(bytes).text))
            report.AddParagraph(line, text, paragraph);
        // Joining needs all lines in place, because it walks the finished document.
        if (info.Txt_single) JoinParagraphs(report);
    }
    LayoutTextFilePages(info, report);
    return true;
}

}  // namespace kav::foundation
