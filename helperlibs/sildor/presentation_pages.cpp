/*
 * Loads a presentation through Poppler and draws its pages into images. Open has to succeed first:
 * it takes a PDF directly and passes any other file through the converter, whose PDF output it
 * then loads. Until then, or after a failed Open, there are zero pages and Render gives plain
 * black. FindConverter supplies the LibreOffice program that callers can pass to Open.
 */
#include "helperlibs/sildor/presentation_pages.h"

#include <poppler-qt6.h>

#include <QPainter>
#include <QStandardPaths>
#include <algorithm>

namespace kav::sildor {

// The constructor and destructor are defined here because the header only declares
// Poppler::Document, and a unique_ptr needs the full type to delete it.
PresentationPages::PresentationPages() = default;
PresentationPages::~PresentationPages() = default;

// The first name found on the search path wins, so soffice is preferred. When neither exists,
// program keeps its default value.
kav::foundation::OfficeConversion FindConverter() {
    kav::foundation::OfficeConversion converter;
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) {
            converter.program = found.toStdString();
            break;
        }
    }
    return converter;
}

bool PresentationPages::Open(const std::filesystem::path& file,
                             const kav::foundation::OfficeConversion& converter) {
    // The old document goes first, so any failure below leaves nothing open instead of the
    // previous pages.
    document_.reset();
    error_.clear();
    std::filesystem::path pdf = file;
    std::string extension = file.extension().string();
    // Lower-casing lets .PDF skip the conversion too. The unsigned char parameter matters because
    // tolower is undefined for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".pdf") {
        // The temporary folder belongs to this object and is removed with it, so the converted PDF
        // lasts as long as the document may need it.
        if (!converted_.isValid()) {
            error_ = "cannot create a folder for the converted presentation";
            return false;
        }
        const auto result = kav::foundation::ConvertOfficeFile(
            converter, file, converted_.path().toStdString(), "pdf", ".pdf");
        if (result.status != kav::foundation::ConversionStatus::Done) {
            error_ = result.message;
            return false;
        }
        pdf = result.output;
    }
    document_ = Poppler::Document::load(QString::fromStdString(pdf.string()));
    // A document that fails to load, is locked by a password or has no pages is dropped, so an
    // open document has at least one page.
    if (!document_ || document_->isLocked() || document_->numPages() <= 0) {
        document_.reset();
        error_ = "the presentation has no readable pages: " + file.string();
        return false;
    }
    document_->setRenderHint(Poppler::Document::Antialiasing);
    document_->setRenderHint(Poppler::Document::TextAntialiasing);
    return true;
}

int PresentationPages::PageCount() const {
    return document_ ? document_->numPages() : 0;
}

QImage PresentationPages::Render(int index, QSize size) const {
    // The size is raised to at least 1 x 1, so there is a real image to fill and paint on.
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (!document_ || index < 0 || index >= document_->numPages()) return picture;
    const std::unique_ptr<Poppler::Page> page = document_->page(index);
    if (!page) return picture;
    const QSizeF points = page->pageSizeF();
    // An empty page size would make the scale below divide by zero.
    if (points.isEmpty()) return picture;
    // Poppler draws at a resolution in dots per inch; a page is measured in points (1/72 inch).
    const double scale = std::min(picture.width() / points.width(), picture.height() / points.height());
    // The smaller ratio keeps the whole page visible. A 720 x 540 point page in 1920 x 1080 gets
    // scale 2, is drawn at 144 dpi as 1440 x 1080, and lands 240 pixels from the left.
    const QImage drawn = page->renderToImage(72.0 * scale, 72.0 * scale);
    QPainter painter(&picture);
    painter.drawImage((picture.width() - drawn.width()) / 2, (picture.height() - drawn.height()) / 2, drawn);
    return picture;
}

}  // namespace kav::sildor
