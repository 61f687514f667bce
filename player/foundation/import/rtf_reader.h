#pragma once
// A reader for the RTF that word processors save for plain formatted text: paragraphs with
// alignment, bold, italic and underlined runs, font names and sizes, text and highlight colours,
// Unicode and code-page characters. Pictures, fields, headers and other destinations are skipped.
#include <QByteArray>

#include <filesystem>
#include <string>

namespace kav::foundation {

class RichDocument;

// Groups nest no deeper than this in any document a word processor writes; a deeper one is refused
// before its nesting costs time and memory.
inline constexpr int kMaxRtfGroupDepth = 1000;

// Replaces the document's content with the RTF text, in time linear in its length. False, the
// document empty and `problem` (when given) saying why, when the bytes are no RTF ("{\rtf") or nest
// their groups deeper than kMaxRtfGroupDepth.
bool ReadRtf(const QByteArray& rtf, RichDocument& document, std::string* problem = nullptr);
// The same for a file; false when it cannot be read either.
bool ReadRtfFile(const std::filesystem::path& file, RichDocument& document, std::string* problem = nullptr);

}  // namespace kav::foundation
