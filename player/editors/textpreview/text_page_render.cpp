/*
 * Renders one page of a rich-text document twice, as content and as mask, and joins both into a
 * picture with transparency. reloadrvf must run first: it prepares and paginates both copies,
 * which MakePageImage then only reads, so later edits to the caller's document need another
 * reload. Before the first reload there are no pages, and only the plain backdrop goes into the
 * result.
 */
#include "player/editors/textpreview/text_page_render.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/textpack/masked_pages.h"

namespace kav::editors::textpreview {

using kav::foundation::RichDocument;
using kav::foundation::RichLayout;

// The layout is computed from the document beside it, and drawing needs the two together.
struct TextPageRenderer::View {
    RichDocument document;
    RichLayout layout;
};

QSize PreviewPageSize(int32_t width, int32_t height, int32_t borderWidth, int32_t rotate) {
    const int32_t b = borderWidth >= 1 ? borderWidth : 0;
    QSize size(width - 2 * b, height - 2 * b);
    if (rotate == 2 || rotate == 3) size.transpose();
    return size;
}

QByteArray EncodePreviewPng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // ARGB32 keeps the alpha channel in the PNG.
    picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

TextPageRenderer::TextPageRenderer() = default;
TextPageRenderer::~TextPageRenderer() = default;

void TextPageRenderer::reloadrvf(const RichDocument& document, int32_t w, int32_t h) {
    // Clones, because the styling below changes the documents and must not reach the one being
    // edited.
    content_ = std::make_unique<View>(View{document.Clone(), {}});
    mask_ = std::make_unique<View>(View{document.Clone(), {}});
    content_->document.setPageColor(Qt::black);
    mask_->document.setPageColor(Qt::black);
    kav::foundation::SetNonAntialiased(content_->document);
    kav::foundation::SetNonAntialiased(mask_->document);
    kav::foundation::PrepareTextMaskStyles(content_->document, mask_->document);
    // Paginated after the styling and with the same size as the mask, so that a page index means
    // the same page in both. A size of 0 or less is raised to 1.
    content_->layout = kav::foundation::FormatReportPages(content_->document, std::max(w, 1), std::max(h, 1));
    mask_->layout = kav::foundation::FormatReportPages(mask_->document, std::max(w, 1), std::max(h, 1));
}

int32_t TextPageRenderer::PageCount() const {
    return content_ ? static_cast<int32_t>(content_->layout.pages.size()) : 0;
}

int32_t TextPageRenderer::ContentHeight(const RichLayout& layout, size_t page) {
    const size_t n = layout.pages.size();
    if (page >= n) return 0;
    if (n == 1) return layout.DocumentHeight;
    // With pages starting at 0, 40 and 75, page 1 is 75 - 40 = 35 high.
    if (page + 1 < n) return layout.pages[page + 1].StartY - layout.pages[page].StartY;
    return layout.DocumentHeight - layout.pages[page].StartY;
}

QImage TextPageRenderer::MakePageImage(int32_t page, int32_t w, int32_t h) const {
    QImage colour(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    QImage mask(colour.size(), QImage::Format_RGB32);
    colour.fill(backgroundcolor);
    mask.fill(backgroundcolor);
    if (content_ && mask_) {
        if (page < 1 || page > PageCount()) page = 1;
        const auto index = static_cast<size_t>(page - 1);
        auto draw = [&](const View& view, QImage& target) {
            if (index >= view.layout.pages.size()) return;
            // Every page is centred by its own content height; a full page starts at the top.
            const int32_t top = (h - ContentHeight(view.layout, index)) / 2;
            // The painter ends with this lambda, so the image is finished before the two are
            // joined. For h 40 and content 30 high, top is 5.
            QPainter painter(&target);
            kav::foundation::DrawPage(view.document, view.layout, index, painter, QPoint(0, top), h);
        };
        draw(*content_, colour);
        draw(*mask_, mask);
    }
    return kav::foundation::BitmapWithMaskToPng(colour, mask, false);
}

}  // namespace kav::editors::textpreview
