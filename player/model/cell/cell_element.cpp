/*
 * Pages a table document into a pack file and draws the element as a PNG, an editor bitmap or a
 * run of play windows. There are two picture paths: getpngbitmap_new goes from the document
 * through the pack to the PNG, while showselectindexbmp fills FTextBitmap, which getpngbitmap
 * composes and GetBitmap cuts windows from. Both take their page size from InnerPageSize.
 * canvasLock_ is held while these methods replace or copy FTextBitmap and FShowedPic.
 */
#include "player/model/cell/cell_element.h"

#include <QPainter>
#include <system_error>

#include "platform/win/gettext.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/textpack/report_bitmaps.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/core/page_pack_sink.h"
#include "player/model/core/play_window.h"
#include "player/model/core/project_json.h"
#include "player/model/core/side_files.h"

namespace kav::model {

TMCell::TMCell(PagePackBuilder builder) : TMCell(StoredId{NewUniqueId()}, std::move(builder)) {}

// Runs for new and loaded elements alike. The interval of 10 is only a starting value: ReadElement
// sets it to 0 when the JSON has no interval key.
TMCell::TMCell(StoredId id, PagePackBuilder builder) : TElement(std::move(id)), builder_(std::move(builder)) {
    ElementType = kCellAreaType;
    FInterval = 10;
    FShowedPic = QImage(FWidth, FHeight, QImage::Format_RGB32);
    FShowedPic.fill(Qt::black);
}

TMCell::~TMCell() {
    Close();
}

// The name comes from the element's id, so after a change of id the element looks for a different
// pack.
std::filesystem::path TMCell::PackPath() const {
    return CacheSideFile(Funiqulid, kCellPackExtension);
}

void TMCell::SetTextBitmap(QImage value) {
    std::lock_guard lock(canvasLock_);
    FTextBitmap = std::move(value);
}

void TMCell::SetShowedPic(QImage value) {
    std::lock_guard lock(canvasLock_);
    FShowedPic = std::move(value);
}

void TMCell::getpngbitmap_new() {
    std::error_code error;
    // The error code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    if (FRealFileName.empty() || !std::filesystem::is_regular_file(FRealFileName, error)) return;
    const int32_t W = FWidth, H = FHeight, b = FBorderWith;
    // The border is taken off on both sides, and a quarter turn swaps width and height.
    const QSize inner = InnerPageSize(W, H, b, FRotate);
    {
        std::lock_guard lock(canvasLock_);
        // A border as wide as the element would leave no inner area, and a QImage without width or
        // height is null; hence at least one pixel each way.
        FShowedPic = QImage(std::max(1, inner.width()), std::max(1, inner.height()), QImage::Format_RGB32);
        FShowedPic.fill(Qt::black);
    }
    const std::filesystem::path pack = PackPath();
    TextPackRequest request{W, H, b, FRotate, FPosition, FStunt, 2, false};
    // When no page count comes back, FDocCount keeps its earlier value, and the PNG is still
    // placed from what FShowedPng then holds.
    if (auto count = RefreshTextPack(builder_, FRealFileName, pack, request, FShowedPng)) FDocCount = *count;
    SetGDIPictureModepng(FShowedPng, W, H);
}

void TMCell::getpngbitmap() {
    const QSize inner = InnerPageSize(FWidth, FHeight, FBorderWith, FRotate);
    QImage content;
    {
        std::lock_guard lock(canvasLock_);
        FShowedPic = QImage(std::max(1, inner.width()), std::max(1, inner.height()), QImage::Format_RGB32);
        FShowedPic.fill(Qt::black);
        // QImage shares its pixels until one side writes, so this copy is cheap. The composing
        // below can then run without the lock, even if SetTextBitmap swaps the picture meanwhile.
        content = FTextBitmap;
    }
    SetGDIPictureMode(content, FWidth, FHeight);
}

void TMCell::SetGDIPictureMode(const QImage& bitmap, int32_t width, int32_t height) {
    fpngstream = ComposeElementPng(bitmap, width, height, FBorderWith, FRotate, FBackground);
}

void TMCell::SetGDIPictureModepng(const QImage& png, int32_t width, int32_t height) {
    fpngstream = PlacePageImage(png, width, height, FBorderWith, FRotate);
}

// The index is not used; the result is page one for any value. The PNG does not change until
// getpngbitmap runs.
void TMCell::showselectindexbmp(int32_t /*index*/) {
    SetTextBitmap(FirstDocumentPage(FRealFileName, kav::foundation::TableReportPageToBitmap, FWidth, FHeight,
                                    FBorderWith, FPosition, FRotate));
}

QImage TMCell::GetBitmap(bool onplay) {
    const QSize inner = InnerPageSize(FWidth, FHeight, FBorderWith, FRotate);
    std::lock_guard lock(canvasLock_);
    if (onplay) {
        // Each play call moves on: FCurShowedBmpH keeps the position between calls and FPicEnd
        // reports the end. Editor calls leave both alone, so drawing the editor view does not
        // shift playback.
        const int32_t y = NextPlayWindow(FCurShowedBmpH, FPicEnd, inner.height(), FTextBitmap.height());
        FShowedPic = BitmapWindow(FTextBitmap, QRect(0, y, inner.width(), inner.height()));
        return FShowedPic;
    }
    const QImage window = BitmapWindow(FTextBitmap, QRect(0, 0, inner.width(), inner.height()));
    QImage full(std::max(1, FWidth), std::max(1, FHeight), QImage::Format_RGB32);
    full.fill(ColorFromBgr(FBackground.FBkColor));
    QPainter painter(&full);
    // Black pixels of the page become see-through here, so the fill shows through them. Document
    // content drawn in pure black vanishes the same way.
    painter.drawImage(FBorderWith, FBorderWith, KeyOutBlack(window));
    painter.end();
    FShowedPic = full;
    return FShowedPic;
}

std::string TMCell::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteTextKindHead(w, *this, compare, FRealFileName, FBackground);
    // The base class has a speed too. This passes the kind's own, and ReadElement has to name the
    // same field, or a saved speed would come back in the wrong place.
    WriteEffectBlock(w, *this, FCellSpeed, FPosition);
    return w.Finish();
}

