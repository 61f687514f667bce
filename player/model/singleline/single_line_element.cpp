/*
 * Turns the settings of one line of text into pictures along two paths. On the first,
 * RefreshTextPack keeps a side file of pages up to date and hands back a page, which is framed
 * into fpngstream for the preview. On the second, a text file or document is drawn into the strip
 * FTextBitmap, from which GetBitmap cuts windows; canvasLock_ guards both the swap and the cut.
 * The settings travel as project JSON, with FFileStyle deciding which fields belong. The unique id
 * names the side file, so it must be set before the pack is built, saved or restored.
 */
#include "player/model/singleline/single_line_element.h"

#include <QFont>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/win/gettext.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/textpack/report_bitmaps.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/model/core/colors.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/page_pack_sink.h"
#include "player/model/core/play_window.h"
#include "player/model/core/project_json.h"
#include "player/model/core/side_files.h"

namespace kav::model {

TMSingleLine::TMSingleLine(PagePackBuilder builder)
    : TMSingleLine(StoredId{NewUniqueId()}, std::move(builder)) {}

TMSingleLine::TMSingleLine(StoredId id, PagePackBuilder builder)
    : TElement(std::move(id)), builder_(std::move(builder)) {
    ElementType = kSingleLineAreaType;
    FInterval = 10;
}

// Worked out from the current id on each call, so a later change of Funiqulid, as in ReadElement,
// makes the element look for a different pack.
std::filesystem::path TMSingleLine::PackPath() const {
    return CacheSideFile(Funiqulid, kSingleLinePackExtension);
}

// Takes canvasLock_ itself, and std::mutex is not recursive: calling this with the lock already
// held would deadlock. The play position is not reset by a new strip.
void TMSingleLine::SetTextBitmap(QImage value) {
    std::lock_guard lock(canvasLock_);
    FTextBitmap = std::move(value);
}

void TMSingleLine::getpngbitmap() {
    const int32_t W = FWidth, H = FHeight, b = FBorderWith;
    const std::filesystem::path pack = PackPath();
    TextPackRequest request{W, H, b, FLineRotate, FPosition, FLineDirection, 1, FVertical};
    // Without a count, FDocCount keeps its last value, and the next step still places whatever
    // FShowedPng holds.
    if (auto count = RefreshTextPack(builder_, FRealFileName, pack, request, FShowedPng)) FDocCount = *count;
    SetGDIPictureModepng(FVertical, FShowedPng, W, H);
}

void TMSingleLine::SetGDIPictureModepng(bool vertical, const QImage& png, int32_t width, int32_t height) {
    fpngstream = PlacePageImage(png, width, height, FBorderWith, FLineRotate, vertical);
}

void TMSingleLine::SetGDIPictureMode(const QImage& bitmap, int32_t width, int32_t height) {
    fpngstream = ComposeElementPng(bitmap, width, height, FBorderWith, FLineRotate, FBackground);
}

void TMSingleLine::getTextParam() {
    std::error_code error;
    // The overload with an error code makes an unreadable path count as no file instead of
    // throwing.
    if (FLineFileName.empty() || !std::filesystem::is_regular_file(FLineFileName, error)) return;
    kav::foundation::RichDocument report;
    report.setPageColor(Qt::black);
    QTextCharFormat style;
    QFont font(QString::fromStdString(FTextFont.name));
    // Qt accepts only point sizes above zero, so a stored size of 0 or less becomes 1.
    font.setPointSize(std::max(1, FTextFont.size));
    font.setBold(FTextFont.bold);
    font.setItalic(FTextFont.italic);
    font.setUnderline(FTextFont.underline);
    font.setStrikeOut(FTextFont.strikeOut);
    style.setFont(font);
    style.setForeground(ColorFromBgr(FTextFont.color));
    try {
        auto strip = kav::foundation::TextFileToStripBitmap(FWidth, FHeight, FBorderWith, FLineFileName,
                                                            report, style);
        if (strip) SetTextBitmap(std::move(*strip));
    } catch (const std::exception&) {
        // No inner size: TextBitmap stays as it was.
    }
}

// The index is ignored: the whole document is drawn each time. Unlike getTextParam, a failed
// layout replaces the old strip with a null image.
void TMSingleLine::showselectindexbmp(int32_t /*index*/) {
    kav::foundation::RichDocument report;
    report.setPageColor(Qt::black);
    report.LoadHtmlFile(FRealFileName);
    const QColor page = report.pageColor();
    // Taken after the load, so it records the page colour the document ended up with and not just
    // the black set beforehand.
    frichviewbkcolor = BgrFromRgb(page.red(), page.green(), page.blue());
    QImage strip;
    try {
        strip = kav::foundation::ReportToStripBitmap(FWidth, FHeight, FBorderWith, report, FPosition,
                                                     FLineRotate);
    } catch (const std::exception&) {
        // No inner size: an empty strip.
    }
    SetTextBitmap(std::move(strip));
}

// FCurShowedBmpW and FPicEnd carry the play position from call to call. An editor call takes x = 0
// and touches neither, so it does not disturb a running play.
QImage TMSingleLine::GetBitmap(bool onplay) {
    const QSize inner = InnerPageSize(FWidth, FHeight, FBorderWith, FLineRotate);
    std::lock_guard lock(canvasLock_);
    const int32_t x =
        onplay ? NextPlayWindow(FCurShowedBmpW, FPicEnd, inner.width(), FTextBitmap.width()) : 0;
    FShowedBmp = BitmapWindow(FTextBitmap, QRect(x, 0, inner.width(), inner.height()));
    return FShowedBmp;
}

// Works backwards from output to source: each output pixel is turned back about the centre to find
// the source pixel it shows, so the result has no holes. Sine and cosine are 16.16 fixed-point
// numbers.
QImage TMSingleLine::CreateRotatedBitmap(const QImage& bitmap, uint32_t colour, double angle) {
    // fmod keeps the sign, so -90 stays -90 and can match the centre correction below.
    const double a = std::fmod(angle, 360.0);
    const double t = -a * M_PI / 180.0;
    const int64_t s = static_cast<int64_t>(std::sin(t) * 65536.0);
    const int64_t c = static_cast<int64_t>(std::cos(t) * 65536.0);
    const int64_t w = bitmap.width(), h = bitmap.height();
    // Size of the upright box around the turned picture. For 40 x 10 at 45 degrees both factors
    // are 46340, and 46340 * 50 >> 16 gives 35 for width and height.
    const int64_t outW = (std::llabs(c) * w + std::llabs(s) * h) >> 16;
    const int64_t outH = (std::llabs(s) * w + std::llabs(c) * h) >> 16;
    int64_t x0 = outW / 2, y0 = outH / 2;
    // An even size has no middle pixel, so the centre moves by one where needed. At 0 degrees and
    // width 40, x0 becomes 19, so x = 0 gives dx = -20 and sx = 0; with x0 = 20 every column would
    // read one pixel too far right.
    if (outW % 2 == 0 && (a == 0.0 || a == -90.0)) --x0;
    if (outH % 2 == 0 && (a == 0.0 || a == 90.0)) --y0;

    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    QImage out(static_cast<int>(outW), static_cast<int>(outH), QImage::Format_ARGB32);
    // A null or very thin source can give a width or height of 0, for which Qt makes a null image
    // without pixel rows.
    if (out.isNull()) return out;
    const QRgb outside = qRgba(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                               static_cast<int>((colour >> 16) & 0xFF), static_cast<int>(colour >> 24));
    // Rows are counted bottom-up, as the pixels are stored in a device-independent bitmap: the top row
    // of the output is its last stored row, where the walk from the last pixel backwards starts.
    for (int64_t vy = 0; vy < outH; ++vy) {
        const int64_t dy = y0 - vy;
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(static_cast<int>(vy)));
        for (int64_t x = 0; x < outW; ++x) {
            const int64_t dx = x0 - (outW - 1 - x);
            // The shift rounds negative values down, not towards zero, so the steps stay even on
            // both sides of the centre.
            const int64_t sx = ((dx * c - dy * s) >> 16) + w / 2;
            const int64_t storedRow = ((dx * s + dy * c) >> 16) + h / 2;
            const int64_t sy = h - 1 - storedRow;
            row[x] = (sx >= 0 && sx < w && sy >= 0 && sy < h)
                         ? source.pixel(static_cast<int>(sx), static_cast<int>(sy))
                         : outside;
        }
    }
    return out;
}

