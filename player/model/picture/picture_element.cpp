/*
 * Renders the media element's editor preview and looks after the cached rendering behind it.
 * getpngbitmap is the hub: by FFileStyle it finds the element's cache file, makes it when it is
 * missing or, for page packs, when its layout no longer fits, and hands a page or frame to a
 * composer. Each composer paints a transparent canvas and ends in StorePng, which fills the
 * FPngstream that PreviewPng returns. The single-file loaders and GetBitmap stand beside that path
 * and leave their results in FOriginalPic and FShowedPic. The resource methods carry the same
 * cache file between the cache folder and a project.
 */
#include "player/model/picture/picture_element.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "common/md5/md5.h"
#include "platform/win/gettext.h"
#include "player/foundation/import/excel_sheets.h"
#include "player/foundation/import/text_file_pack.h"
#include "player/foundation/import/word_file_pack.h"
#include "player/foundation/lists/word_converters.h"
#include "player/foundation/media/media_info.h"
#include "player/foundation/pagepack/gif_info.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/picture_pack.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/play_window.h"
#include "player/model/core/side_files.h"

namespace kav::model {
namespace {

namespace fs = std::filesystem;
using kav::foundation::TinerFile_head;

// Sizes are raised to at least 1 because a zero-sized QImage is null and cannot be painted on.
QImage BlackBitmap(int width, int height) {
    QImage bitmap(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    return bitmap;
}

// Premultiplied alpha is the format QPainter blends fastest on; StorePng converts it back. Only
// the canvas is clamped to one pixel, while the composers go on drawing with the width and height
// they were given.
QImage TransparentCanvas(int width, int height) {
    QImage canvas(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

// The error_code overload turns a file system error into false instead of an exception. A
// directory counts as missing too.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The result is null when the file cannot be read or decoded, so callers test isNull before
// relying on it.
QImage ReadPicture(const fs::path& file) {
    QImage picture;
    picture.load(QString::fromStdString(file.string()));
    return picture;
}

// "ERROR" or a streaming address in white, tahoma 9 point, at the border's corner.
void WriteNote(QPainter& painter, const QString& text, int border) {
    QFont font(QStringLiteral("tahoma"));
    font.setPixelSize(12);  // 9 points at 96 dots per inch
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText takes the baseline, not the top of the text, so the ascent is added to bring the
    // top of the letters to the border.
    painter.drawText(QPoint(border, border + QFontMetrics(font).ascent()), text);
}

// Fit modes 0..3 as the picture pack draws them; tiles start at the border and stop where a tile's
// start reaches the inner size.
void DrawByFit(QPainter& painter, const QImage& picture, int width, int height, int mode, int border) {
    // A null picture is 0 pixels wide and high, so the tile loops below would never advance.
    if (picture.isNull()) return;
    if (mode == kFitTile) {
        // With width 100, border 5 and a 40 pixel wide picture, tiles start at x = 5, 45 and 85;
        // the next start, 125, is past the limit of 90. The last tile may run over the border, as
        // only starts are checked.
        for (int y = border; y < height - 2 * border; y += picture.height())
            for (int x = border; x < width - 2 * border; x += picture.width())
                painter.drawImage(x, y, picture);
        return;
    }
    // Modes other than tiling get the full size; the border plays no part in them here.
    DrawFitted(painter, picture, QSize(width, height), mode);
}

QImage WithAlphaFactor(const QImage& picture, int percent) {
    // Turns a percentage into a factor with two decimals, so 35 gives 0.35 and 100 gives 1.
    const double factor = std::round(percent / 100.0 * 100.0) / 100.0;
    return MultiplyAlpha(picture, factor);
}

}  // namespace

// RTF and Word share one extension because both go through the same document pack. Callers take
// the empty result as "nothing cached" and stop there.
std::string_view PicCacheExtension(int32_t fileStyle) {
    switch (fileStyle) {
        case kPicVideo:
            return ".vpic";
        case kPicPicture:
            return ".ppic";
        case kPicTextFile:
            return ".tpic";
        case kPicRtf:
        case kPicWord:
            return ".wpic";
        case kPicGif:
            return ".gpic";
        default:
            return {};
    }
}

// Sizes are compared without the border: a 200 x 100 element with border 2 needs a pack of 196 x
// 96, and widening the border to 3 asks for 194 x 94. Only pictures pass an effect; text and
// document packs are not checked for one.
bool PackNeedsRender(const std::optional<TinerFile_head>& head, int innerWidth, int innerHeight,
                     int borderWidth, int rotate, std::optional<int> effect) {
    if (!head) return true;
    if (head->Width != innerWidth || head->Height != innerHeight) return true;
    if (head->bwidth != borderWidth || head->rotate != rotate) return true;
    return effect.has_value() && head->effect != *effect;
}

TMPicText::TMPicText() : TMPicText(StoredId{NewUniqueId()}) {}

// The one-pixel images keep every bitmap non-null until something is loaded. The type set here is
// only a default, which the factory's creator replaces through SetEType.
TMPicText::TMPicText(StoredId id) : TElement(std::move(id)) {
    ElementType = kPictureAreaType;
    FFileName.clear();
    FShowedPic = BlackBitmap(1, 1);
    FOriginalPic = BlackBitmap(1, 1);
    FTextBitmap = BlackBitmap(1, 1);
    FBgPicture = BlackBitmap(1, 1);
}

// An id that cannot form a file name ends in an empty path like a style without a cache, so
// getpngbitmap needs just one check for both.
fs::path TMPicText::CacheFile() const {
    const std::string_view extension = PicCacheExtension(FFileStyle);
    if (extension.empty()) return {};
    try {
        return CacheSideFile(Uniqulid(), extension);
    } catch (const InvalidIdError&) {
        return {};
    }
}

// Clearing the flag rewinds playing: GetBitmap passes FCurShowedBmpH to NextPlayWindow, so the
// shown height has to go back to 0 together with the flag. Setting it to true leaves the position
// alone.
void TMPicText::SetPicEnd(bool value) {
    FPicEnd = value;
    if (!value) {
        FCurShowedBmpW = 0;
        FCurShowedBmpH = 0;
        PicCurFile = 1;
    }
}

void TMPicText::StorePng(const QImage& canvas) {
    // Emptied first, because a QBuffer opened for writing overwrites from the start without
    // truncating; a shorter PNG would otherwise keep the tail of the longer one before it.
    FPngstream.clear();
    QBuffer buffer(&FPngstream);
    buffer.open(QIODevice::WriteOnly);
    // PNG holds alpha that is not premultiplied, hence the conversion.
    canvas.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
}

// Paints in layers: a background picture or colour first, then the file cropped, rotated and
// fitted. An empty or missing path is a valid argument and gives the "ERROR" note, which
// getpngbitmap uses for sources it cannot show.
void TMPicText::SetGDIPictureMode(const fs::path& file, int fitMode, int width, int height, bool crop,
                                  int cropX, int cropY, int cropWidth, int cropHeight) {
    const int b = Border();
    QImage canvas = TransparentCanvas(width, height);
    QPainter painter(&canvas);
    if (!FBkPicName.empty()) {
        const QImage background = ReadPicture(FBkPicName);
        if (!background.isNull()) {
            // These mode numbers are not those of ComposeTextPage: here 0 stretches inside the
            // border, 1 keeps the aspect and 2 cuts. Other values draw no background.
            switch (FBkPicShowMode) {
                case 0:
                    painter.drawImage(QRect(b, b, width - 2 * b, height - 2 * b), background);
                    break;
                case 1:
                case 2: {
                    const auto place = PlaceFitted(background.size(), QSize(width, height),
                                                   FBkPicShowMode == 1 ? kFitAspect : kFitCut);
                    if (place) {
                        // The placement is worked out for the whole element and then drawn in by
                        // the border on each side, so a target filling 200 x 100 with border 5
                        // becomes 190 x 90 at (5, 5).
                        const QRect target = place->target.adjusted(b, b, -b, -b);
                        painter.drawImage(target, background, place->source);
                    }
                    break;
                }
                default:
                    break;
            }
        }
    } else {
        const std::string extension = file.extension().string();
        // A PNG gets no colour fill, so its transparent parts stay transparent in the preview. The
        // extension decides, not the content: cached video frames are PNG data under ".vpic" and
        // do get the fill.
        if (QString::fromStdString(extension).compare(QStringLiteral(".png"), Qt::CaseInsensitive) != 0) {
            painter.fillRect(QRect(0, 0, width, height), ColorFromBgr(FBkColor));
        }
    }
    if (Exists(file)) {
        QImage picture = ReadPicture(file);
        // Cropped before rotating, so the crop rectangle is in the coordinates of the unrotated
        // picture. QImage::copy takes a 0 x 0 rectangle as the entire picture.
        if (crop && !picture.isNull()) picture = picture.copy(cropX, cropY, cropWidth, cropHeight);
        picture = RotateByCode(picture, FAreaRotate);
        DrawByFit(painter, picture, width, height, fitMode, b);
    } else {
        WriteNote(painter, QStringLiteral("ERROR"), b);
    }
    // Ended by hand so that the canvas is no longer being painted when StorePng reads it; other
    // composers use an inner block for this.
    painter.end();
    StorePng(canvas);
}

void TMPicText::SetGDIPicturestream(const QByteArray& bytes, int fitMode, int width, int height) {
    QImage canvas = TransparentCanvas(width, height);
    QImage picture;
    // Bytes that do not decode leave the picture null, DrawByFit then draws nothing, and the
    // stored PNG is fully transparent.
    picture.loadFromData(bytes);
    {
        QPainter painter(&canvas);
        DrawByFit(painter, picture, width, height, fitMode, Border());
    }
    StorePng(canvas);
}

void TMPicText::SetGDIPictureURL(const std::string& text, int width, int height) {
    QImage canvas = TransparentCanvas(width, height);
    {
        QPainter painter(&canvas);
        painter.fillRect(QRect(0, 0, width, height), ColorFromBgr(FBkColor));
        WriteNote(painter, QString::fromStdString(text), Border());
    }
    StorePng(canvas);
}

// Puts a rendered page over the background picture or colour. Both text composers end here and
// differ in name only; their mode argument has no effect.
void TMPicText::ComposeTextPage(const QImage& content, int width, int height) {
    const int b = Border();
    QImage canvas = TransparentCanvas(width, height);
    QPainter painter(&canvas);
    const QImage background = FBkPicName.empty() ? QImage() : ReadPicture(FBkPicName);
    // A background picture that is named but cannot be read falls back to the colour.
    if (!background.isNull()) {
        // Background picture modes of the text composer: 0 natural size, 1 stretch, 2 and 3 fit.
        const QImage faded = WithAlphaFactor(background, FBkAlpha);
        const int mode = FBkPicShowMode == 0 ? kFitCut : FBkPicShowMode == 1 ? kFitStretch : kFitAspect;
        DrawFitted(painter, faded, QSize(width, height), mode);
    } else {
        painter.fillRect(QRect(0, 0, width, height), ColorFromBgr(FBkColor));
    }
    // Black is keyed out after the rotation so that the background painted above shows around the
    // text; the area's opacity is applied last, to what remains.
    const QImage page = WithAlphaFactor(KeyOutBlack(RotateByCode(content, FAreaRotate)), FAreaAlpha);
    // The page is stretched to the area inside the border whatever its own proportions are.
    painter.drawImage(QRect(b, b, width - 2 * b, height - 2 * b), page);
    painter.end();
    StorePng(canvas);
}

void TMPicText::SetGDITextMode(const QImage& content, int /*mode*/, int width, int height) {
    ComposeTextPage(content, width, height);
}

void TMPicText::SetGDITextModepng(const QImage& content, int /*mode*/, int width, int height) {
    ComposeTextPage(content, width, height);
}

void TMPicText::SaveFramePng(const QImage& bitmap, int width, const fs::path& file, int height) {
    QImage canvas = TransparentCanvas(width, height);
    {
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, width, height), bitmap);
    }
    // Written under a temporary name and renamed, so a reader never sees half a file.
    const fs::path partial = file.string() + ".part";
    // The format is named because Qt cannot tell it from the ".part" extension.
    if (!canvas.convertToFormat(QImage::Format_ARGB32).save(QString::fromStdString(partial.string()), "PNG"))
        return;
    std::error_code ec;
    fs::rename(partial, file, ec);
    // When the rename fails the temporary file is removed, and the error code keeps both calls
    // from throwing.
    if (ec) fs::remove(partial, ec);
}

// The outcome tells the cases apart: no name leaves FOriginalPic as it was, a missing file or
// another style gives a black picture of the element's size, and unsuitable content gives a null
// image.
void TMPicText::ReadPicText() {
    if (FRealFileName.empty()) return;
    FOriginalPic = BlackBitmap(FWidth, FHeight);
    if (FFileStyle != kPicPicture || !Exists(FRealFileName)) return;
    QFile file(QString::fromStdString(FRealFileName));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray head = file.read(2);
    file.close();
    // The first two bytes decide, not the extension, so a PNG named ".jpg" is refused. The casts
    // matter where char is signed: 0xFF would otherwise compare as -1.
    const bool jpeg = head.size() == 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
                      static_cast<unsigned char>(head[1]) == 0xD8;
    const bool bmp = head == "BM";
    if (!jpeg && !bmp) {
        FOriginalPic = QImage();
        return;
    }
    const QImage picture = ReadPicture(FRealFileName);
    if (picture.isNull()) {
        FOriginalPic = QImage();
        return;
    }
    QImage out = BlackBitmap(picture.width(), picture.height());
    {
        QPainter painter(&out);
        painter.drawImage(QRect(0, 0, FWidth, FHeight), picture);
    }
    FOriginalPic = out;
}

void TMPicText::updatertfdoccolor(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            // Text without a colour of its own counts as dark. The mask drops the alpha byte,
            // which rgb() sets to 255; without it opaque black, 0xFF000000, would never equal 0.
            // Only exact black matches, so 0x010101 keeps its colour.
            const bool dark = !format.hasProperty(QTextFormat::ForegroundBrush) ||
                              format.foreground().style() == Qt::NoBrush ||
                              (format.foreground().color().rgb() & 0xFFFFFF) == 0;
            if (!dark) continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat white;
            white.setForeground(Qt::white);
            // Merging changes the foreground alone; font, size and style of the fragment stay.
            cursor.mergeCharFormat(white);
        }
    }
}

