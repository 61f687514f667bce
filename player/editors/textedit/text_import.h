#pragma once
// What the text page editors import: RTF, their own side files, plain text in UTF-8 (with or without
// mark), UTF-16 with mark or the legacy code page, and Word files through the installed converter,
// chosen by the file's upper-cased extension. RTF and Word text is re-coloured for the dark screen.
#include <QTextCharFormat>

#include <filesystem>
#include <string>

class QTextDocument;

namespace kav::foundation {
class RichDocument;
}  // namespace kav::foundation

namespace kav::editors::textedit {

enum class ImportStatus {
    Done,
    Unsupported,       // an extension the editors do not import
    ConverterMissing,  // a Word file without an installed converter
    Failed,            // unreadable
};

// Replaces the document with the file. Plain text becomes one paragraph per line in `textStyle`.
// When the import fails and `problem` is given, it says why where the reader knows (an RTF document
// nested too deeply).
ImportStatus ImportTextDocument(const std::filesystem::path& file, kav::foundation::RichDocument& document,
                                const QTextCharFormat& textStyle, std::string* problem = nullptr);

// After RTF and Word import: white paragraph backgrounds become black, and text drawn black (or in no
// colour of its own) becomes white, losing a white text background.
void NormaliseImportedColours(QTextDocument& document);

}  // namespace kav::editors::textedit
