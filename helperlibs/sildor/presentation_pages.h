#pragma once
// The pages of a presentation: a PDF file read as it is, any other presentation (.ppt, .pptx, .pps,
// .ppsx, .odp) turned into PDF by LibreOffice first; each page drawn to fit a given size.
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "player/foundation/import/office_conversion.h"

namespace Poppler {
class Document;
}

namespace kav::sildor {

class PresentationPages {
  public:
    PresentationPages();
    ~PresentationPages();
    PresentationPages(const PresentationPages&) = delete;
    PresentationPages& operator=(const PresentationPages&) = delete;

    // Reads `file`; false (with error() saying why) when it cannot be read or converted.
    bool Open(const std::filesystem::path& file, const kav::foundation::OfficeConversion& converter);
    int PageCount() const;
    // Page `index` (0-based) drawn as large as fits `size`, centred on black; a black picture for an
    // index out of range.
    QImage Render(int index, QSize size) const;
    const std::string& error() const { return error_; }

  private:
    // Owned by the one thread that uses the presentation (the GUI thread in the player).
    QTemporaryDir converted_;
    std::unique_ptr<Poppler::Document> document_;
    std::string error_;
};

// The converter the library uses: LibreOffice found on the search path.
kav::foundation::OfficeConversion FindConverter();

}  // namespace kav::sildor