void TMPicText::ReadWordFile() {
    kav::foundation::RichDocument report;
    report.setPageColor(Qt::black);
    const std::string extension =
        QString::fromStdString(fs::path(FRealFileName).extension().string()).toUpper().toStdString();
    bool loaded = false;
    if (extension == ".DOC" || extension == ".DOCX") {
        const auto converters = kav::foundation::ImportConverters();
        loaded = kav::foundation::LoadWordDocument(FRealFileName, 0, converters, report).loaded;
    }
    // The page is black, so black text must turn white before the page is drawn.
    updatertfdoccolor(report.document());
    if (!loaded) {
        // Drops whatever a failed import may have left before the message goes in. Extensions
        // other than the two above arrive here as well.
        report.Clear();
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Tahoma")});
        format.setFontPointSize(12);
        format.setForeground(Qt::white);
        report.AddParagraph(QStringLiteral("error open"), format, QTextBlockFormat());
    }
    try {
        FShowedPic = kav::foundation::ReportFirstPageToBitmap(FWidth, FHeight, Border(), report);
    } catch (const std::invalid_argument&) {
        FShowedPic = BlackBitmap(FWidth, FHeight);
    }
}

void TMPicText::ReadExcelFile(kav::win::Prompter& prompter,
                              const kav::foundation::OfficeConversion& converter) {
    const QString extension = QString::fromStdString(fs::path(FileName()).extension().string()).toLower();
    // ".xlsx" is refused too. The message says that the file format is not recognised, and the
    // earlier FOriginalPic is kept.
    if (extension != QStringLiteral(".xls")) {
        prompter.Warn("不能识别的文件格式!");
        return;
    }
    // Cleared before the conversion, so a failed one leaves a null image and not the previous
    // sheet.
    FOriginalPic = QImage();
    const auto sheet = kav::foundation::ExcelSheetsToBitmaps(FileName(), PicFileCount, converter, prompter);
    if (sheet) FOriginalPic = *sheet;
}