// With `compare` both ids are left blank, so two elements that differ only in their ids give the
// same text. A file style other than 0 or 1 gives an empty string, not an empty object.
std::string TMSingleLine::ObjectText(bool compare) const {
    if (FFileStyle != 0 && FFileStyle != 1) return {};
    JsonObjectWriter w;
    w.Text("Element_uniquid", compare ? std::string() : Funiqulid)
        .Text("Element_Parent_Uniqulid", compare ? std::string() : Fparentuniqulid)
        .Int("Element_Style", FFileStyle)
        .Text("Element_Name", FLineFileName)
        .Text("Element_RealName", FRealFileName)
        .Truth("Element_Vertical", FVertical);
    WriteBackgroundBlock(w, FBackground);
    if (FFileStyle == 0) {
        w.Int("Element_Direction", FLineDirection)
            .Int("Element_Speed", FLineSpeed)
            .Int("Element_Position", FPosition)
            .Truth("Element_AllConnet", FAllConnet);
        FontFields(w, "Element_Font", FTextFont);
    } else {
        // The rich-text style stores the interval but no font; the plain-text style above does the
        // reverse.
        w.Int("Element_Direction", FLineDirection)
            .Int("Element_Speed", FLineSpeed)
            .Int("Element_Interval", FInterval)
            .Int("Element_Position", FPosition)
            .Truth("Element_AllConnet", FAllConnet);
    }
    return w.Finish();
}

