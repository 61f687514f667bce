#pragma once
// What the page-packed text kinds (multi-line text, single-line text, cell tables) share: the inner
// size of their pages, the test whether a cached pack still fits the element, placing a page inside
// the border as the element's PNG, windows of a bitmap for the editor frames, and their side files.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kav::foundation {
struct Out_innertxtfileInfo;
class RichDocument;
}  // namespace kav::foundation

namespace kav::model {

// Writes a page pack from a rich-text side file; RichDocToPagePack unless a caller gives another.
using PagePackBuilder =
    std::function<void(const std::filesystem::path& document, kav::foundation::Out_innertxtfileInfo& info)>;

PagePackBuilder DefaultPagePackBuilder();

// (W - 2b) x (H - 2b), exchanged for rotation codes 2 and 3.
QSize InnerPageSize(int32_t W, int32_t H, int32_t b, int32_t rotate);

// True when the pack at `pack` exists, its head can be read and it records the inner size
// (W - 2b) x (H - 2b) in the area's orientation, border `b` and rotation `rotate`.
bool PackFitsElement(const std::filesystem::path& pack, int32_t W, int32_t H, int32_t b, int32_t rotate);

// What a page-packed text kind asks of its pack.
struct TextPackRequest {
    int32_t width = 0;
    int32_t height = 0;
    int32_t border = 0;
    int32_t rotate = 0;
    int32_t position = 1;
    int32_t runstyle = 0;
    int32_t style = 0;  // 0 multi-line text, 1 single line, 2 cell table
    bool vertical = false;
};

// Writes the pack at `pack` from `document` through `builder` when it is missing or no longer fits
// the request, and returns its new page count then; nullopt when the pack was kept or could not be
// written (the previous pages stay in use). `firstPage` receives page 1 of the pack when it can be
// read and is left alone otherwise.
std::optional<int32_t> RefreshTextPack(const PagePackBuilder& builder, const std::filesystem::path& document,
                                       const std::filesystem::path& pack, const TextPackRequest& request,
                                       QImage& firstPage);

// A W x H transparent picture with `page` turned by `rotate` (a quarter turn clockwise first when
// `vertical`) and stretched into the rectangle inside the border, as PNG. The page keeps its own
// alpha. A null page gives the transparent picture alone.
QByteArray PlacePageImage(const QImage& page, int32_t W, int32_t H, int32_t b, int32_t rotate,
                          bool vertical = false);

// Draws page 1 of a loaded report for a W x H element with border b, alignment and rotation; throws
// std::invalid_argument when the element has no inner size.
using ReportPageDrawer = QImage (*)(int32_t W, int32_t H, int32_t b, kav::foundation::RichDocument& report,
                                    int32_t alignment, int32_t rotation);

// Page 1 of the rich-text document `document` loaded onto a black page and drawn by `draw`; a null
// picture when the element has no inner size.
QImage FirstDocumentPage(const std::string& document, ReportPageDrawer draw, int32_t W, int32_t H, int32_t b,
                         int32_t alignment, int32_t rotation);

// A window.width() x window.height() bitmap holding the pixels of `source` inside `window`, black
// where the source has none.
QImage BitmapWindow(const QImage& source, const QRect& window);

// Side files of a kind whose working copy is `extension` in the cache folder. Errors are not
// reported: a copy that fails leaves the target as it was.
// Copies the working copy into project `projectId`'s folder when it exists.
void SaveKindSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension);
// Copies the saved copy over the working copy only when both exist and their MD5 digests differ.
void RestoreKindSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension);
// Deletes the working copy only when `projectId` is empty.
void DeleteKindSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension);

}  // namespace kav::model