// The order of the early exits matters: a streaming address is no file and must be handled before
// the existence check, and a missing source must show "ERROR" even for styles that have no cache
// file. Failures further down may leave Pngstream as the last call made it.
void TMPicText::getpngbitmap() {
    if (FRealFileName.empty()) return;
    FOriginalPic = BlackBitmap(FWidth, FHeight);
    const int W = FWidth, H = FHeight, b = Border();
    if (FFileStyle == kPicStreamUrl) {
        SetGDIPictureURL(FileName(), W, H);
        return;
    }
    if (!Exists(FRealFileName)) {
        SetGDIPictureMode(FRealFileName, kFitAspect, W, H);
        return;
    }
    const fs::path cache = CacheFile();
    if (cache.empty()) return;
    // A missing pack and one whose header cannot be read both come back empty, which
    // PackNeedsRender answers with a new rendering.
    auto packHead = [&]() -> std::optional<TinerFile_head> {
        TinerFile_head head;
        if (!Exists(cache) || !kav::foundation::ReadPagePackInfo(cache, head)) return std::nullopt;
        return head;
    };
    switch (FFileStyle) {
        case kPicPicture: {
            if (PackNeedsRender(packHead(), W - 2 * b, H - 2 * b, b, FAreaRotate, FEffection)) {
                kav::foundation::Out_picfileInfo info;
                // The pack writer gets the full size and the border separately, while the check
                // above compares the size inside the border.
                info.w = W;
                info.h = H;
                info.borderwidth = b;
                info.Rotate = FAreaRotate;
                info.effect = FEffection;
                info.outfile = cache;
                try {
                    kav::foundation::PictureFileToPagePack(FRealFileName, info);
                } catch (const std::exception&) {
                    // A file that is no picture previews like a missing one.
                    SetGDIPictureMode(fs::path(), kFitAspect, W, H);
                    // Leaves the switch, so that a pack from an earlier rendering is not loaded
                    // over the note.
                    break;
                }
            }
            std::vector<std::byte> page;
            if (kav::foundation::LoadPackPageStream(cache, 1, page)) {
                // The fit mode went into the pack as its effect, so the page is only stretched
                // over the element here.
                SetGDIPicturestream(QByteArray(reinterpret_cast<const char*>(page.data()),
                                               static_cast<qsizetype>(page.size())),
                                    kFitStretch, W, H);
            }
            break;
        }
        case kPicVideo: {
            // Unlike a pack, the frame is made once and not checked against the element: it is
            // saved at the video's own size, and crop, rotation and fit are applied at every
            // preview.
            if (!Exists(cache)) {
                kav::foundation::Out_mediaInfo info;
                const QImage frame = kav::foundation::GetVideoInfoAndFirstFrame(FRealFileName, W, H, info);
                if (!frame.isNull()) {
                    // Each side falls back to the frame's own when the media info has none, so an
                    // info of 0 x 0 with a 640 x 360 frame gives 640 x 360.
                    QImage bitmap = BlackBitmap(info.width > 0 ? info.width : frame.width(),
                                                info.height > 0 ? info.height : frame.height());
                    {
                        QPainter painter(&bitmap);
                        painter.drawImage(0, 0, frame);
                    }
                    SaveFramePng(bitmap, bitmap.width(), cache, bitmap.height());
                }
            }
            // If no frame could be taken, the cache file does not exist and this call writes
            // "ERROR".
            SetGDIPictureMode(cache, FEffection, W, H, FFileCrop, FFileCrop_x, FFileCrop_y, FFileCrop_w,
                              FFileCrop_h);
            break;
        }
        case kPicGif: {
            // Made once like the video frame, with fit and rotation left to the composer. The
            // result is not checked, since a missing file shows as "ERROR" below.
            if (!Exists(cache)) {
                kav::foundation::Out_gifInfo info;
                info.outfile = cache;
                kav::foundation::GetGifFileInfo(FRealFileName, W, H, info);
            }
            SetGDIPictureMode(cache, FEffection, W, H);
            break;
        }
        case kPicTextFile: {
            if (PackNeedsRender(packHead(), W - 2 * b, H - 2 * b, b, FAreaRotate, std::nullopt)) {
                kav::foundation::Out_txtfileInfo info;
                info.w = W;
                info.h = H;
                info.borderwidth = b;
                info.Rotate = FAreaRotate;
                info.position = FPosition;
                info.runstyle = Stunt();
                info.outfile = cache;
                info.Txt_Bold = FTxt_Bold;
                info.Txt_Italic = FTxt_Italic;
                info.Txt_Underline = FTxt_Underline;
                info.Txt_Aligment = FTxt_Aligment;
                info.Txt_Fontname = FTxt_Fontname;
                info.Txt_Fontsize = FTxt_Fontsize;
                info.Txt_FontColor = FTxt_FontColor;
                info.Txt_single = FTxt_single;
                try {
                    // FDocCount changes only when a pack is made; a pack that still fits leaves
                    // the earlier count standing.
                    if (kav::foundation::TextFileToPagePack(FRealFileName, info)) {
                        FDocCount = static_cast<int32_t>(info.pagecount);
                    }
                } catch (const std::exception&) {
                    // An unreadable file leaves the previous preview.
                    break;
                }
            }
            QImage page;
            if (kav::foundation::LoadPackPageBitmap(cache, 1, page)) {
                FShowedPic = page;
                SetGDITextMode(FShowedPic, 0, W, H);
            }
            break;
        }
        case kPicRtf:
        case kPicWord: {
            // RTF and Word differ only in the style handed to the writer, 1 for RTF and 0 for
            // Word.
            if (PackNeedsRender(packHead(), W - 2 * b, H - 2 * b, b, FAreaRotate, std::nullopt)) {
                kav::foundation::Out_docfileInfo info;
                info.w = W;
                info.h = H;
                info.borderwidth = b;
                info.Rotate = FAreaRotate;
                info.position = FPosition;
                info.style = FFileStyle == kPicRtf ? 1 : 0;
                info.runstyle = Stunt();
                info.outfile = cache;
                try {
                    if (kav::foundation::WordFileToPagePack(FRealFileName, info)) {
                        FDocCount = static_cast<int32_t>(info.pagecount);
                    }
                } catch (const std::exception&) {
                    break;
                }
            }
            QImage page;
            if (kav::foundation::LoadPackPagePng(cache, 1, page)) SetGDITextModepng(page, 0, W, H);
            break;
        }
        default:
            break;
    }
}

