/*
 * Turns a text area's rich-text document into pictures by two routes and stores its settings as
 * JSON. The preview route goes through the page pack: getpngbitmap has the pack refreshed, takes
 * its first page and places it inside the border as a PNG. The play route skips the pack:
 * showselectindexbmp draws the first page into TextBitmap, and GetBitmap cuts windows from it. One
 * of showselectindexbmp and SetTextBitmap must therefore run before GetBitmap, or the window is
 * just black.
 */
#include "player/model/text/text_element.h"

#include <system_error>

#include "platform/win/gettext.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/textpack/report_bitmaps.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/model/core/page_pack_sink.h"
#include "player/model/core/play_window.h"
#include "player/model/core/project_json.h"
#include "player/model/core/side_files.h"

namespace kav::model {

TMText::TMText(PagePackBuilder builder) : TMText(StoredId{NewUniqueId()}, std::move(builder)) {}

// These three members belong to the base class, so they can only be assigned in the body, after
// the base is built.
TMText::TMText(StoredId id, PagePackBuilder builder) : TElement(std::move(id)), builder_(std::move(builder)) {
    ElementType = kTextAreaType;
    FSpeed = 2;
    FInterval = 10;
}

TMText::~TMText() {
    Close();
}

void TMText::Edit() {
    TElement::Edit();
    CurrentTop = 0;
}

std::filesystem::path TMText::PackPath() const {
    return CacheSideFile(Funiqulid, kTextPackExtension);
}

void TMText::SetTextBitmap(QImage value) {
    // GetBitmap reads the bitmap under the same lock, so it never copies from one that is being
    // replaced.
    std::lock_guard lock(canvasLock_);
    FTextBitmap = std::move(value);
}

void TMText::getpngbitmap() {
    const int32_t W = FWidth, H = FHeight, b = FBorderWith;
    const std::filesystem::path pack = PackPath();
    TextPackRequest request{W, H, b, FTextRotate, FPosition, FStunt, 0, false};
    // No count comes back when the pack was reused or the build failed, so FDocCount then keeps
    // its last value. FShowedPng likewise keeps the earlier page if none can be read.
    if (auto count = RefreshTextPack(builder_, FRealFileName, pack, request, FShowedPng)) FDocCount = *count;
    SetGDIPictureModepng(FShowedPng, W, H);
}

void TMText::SetGDIPictureModepng(const QImage& png, int32_t width, int32_t height) {
    fpngstream = PlacePageImage(png, width, height, FBorderWith, FTextRotate);
}

void TMText::SetGDIPictureMode(const QImage& bitmap, int32_t width, int32_t height) {
    fpngstream = ComposeElementPng(bitmap, width, height, FBorderWith, FTextRotate, FBackground);
}

void TMText::showselectindexbmp(int32_t /*index*/) {
    SetTextBitmap(FirstDocumentPage(FRealFileName, kav::foundation::ReportFirstPageToBitmapEx, FWidth,
                                    FHeight, FBorderWith, FPosition, FTextRotate));
}

QImage TMText::GetBitmap(bool onplay) {
    const QSize inner = InnerPageSize(FWidth, FHeight, FBorderWith, FTextRotate);
    std::lock_guard lock(canvasLock_);
    // Play moves FCurShowedBmpH on with each call: inner height 100 over a bitmap of 250 gives y =
    // 0, 100, 200. The editor takes y = 0 and leaves both the position and the end flag alone.
    const int32_t y =
        onplay ? NextPlayWindow(FCurShowedBmpH, FPicEnd, inner.height(), FTextBitmap.height()) : 0;
    FShowedBmp = BitmapWindow(FTextBitmap, QRect(0, y, inner.width(), inner.height()));
    return FShowedBmp;
}

std::string TMText::ObjectText(bool compare) const {
    // Keys appear in the order they are written, so the head has to come before the effect block.
    // Only the head depends on `compare`.
    JsonObjectWriter w;
    WriteTextKindHead(w, *this, compare, FRealFileName, FBackground);
    WriteEffectBlock(w, *this, FSpeed, FPosition);
    return w.Finish();
}

void TMText::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMText::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMText::ReadElement(const Json& json) {
    ReadTextKindHead(json, *this, FRealFileName, FBackground);
    ReadEffectBlock(json, *this, FSpeed, FPosition);
}

void TMText::SaveElementres(const std::string& id) {
    SaveKindSideFile(id, Funiqulid, kTextPackExtension);
}

void TMText::ReadElementres(const std::string& id) {
    RestoreKindSideFile(id, Funiqulid, kTextPackExtension);
}

void TMText::deleteElementres(const std::string& id) {
    DeleteKindSideFile(id, Funiqulid, kTextPackExtension);
}

void TMText::RebuildEditPages(std::string_view /*areaType*/) {
    std::error_code ec;
    // The fit check ignores alignment, effect and the document's text, so the pack is removed to
    // force a build. With the error code, a pack that does not exist is no failure.
    std::filesystem::remove(PackPath(), ec);
    getpngbitmap();
}

QByteArray TMText::PreviewPng() {
    getpngbitmap();
    return Pngstream();
}

void TMText::RequestPagePacks(PagePackSink& sink) const {
    sink.RichText(*this, RealFileName(),
                  RichTextLook{.extension = ".txfpic",
                               .style = 0,
                               .position = Position(),
                               .runstyle = Stunt(),
                               .vertical = false});
}

void RegisterTextKind(ElementFactory& factory) {
    // The creator passes the stored id on, so a loaded element finds the pack named after it.
    factory.Register(std::string(kTextAreaType),
                     {.number = 2,
                      .displayName = kav::win::N_("Text"),
                      .contentInFiles = true,
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .takesEditorPage = true,
                      .drawnPicture = DrawnPicture::OverBackground,
                      .contentExtension = ".orvf",
                      .previewExtensions = {std::string(kTextPackExtension)}},
                     [](StoredId id) { return std::make_unique<TMText>(std::move(id)); });
}

}  // namespace kav::model
