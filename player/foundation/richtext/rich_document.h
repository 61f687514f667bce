#pragma once
// The rich-text document of the text elements and the document importers: paragraphs with text
// and paragraph formats, inline pictures and tables, on a page of a given colour. The side files
// (".orvf", ".orvs", ".orvg") hold it as HTML; pictures travel inside the HTML as PNG data.
#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <memory>

class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace kav::foundation {

class RichDocument {
  public:
    RichDocument();
    ~RichDocument();
    RichDocument(RichDocument&&) noexcept;
    RichDocument& operator=(RichDocument&&) noexcept;
    RichDocument(const RichDocument&) = delete;
    RichDocument& operator=(const RichDocument&) = delete;

    // An independent copy of all that the HTML form holds (text, formats, pictures, tables) and the
    // page colour.
    RichDocument Clone() const;

    QTextDocument& document() { return *document_; }
    const QTextDocument& document() const { return *document_; }

    // Colour of the view behind the document (what strips are cleared with). Black by default.
    QColor pageColor() const { return pageColor_; }
    void setPageColor(QColor colour) { pageColor_ = colour; }

    // Replaces the content with the HTML file. A missing or unreadable file, or one that holds no
    // HTML, leaves the document empty and gives false.
    bool LoadHtmlFile(const std::filesystem::path& path);
    // Writes the document as HTML (UTF-8), atomically. Throws std::system_error on failure.
    void SaveHtmlFile(const std::filesystem::path& path) const;
    void SetHtml(const QString& html);
    QString ToHtml() const;

    void Clear();
    bool IsEmpty() const;
    // Appends one paragraph in the given formats (the first call fills the document's first one).
    void AddParagraph(const QString& text, const QTextCharFormat& charFormat,
                      const QTextBlockFormat& blockFormat);

    // Inserts a picture at the cursor. The picture is kept as PNG data under a "data:" name, so it
    // survives saving as HTML and loading again.
    static void InsertImage(QTextCursor& cursor, const QImage& picture);

  private:
    std::unique_ptr<QTextDocument> document_;
    QColor pageColor_ = Qt::black;
    bool addedParagraph_ = false;  // the first AddParagraph fills the empty first paragraph
};

}  // namespace kav::foundation