QImage TMPicText::GetBitmap(bool onplay) {
    const int b = Border();
    int innerW = FWidth - 2 * b, innerH = FHeight - 2 * b;
    // Rotation codes 2 and 3 exchange the sides: a 200 x 100 element with border 5 then takes a 90
    // x 190 piece instead of 190 x 90.
    if (FAreaRotate == 2 || FAreaRotate == 3) std::swap(innerW, innerH);
    innerW = std::max(1, innerW);
    innerH = std::max(1, innerH);
    if (onplay) {
        // NextPlayWindow picks the top row of the piece from the shown height, the end flag and
        // the height of the whole text bitmap, so successive calls walk down a long page.
        const int32_t top = NextPlayWindow(FCurShowedBmpH, FPicEnd, innerH, FTextBitmap.height());
        const QImage piece = FTextBitmap.copy(0, top, innerW, innerH);
        // The piece is painted on black, so a last window reaching past the bottom of FTextBitmap
        // ends in black rows.
        FShowedPic = BlackBitmap(innerW, innerH);
        QPainter painter(&FShowedPic);
        painter.drawImage(0, 0, piece);
    } else {
        // Outside playing, the piece is taken from inside the border and set into a frame of the
        // full element size in the background colour.
        const QImage piece = FTextBitmap.copy(b, b, innerW, innerH);
        FShowedPic = QImage(std::max(1, FWidth), std::max(1, FHeight), QImage::Format_RGB32);
        FShowedPic.fill(ColorFromBgr(FBkColor));
        QPainter painter(&FShowedPic);
        painter.drawImage(b, b, piece);
    }
    return FShowedPic;
}

