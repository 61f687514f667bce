#pragma once
// A reader for the RTF that word processors save for plain formatted text: paragraphs with
// alignment, bold, italic and underlined runs, font names and sizes, text and highlight colours,
// Unicode and code-page characters. Pictures, fields, headers and other destinations are skipped.
#include <QByteArray>

#include <filesystem>

namespace kav::foundation {

class RichDocument;

// Replaces the document's content with the RTF text. False when the bytes are no RTF ("{\rtf").
bool ReadRtf(const QByteArray& rtf, RichDocument& document);
// The same for a file; false when it cannot be read either.
bool ReadRtfFile(const std::filesystem::path& file, RichDocument& document);

}  // namespace kav::foundation
