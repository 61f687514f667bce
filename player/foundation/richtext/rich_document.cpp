/*
 * Keeps rich text in a QTextDocument and moves it in and out as HTML, with pictures embedded as
 * base64 PNG in their own names. Content set from HTML goes through three ordered steps: setHtml
 * builds the document, RestoreHiddenCellEdges repairs its cells from the same text, and the margin
 * is set last. A flag beside the document records whether a paragraph was added, which an
 * empty-looking document cannot tell.
 */
#include "player/foundation/richtext/rich_document.h"

#include <QBuffer>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <string>

#include "platform/win/atomic_file.h"
#include "player/foundation/richtext/cell_edges.h"

namespace kav::foundation {

namespace {

constexpr QLatin1StringView kPngDataPrefix("data:image/png;base64,");

// A text document that resolves "data:" picture names itself, so that pictures embedded in the
// HTML load without any file beside it.
class DataUrlTextDocument final : public QTextDocument {
  public:
    DataUrlTextDocument() {
        setDocumentMargin(0);
        setUndoRedoEnabled(false);
    }

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        const QString text = name.toString();
        if (type == QTextDocument::ImageResource && text.startsWith(QLatin1StringView("data:"))) {
            // The payload starts after the first comma. The media type before it is not looked at;
            // QImage detects the format from the bytes.
            const qsizetype comma = text.indexOf(QLatin1Char(','));
            if (comma > 0) {
                QImage picture;
                if (picture.loadFromData(QByteArray::fromBase64(text.mid(comma + 1).toLatin1())))
                    return picture;
            }
            // Data that does not decode ends here with an empty result, instead of going on to the
            // base class, which would take the name for a file or URL.
            return {};
        }
        return QTextDocument::loadResource(type, name);
    }
};

}  // namespace

RichDocument::RichDocument() : document_(std::make_unique<DataUrlTextDocument>()) {}
RichDocument::~RichDocument() = default;
RichDocument::RichDocument(RichDocument&&) noexcept = default;
RichDocument& RichDocument::operator=(RichDocument&&) noexcept = default;

RichDocument RichDocument::Clone() const {
    RichDocument copy;
    copy.document_->setDefaultFont(document_->defaultFont());
    copy.document_->setDefaultTextOption(document_->defaultTextOption());
    const QString html = document_->toHtml();
    copy.document_->setHtml(html);
    RestoreHiddenCellEdges(*copy.document_, html);
    // HTML carries no page width or margins: restore what the view set up.
    copy.document_->setDocumentMargin(document_->documentMargin());
    copy.pageColor_ = pageColor_;
    // Carried over so that the next AddParagraph on the copy starts a new paragraph, or fills the
    // first, just as on the source.
    copy.addedParagraph_ = addedParagraph_;
    return copy;
}

bool RichDocument::LoadHtmlFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    const QString html = QString::fromUtf8(file.readAll());
    // Tested before SetHtml, which would take plain or binary text in as paragraphs. An empty file
    // fails the test too.
    if (!Qt::mightBeRichText(html)) {  // not a document of ours (an old binary one, say)
        Clear();
        return false;
    }
    SetHtml(html);
    return true;
}

void RichDocument::SaveHtmlFile(const std::filesystem::path& path) const {
    const QByteArray html = ToHtml().toUtf8();
    win::WriteFileAtomically(path, std::string_view(html.constData(), static_cast<size_t>(html.size())));
}

void RichDocument::SetHtml(const QString& html) {
    document_->setHtml(html);
    RestoreHiddenCellEdges(*document_, html);
    // After loaded content AddParagraph has to open a new paragraph; after empty HTML it may fill
    // the first one.
    addedParagraph_ = !document_->isEmpty();
    document_->setDocumentMargin(0);
}

QString RichDocument::ToHtml() const {
    return document_->toHtml();
}

void RichDocument::Clear() {
    document_->clear();
    addedParagraph_ = false;
    document_->setDocumentMargin(0);
}

bool RichDocument::IsEmpty() const {
    return document_->isEmpty();
}

void RichDocument::AddParagraph(const QString& text, const QTextCharFormat& charFormat,
                                const QTextBlockFormat& blockFormat) {
    QTextCursor cursor(document_.get());
    cursor.movePosition(QTextCursor::End);
    // isEmpty alone is not enough: after AddParagraph("") the document still counts as empty, and
    // the next text would land in that blank paragraph. With the flag, "" and then "a" give two
    // paragraphs.
    if (addedParagraph_ || !document_->isEmpty()) cursor.insertBlock();
    addedParagraph_ = true;
    cursor.setBlockFormat(blockFormat);
    // An empty paragraph has no run of text, so its height comes from this format.
    cursor.setBlockCharFormat(charFormat);
    cursor.insertText(text, charFormat);
}

void RichDocument::InsertImage(QTextCursor& cursor, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString name = kPngDataPrefix + QString::fromLatin1(png.toBase64());
    // Registers the picture under its name, so this document need not decode it again. The name
    // itself holds the data that a document loaded from the HTML decodes in loadResource.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    cursor.insertImage(format);
}

}  // namespace kav::foundation