void TMPicText::SaveElementres(const std::string& id) {
    TElement::SaveElementres(id);
    // The current file style names the side file, so a rendering left from another style is not
    // saved.
    const std::string_view extension = PicCacheExtension(FFileStyle);
    if (extension.empty()) return;
    try {
        SaveSideFile(id, Uniqulid(), extension);
    } catch (const std::exception&) {
        // A side file that cannot be copied is left out; the element renders it again when shown.
    }
}

// The id and FFileStyle must be read before this runs, as they make up the file names.
void TMPicText::ReadElementres(const std::string& id) {
    TElement::ReadElementres(id);
    const std::string_view extension = PicCacheExtension(FFileStyle);
    if (extension.empty()) return;
    try {
        const fs::path cached = CacheSideFile(Uniqulid(), extension);
        const fs::path stored = ProjectSideFile(id, Uniqulid(), extension);
        // Restores only over an existing cache file; where there is none, getpngbitmap renders it
        // on demand. The MD5 comparison saves copying identical files.
        if (!Exists(cached) || !Exists(stored)) return;
        if (!kav::common::FilesHaveSameMD5(cached, stored)) RestoreSideFile(id, Uniqulid(), extension);
    } catch (const std::exception&) {
        // Left as it is; a stale cache is rendered again when it no longer fits.
    }
}