void TMCell::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMCell::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMCell::ReadElement(const Json& json) {
    ReadTextKindHead(json, *this, FRealFileName, FBackground);
    ReadEffectBlock(json, *this, FCellSpeed, FPosition);
}

void TMCell::SaveElementres(const std::string& id) {
    SaveKindSideFile(id, Funiqulid, kCellPackExtension);
}

void TMCell::ReadElementres(const std::string& id) {
    RestoreKindSideFile(id, Funiqulid, kCellPackExtension);
}

void TMCell::deleteElementres(const std::string& id) {
    DeleteKindSideFile(id, Funiqulid, kCellPackExtension);
}

// A pack is rebuilt when it is missing or its geometry no longer fits, and an edit to the table
// changes neither. Removing the file forces the next getpngbitmap_new to page the document again.
// A pack that does not exist is no error.
void TMCell::RebuildEditPages(std::string_view /*areaType*/) {
    std::error_code ec;
    std::filesystem::remove(PackPath(), ec);
    getpngbitmap();
}

QByteArray TMCell::PreviewPng() {
    getpngbitmap_new();
    return Pngstream();
}

// Style 2, not vertical, and the element's position and stunt are also what getpngbitmap_new
// requests. Change both together, or the preview and the played pages could be laid out
// differently.
void TMCell::RequestPagePacks(PagePackSink& sink) const {
    sink.RichText(*this, RealFileName(),
                  RichTextLook{.extension = ".txcpic",
                               .style = 2,
                               .position = Position(),
                               .runstyle = Stunt(),
                               .vertical = false});
}

void RegisterCellKind(ElementFactory& factory) {
    factory.Register(std::string(kCellAreaType),
                     {.number = 8,
                      .displayName = kav::win::N_("Table"),
                      .contentInFiles = true,
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .takesEditorPage = true,
                      .drawnPicture = DrawnPicture::OverBackground,
                      .contentExtension = ".orvg",
                      .previewExtensions = {std::string(kCellPackExtension)}},
                     [](StoredId id) { return std::make_unique<TMCell>(std::move(id)); });
}

}  // namespace kav::model
