#pragma once
// RTF and Word documents of the document element rendered into page packs of PNG pages (".wpic"),
// and the first page of a loaded document as a bitmap. Word files and RTF are read through
// LibreOffice when it is installed; RTF is also read without it by the built-in reader.
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/win/clock.h"
#include "player/foundation/lists/word_converters.h"
#include "player/foundation/pagepack/document_pages.h"

namespace kav::foundation {

class RichDocument;

struct DocumentLoad {
    bool loaded = false;
    std::string message;  // why it did not load
};

// Loads an RTF file (`style` 1) or a ".doc"/".docx" file (any letter case) into `report`, pictures
// left out. A Word file needs the converter for its kind in `converters` ("Word 97-2003" for
// ".doc", "Word 2007" for ".docx"); any other extension or a missing converter does not load.
DocumentLoad LoadWordDocument(const std::filesystem::path& file, int32_t style,
                              std::span<const ImportConverter> converters, RichDocument& report,
                              win::Clock& clock = win::SystemClock());

// Loads the document, draws dark text white and writes the pack (pages of the inner size on black,
// placed by `position`). True when the document loaded and the pack was written; false, with no
// pack written, when it did not load.
bool WordFileToPagePack(const std::filesystem::path& file, Out_docfileInfo& info,
                        std::span<const ImportConverter> converters, win::Clock& clock = win::SystemClock());
// The same with the converters found at start-up.
bool WordFileToPagePack(const std::filesystem::path& file, Out_docfileInfo& info);

// Page 1 of the report laid out at the inner size (no rotation), centred vertically, on black.
// Throws std::invalid_argument when the area has no inner size.
QImage ReportFirstPageToBitmap(int32_t width, int32_t height, int32_t border, RichDocument& report);

}  // namespace kav::foundation
