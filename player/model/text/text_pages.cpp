/*
 * Does the work behind the text element without keeping state of its own. RefreshTextPack is the
 * centre: it asks PackFitsElement about the pack in the cache, calls the builder if the answer is
 * no, and reads page 1 back for PlacePageImage to set inside the border. FirstDocumentPage and
 * BitmapWindow serve the route that needs no pack. The side file functions catch standard
 * exceptions, so a file problem does not stop the caller.
 */
#include "player/model/text/text_pages.h"

#include <QPainter>
#include <stdexcept>
#include <utility>

#include "common/md5/md5.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/model/core/image_helpers.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/side_files.h"

namespace kav::model {

namespace fs = std::filesystem;

PagePackBuilder DefaultPagePackBuilder() {
    return [](const fs::path& document, kav::foundation::Out_innertxtfileInfo& info) {
        kav::foundation::RichDocToPagePack(document, info);
    };
}

QSize InnerPageSize(int32_t W, int32_t H, int32_t b, int32_t rotate) {
    // A wide border can make these zero or negative; they are returned as they are, and
    // BitmapWindow clamps them to 0.
    const int32_t w = W - 2 * b, h = H - 2 * b;
    if (rotate == 2 || rotate == 3) return {h, w};
    return {w, h};
}

bool PackFitsElement(const fs::path& pack, int32_t W, int32_t H, int32_t b, int32_t rotate) {
    std::error_code error;
    if (!fs::exists(pack, error)) return false;
    kav::foundation::TinerFile_head head;
    // A damaged pack may be reported by false or by an exception; both mean that it has to be
    // built again.
    try {
        if (!kav::foundation::ReadPagePackInfo(pack, head)) return false;
    } catch (const std::exception&) {
        return false;
    }
    return head.Width == W - 2 * b && head.Height == H - 2 * b && head.bwidth == b && head.rotate == rotate;
}

QByteArray PlacePageImage(const QImage& page, int32_t W, int32_t H, int32_t b, int32_t rotate,
                          bool vertical) {
    // A QImage with a zero side is null and cannot be painted on, so each side is at least 1.
    QImage canvas(std::max(1, W), std::max(1, H), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!page.isNull()) {
        // The quarter turn of a vertical page comes first and the element's rotation is added to
        // it. Codes outside 0 to 3 add no turn.
        QImage turned = vertical ? RotateByCode(page, 2) : page;
        if (rotate >= 0 && rotate <= 3) turned = RotateByCode(turned, rotate);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The page is stretched to the inner area if its size differs; with smoothing off, pixels
        // are not blended.
        painter.drawImage(QRect(b, b, W - 2 * b, H - 2 * b), turned);
    }
    // PNG stores colours not multiplied by alpha, so the canvas is converted before encoding.
    return EncodePng(canvas.convertToFormat(QImage::Format_ARGB32));
}

QImage FirstDocumentPage(const std::string& document, ReportPageDrawer draw, int32_t W, int32_t H, int32_t b,
                         int32_t alignment, int32_t rotation) {
    kav::foundation::RichDocument report;
    // A document that cannot be found thus still gives a black page.
    report.setPageColor(Qt::black);
    report.LoadHtmlFile(document);
    try {
        return draw(W, H, b, report, alignment, rotation);
    } catch (const std::invalid_argument&) {
        return {};  // no inner size: nothing to show
    }
}

QImage BitmapWindow(const QImage& source, const QRect& window) {
    QImage out(std::max(0, window.width()), std::max(0, window.height()), QImage::Format_RGB32);
    // An empty window has no pixels to paint, so the null image goes back at once.
    if (out.isNull()) return out;
    // New image memory is not initialised; this fill is what shows wherever the window reaches
    // past the source.
    out.fill(Qt::black);
    if (!source.isNull()) {
        QPainter painter(&out);
        painter.drawImage(QPoint(0, 0), source, window);
    }
    return out;
}

void SaveKindSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension) {
    try {
        SaveSideFile(projectId, elementId, extension);
    } catch (const std::exception&) {
        // The target stays as it was; the pack is built again from the document when it is needed.
    }
}

void RestoreKindSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension) {
    try {
        const fs::path cached = CacheSideFile(elementId, extension);
        const fs::path saved = ProjectSideFile(projectId, elementId, extension);
        std::error_code error;
        // Both copies must exist: without a cache copy nothing is restored, even if the project
        // has one.
        if (!fs::exists(cached, error) || !fs::exists(saved, error)) return;
        // Equal contents are left alone, which spares a needless write.
        if (!kav::common::FilesHaveSameMD5(cached, saved)) RestoreSideFile(projectId, elementId, extension);
    } catch (const std::exception&) {
        // Left as it is; a pack that no longer fits is built again when shown.
    }
}

void DeleteKindSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension) {
    // A call for a project does nothing here; only an empty id deletes the cache copy.
    if (!projectId.empty()) return;
    try {
        DeleteSideFile(elementId, extension);
    } catch (const std::exception&) {
    }
}

std::optional<int32_t> RefreshTextPack(const PagePackBuilder& builder, const std::filesystem::path& document,
                                       const std::filesystem::path& pack, const TextPackRequest& request,
                                       QImage& firstPage) {
    // Stays empty when the pack is reused or the build fails, so the caller can tell "no new
    // count" from a real one.
    std::optional<int32_t> pageCount;
    if (!PackFitsElement(pack, request.width, request.height, request.border, request.rotate)) {
        kav::foundation::Out_innertxtfileInfo info;
        info.outfile = pack;
        info.w = request.width;
        info.h = request.height;
        info.Rotate = request.rotate;
        info.position = request.position;
        info.borderwidth = request.border;
        info.runstyle = request.runstyle;
        info.style = request.style;
        info.vertical = request.vertical;
        try {
            // `info` works both ways: it carries the request in and the page count out.
            builder(document, info);
            pageCount = static_cast<int32_t>(info.pagecount);
        } catch (const std::exception&) {
            // No inner size or an unwritable cache: the previous pages stay in use.
        }
    }
    try {
        // This runs after a failed build too, so an older pack can still supply its page. Reading
        // into a local image keeps `firstPage` intact if decoding fails halfway.
        QImage page;
        if (kav::foundation::ReadPackPagePng(pack, 1, page)) firstPage = page;
    } catch (const std::exception&) {
        // A damaged pack: the previous page stays in use.
    }
    return pageCount;
}

}  // namespace kav::model
