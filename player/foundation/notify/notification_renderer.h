#pragma once
// The urgent notification's text rendered for the banner: the whole text as one line in the
// notification's font on black (a Windows bitmap image in Textbmp), the paged form laid side by
// side, a first-page rendering, and that rendering layered over the banner background as PNG.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "player/foundation/settings/settings_store.h"

namespace kav::foundation {

class RichDocument;

// The background the notification's text is layered over.
struct NotificationBackground {
    bool shown = false;        // FBkground
    std::string picture;       // FBkPicName; empty: the colour
    int32_t pictureFit = 0;    // FBkPicShowMode
    int32_t colour = 3355443;  // FBkColor
    int32_t alpha = 100;       // FBkAlpha, percent
};

// Layers `content` over the background into a PNG of `width` x `height` inside a border of `border`,
// turned by `rotate` (the element composition of the program's model, which the caller provides).
using NotificationComposer =
    std::function<QByteArray(const QImage& content, int32_t width, int32_t height, int32_t border,
                             int32_t rotate, const NotificationBackground& background)>;

// The banner text's font.
struct NotificationFont {
    QColor colour = Qt::white;
    QString name = QStringLiteral("tahoma");
    int32_t size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class TMInfo {
  public:
    TMInfo();

    // Copies the notification record's text, font, margins, screen, background and run values.
    void setnotifi_msg(const tnotification_msg& Value);

    // Renders FInfoText into Textbmp: one line (FStunt other than 2) or pages of AreaWidth laid side
    // by side (FStunt 2). AreaHeight becomes the line height. Throws std::invalid_argument when
    // AreaWidth is not positive.
    void GetAllBitmap();
    // Renders FInfoText's first area width (or, for FStunt 2, its first page) into FShowedBmp; blank
    // text gives a black AreaWidth x AreaHeight bitmap. AreaHeight becomes the line height.
    void GetBitmap();
    // GetBitmap, then the result layered over the background into Textpng.
    void getpngbitmap();

    // The one-line strip: exactly as long as the text and as high as its tallest line piece.
    void TextToBmphor(int32_t Width, int32_t Height, RichDocument& ARVReport, bool upbol, int32_t& bmpHeight);
    // Pages of Width x Height side by side, each page's line centred in a strip as high as the tallest
    // line piece.
    void TextToBmpnormal(int32_t Width, int32_t Height, RichDocument& ARVReport, int32_t& realh);
    // The first area width of the text as one line, placed by `fposition` in the inner height.
    QImage RichsingleTextToBmp(int32_t Width, int32_t Height, int32_t fborderwidth, int32_t Rotate,
                               int32_t fposition, RichDocument& ARVReport, int32_t& realh);
    // The first page, as wide as the inner width and as high as the tallest line piece.
    QImage RichTextToBmp(int32_t Width, int32_t Height, int32_t fborderwidth, int32_t Rotate,
                         int32_t fposition, RichDocument& ARVReport, int32_t& realh);
    // The first page centred on the inner height (`FWidth` is the border width here).
    QImage ReadtxtToPic(int32_t Width, int32_t Height, int32_t FWidth, RichDocument& ARVReport);
    // Measures the text as one line at width `w`: `nrealw` its length, `realw` that rounded up to whole
    // widths, `realh` the line height (also kept in AreaHeight).
    void calRTFsingalpage(RichDocument& report, int32_t w, int32_t h, int32_t& realw, int32_t& realh,
                          int64_t& nrealw);
    // Layers `Filebmp` over the background into Textpng through composePng: with BkGround a picture
    // background fitted by BkPicShowMode, or without picture the colour BkColor at BkAlpha percent;
    // pure black text pixels let the background through.
    void SetGDIPictureMode(const QImage& Filebmp, int32_t BmpWidth, int32_t bmpHeight);

    // Published properties.
    int32_t AreaWidth() const { return FWidth; }
    void setAreaWidth(int32_t value) { FWidth = value; }
    int32_t AreaHeight() const { return Fheight; }
    void setAreaHeight(int32_t value) { Fheight = value; }
    const QByteArray& Textbmp() const { return fbmpstream; }
    const QByteArray& Textpng() const { return fpngstream; }
    const QImage& ShowedBitmap() const { return FShowedBmp; }

    int32_t FWidth = 0;
    int32_t Fheight = 0;
    int32_t FBorderWith = 0;
    QImage FShowedBmp;
    int32_t FRotate = 0;
    int32_t FDirection = 0;
    int32_t FAlpha = 100;
    int32_t FLeft = 0;
    int32_t FRight = 0;
    int32_t FBottom = 8;
    int32_t FScreenNum = 0;
    int32_t FPlayNum = 3;
    QString FInfoText;
    int32_t FStunt = 0;
    int32_t FEffection = 0;
    int32_t FSpeed = 2;
    int32_t FInterval = 10;
    std::string FBkPicName;
    int32_t FBkShowMode = 0;
    int32_t FBkPicShowMode = 0;
    int32_t FBkColor = 3355443;
    int32_t FBkAlpha = 100;
    bool FBkground = false;
    NotificationFont FTextFont;
    int32_t FTextcharspace = 0;
    // Makes Textpng; without it Textpng stays empty.
    NotificationComposer composePng;

  private:
    // A report holding FInfoText (CR LF pairs removed) as one paragraph in the text font.
    RichDocument MakeReport() const;

    QByteArray fpngstream;
    QByteArray fbmpstream;
};

}  // namespace kav::foundation
