/*
 * Fills a RichDocument from a file by handing it to the reader that fits its extension. RTF and
 * Word text then passes through the colour step, which edits the loaded document in place. Side
 * files and plain text skip that step and keep the formats they were loaded with or given. The
 * caller learns the outcome from the returned status.
 */
#include "player/editors/textedit/text_import.h"

#include <QFile>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "player/foundation/import/rtf_reader.h"
#include "player/foundation/import/word_file_pack.h"
#include "player/foundation/lists/word_converters.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/textpack/text_file_decoding.h"

namespace kav::editors::textedit {

using kav::foundation::RichDocument;

namespace {

bool ImportPlainText(const std::filesystem::path& file, RichDocument& document,
                     const QTextCharFormat& style) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return false;
    const kav::foundation::DecodedText decoded = kav::foundation::DecodeTextBytes(in.readAll());
    // The document is cleared only once the file is open and read, so a file that cannot be opened
    // leaves the old content in place.
    document.Clear();
    for (const QString& line : kav::foundation::SplitTextLines(decoded.text))
        document.AddParagraph(line, style, QTextBlockFormat());
    return true;
}

}  // namespace

ImportStatus ImportTextDocument(const std::filesystem::path& file, RichDocument& document,
                                const QTextCharFormat& textStyle, std::string* problem) {
    const QString extension = QString::fromStdString(file.extension().string()).toUpper();
    if (extension == ".RTF") {
        if (!kav::foundation::ReadRtfFile(file, document, problem)) return ImportStatus::Failed;
        NormaliseImportedColours(document.document());
        return ImportStatus::Done;
    }
    // The editors' own files hold HTML with colours already chosen, so they are not re-coloured.
    if (extension == ".ORVF" || extension == ".ORVS") {
        return document.LoadHtmlFile(file) ? ImportStatus::Done : ImportStatus::Failed;
    }
    if (extension == ".TXT")
        return ImportPlainText(file, document, textStyle) ? ImportStatus::Done : ImportStatus::Failed;
    if (extension == ".DOC" || extension == ".DOCX") {
        const auto indexes = kav::foundation::WordImportConverters();
        // A negative index means that no converter handles this extension. The two are looked up
        // separately, so .docx may be importable where .doc is not.
        if ((extension == ".DOC" ? indexes.doc : indexes.docx) < 0) return ImportStatus::ConverterMissing;
        const std::vector<kav::foundation::ImportConverter> converters = kav::foundation::ImportConverters();
        if (!kav::foundation::LoadWordDocument(file, 0, converters, document).loaded)
            return ImportStatus::Failed;
        NormaliseImportedColours(document.document());
        return ImportStatus::Done;
    }
    return ImportStatus::Unsupported;
}

void NormaliseImportedColours(QTextDocument& document) {
    QTextCursor cursor(&document);
    // One edit, laid out once after it rather than after every run.
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat paragraph = block.blockFormat();
        // A paragraph without a background property is left alone. The colour must match white
        // exactly, so an off-white background stays.
        if (paragraph.hasProperty(QTextFormat::BackgroundBrush) &&
            paragraph.background().color() == Qt::white) {
            paragraph.setBackground(Qt::black);
            cursor.setPosition(block.position());
            // The cursor has no selection here, so the format goes to the one paragraph it stands
            // in.
            cursor.setBlockFormat(paragraph);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Text counts as dark when it has no foreground, an empty brush or exact black. Red
            // text on white is therefore skipped and keeps its white background.
            const bool dark = !format.hasProperty(QTextFormat::ForegroundBrush) ||
                              format.foreground().style() == Qt::NoBrush ||
                              format.foreground().color() == Qt::black;
            if (!dark) continue;
            format.setForeground(Qt::white);
            // White text on a white background would be invisible, so the background goes together
            // with the black.
            if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().color() == Qt::white)
                format.clearBackground();
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // The format is a copy of the run's own with the colours changed, so bold, size and
            // font survive. The selection confines it to this run.
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

}  // namespace kav::editors::textedit