void TMSingleLine::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMSingleLine::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMSingleLine::ReadElement(const Json& json) {
    // Read first, because the font block at the end depends on it.
    SetFileStyle(ReadInt(json, "Element_Style"));
    FLineFileName = ReadText(json, "Element_Name");
    Funiqulid = ReadText(json, "Element_uniquid");
    Fparentuniqulid = ReadText(json, "Element_Parent_Uniqulid");
    FVertical = ReadTruth(json, "Element_Vertical");
    ReadBackgroundBlock(json, FBackground);
    FRealFileName = ReadText(json, "Element_RealName");
    FLineDirection = ReadInt(json, "Element_Direction");
    // Capped at 3 from above only: 7 becomes 3, while -1 stays -1.
    FLineSpeed = std::min(ReadInt(json, "Element_Speed"), 3);
    FInterval = ReadInt(json, "Element_Interval");
    FAllConnet = ReadTruth(json, "Element_AllConnet");
    FPosition = ReadInt(json, "Element_Position", 1);
    if (FFileStyle == 0) {
        JsonFieldReader reader(json);
        FontFields(reader, "Element_Font", FTextFont);
    }
}

void TMSingleLine::SaveElementres(const std::string& id) {
    SaveKindSideFile(id, Funiqulid, kSingleLinePackExtension);
}

void TMSingleLine::ReadElementres(const std::string& id) {
    RestoreKindSideFile(id, Funiqulid, kSingleLinePackExtension);
}

void TMSingleLine::deleteElementres(const std::string& id) {
    DeleteKindSideFile(id, Funiqulid, kSingleLinePackExtension);
}

void TMSingleLine::RebuildEditPages(std::string_view areaType) {
    if (areaType != kSingleLineAreaType) return;
    std::error_code ec;
    // With the pack gone, getpngbitmap has to lay the pages out again even when the geometry is
    // unchanged. A failed removal is ignored.
    std::filesystem::remove(PackPath(), ec);
    getpngbitmap();
}

QByteArray TMSingleLine::PreviewPng() {
    getpngbitmap();
    return Pngstream();
}

void TMSingleLine::RequestPagePacks(PagePackSink& sink) const {
    sink.RichText(*this, RealFileName(),
                  RichTextLook{.extension = ".txspic",
                               .style = 1,
                               .position = Position(),
                               .runstyle = Direction(),
                               .vertical = Vertical()});
}

void RegisterSingleLineKind(ElementFactory& factory) {
    const ElementKindTraits line{.number = 3,
                                 .displayName = kav::win::N_("Subtitle"),
                                 .contentInFiles = true,
                                 .picture = AreaPicture::Element,
                                 .ownBackground = true,
                                 .takesEditorPage = true,
                                 .drawnPicture = DrawnPicture::OverBackground,
                                 .newAreaHeight = 32,
                                 .contentExtension = ".orvs",
                                 .previewExtensions = {std::string(kSingleLinePackExtension)}};
    // The vertical line: a new area is a column of the screen's half height; its text runs down.
    ElementKindTraits vertical = line;
    vertical.number = 15;
    vertical.displayName = kav::win::N_("Vertical Subtitle");
    vertical.newAreaWidth = 32;
    vertical.newAreaHeight = 0;
    vertical.verticalText = true;
    // FVertical stays false for both area types here; it is set later, by SetVertical or
    // ReadElement.
    auto create = [](StoredId id) { return std::make_unique<TMSingleLine>(std::move(id)); };
    factory.Register(std::string(kSingleLineAreaType), line, create);
    factory.Register(std::string(kVerticalLineAreaType), vertical, create);
}

}  // namespace kav::model