void TMPicText::deleteElementres(const std::string& id) {
    TElement::deleteElementres(id);
    // With a project id only the base class's work is done; the cache file goes only when the id
    // is empty.
    if (!id.empty()) return;
    const std::string_view extension = PicCacheExtension(FFileStyle);
    if (extension.empty()) return;
    try {
        DeleteSideFile(Uniqulid(), extension);
    } catch (const std::exception&) {
    }
}

// When getpngbitmap composes nothing, for example without a source, this returns the PNG stored
// last, which is empty for a new element.
QByteArray TMPicText::PreviewPng() {
    getpngbitmap();
    return Pngstream();
}

void RegisterPictureKind(ElementFactory& factory) {
    struct MediaKind {
        std::string_view type;
        uint8_t number;
        const char* displayName;
    };
    const MediaKind kinds[] = {{kMediaAreaType, 1, kav::win::N_("File")},
                               {kVideoAreaType, 13, kav::win::N_("Video")},
                               {kPictureAreaType, 14, kav::win::N_("Picture")}};
    // The preview file depends on the element's file style: every style's cache file is a candidate.
    std::vector<std::string> previews;
    // Word is left out because it shares ".wpic" with RTF and would list that extension twice.
    for (int32_t style : {kPicVideo, kPicPicture, kPicTextFile, kPicRtf, kPicGif})
        previews.emplace_back(PicCacheExtension(style));
    for (const auto& [type, number, displayName] : kinds) {
        // An owned copy, since the creator captures it by value and can be called long after this
        // loop has ended.
        const std::string typeString(type);
        factory.Register(typeString,
                         {.number = number,
                          .displayName = displayName,
                          .picture = AreaPicture::Element,
                          .previewExtensions = previews},
                         [typeString](StoredId id) {
                             auto element = std::make_unique<TMPicText>(std::move(id));
                             // Has to follow the construction, because the constructor marks every
                             // element as a picture area.
                             element->SetEType(typeString);
                             return element;
                         });
    }
}

}  // namespace kav::model
