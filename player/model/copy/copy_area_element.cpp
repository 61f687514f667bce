/*
 * Implements an element that shows a copy of a desktop rectangle or, for the other copy styles, a
 * placeholder with names. getpngbitmap first fills Fcapbmp through capturedesktopbmp or
 * drawnormalbmp, then SetGDITextMode rotates and fits that picture and stores it as PNG in
 * fpngstream. Saving and reading share one list of fields, ObjectFields. CopiedArea hands the copy
 * settings out as plain values, and RegisterCopyAreaKind adds the kind to the factory.
 */
#include "player/model/copy/copy_area_element.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "platform/win/gettext.h"
#include "player/model/core/colors.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/project_json.h"

namespace kav::model {

QImage GrabDesktopRect(const QRect& rect) {
    // The result has the size of rect whatever happens: with no application, no screen or a failed
    // grab it stays black, and a smaller grab leaves black around it.
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (screen == nullptr) return image;
    // Window 0 is the whole desktop: the rectangle is in desktop coordinates, whatever the screen.
    QImage grabbed = screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    if (grabbed.isNull()) return image;
    QPainter painter(&image);
    painter.drawImage(0, 0, grabbed);
    return image;
}

TMCopyarea::TMCopyarea(DesktopGrabber grabber) : TMCopyarea(StoredId{NewUniqueId()}, std::move(grabber)) {}

TMCopyarea::TMCopyarea(StoredId id, DesktopGrabber grabber)
    : TElement(std::move(id)), grabber_(std::move(grabber)) {}

// Serves both directions: ObjectText passes a const element and a writer, ReadElement a changeable
// element and a reader. A setting added here is saved and read under the same key, and the order
// of the calls is the order of the saved keys.
template <class Self, class Io>
void TMCopyarea::ObjectFields(Self& c, Io& io) {
    io.Int("Element_CopyStyle", c.FCopystyle)
        .Text("Element_CopyAreaname", c.FCopyareaname)
        .Text("Element_CopyAreaid", c.FCopyAreauniquid)
        .Int("Element_CopySourceX", c.FCopysource_x)
        .Int("Element_CopySourceY", c.FCopysource_y)
        .Int("Element_CopySourceW", c.FCopysource_w)
        .Int("Element_CopySourceH", c.FCopysource_h)
        .Truth("Element_CopyCut", c.FCopyCut)
        .Int("Element_CopyCutX", c.FCopyCut_x)
        .Int("Element_CopyCutY", c.FCopyCut_y)
        .Int("Element_CopyCutW", c.FCopyCut_w)
        .Int("Element_CopyCutH", c.FCopyCut_h)
        .Int("Element_CopyStretch", c.FCopystretch)
        .Int("Element_CopySpeed", c.FCopySpeed)
        .Int("Element_CopyStaytime", c.FCopyStaytime)
        .Truth("Element_CopyBK", c.FCopybk)
        .Int("Element_CopyBKColor", c.FCopybkcolor);
}

std::string TMCopyarea::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    // The style is a fixed 0 for this kind. The choice between desktop and placeholder is stored
    // separately, under Element_CopyStyle.
    w.Int("Element_Style", 0);
    ObjectFields(*this, w);
    return w.Finish();
}

void TMCopyarea::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMCopyarea::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMCopyarea::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    JsonFieldReader reader(json);
    ObjectFields(*this, reader);
}

void TMCopyarea::capturedesktopbmp() {
    // Width and height are raised to at least 1, because an empty QImage is null and cannot be
    // painted on.
    const QRect rect(FCopysource_x, FCopysource_y, std::max(1, FCopysource_w), std::max(1, FCopysource_h));
    Fcapbmp = QImage(rect.size(), QImage::Format_RGB888);
    Fcapbmp.fill(Qt::black);
    // Calling an empty std::function would throw, so without a grabber the picture stays black, as
    // it does when the grab returns a null image.
    QImage grabbed = grabber_ ? grabber_(rect) : QImage();
    if (!grabbed.isNull()) {
        QPainter painter(&Fcapbmp);
        painter.drawImage(0, 0, grabbed);
    }
}

// The placeholder has the size of the element, not of the source rectangle. The container's name
// goes to the top left and the copied area's name to the middle.
void TMCopyarea::drawnormalbmp() {
    Fcapbmp = QImage(std::max(1, FWidth), std::max(1, FHeight), QImage::Format_RGB888);
    Fcapbmp.fill(Qt::black);
    QPainter painter(&Fcapbmp);
    painter.setPen(Qt::white);
    const QString container = QString::fromStdString(FContainerName);
    const QString copied = QString::fromStdString(FCopyareaname);
    painter.drawText(QRect(0, 0, Fcapbmp.width(), Fcapbmp.height()), Qt::AlignLeft | Qt::AlignTop, container);
    painter.drawText(QRect(0, 0, Fcapbmp.width(), Fcapbmp.height()), Qt::AlignCenter, copied);
}

void TMCopyarea::SetGDITextMode(const QImage& sourceBitmap, int iMode, int BmpWidth, int Bmpheight) {
    QImage canvas(std::max(1, BmpWidth), std::max(1, Bmpheight), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The background is painted first, so it shows where the picture leaves room, such as the
    // bands beside a picture fitted in mode 1.
    if (FCopybk) painter.fillRect(QRect(0, 0, FWidth, FHeight), ColorFromBgr(FCopybkcolor));
    // The picture is turned before it is measured, so the fitting below works with the sides as
    // they will be seen.
    const QImage source = RotateByCode(sourceBitmap, FRotate);
    const int sw = source.width(), sh = source.height();
    const int W = BmpWidth, H = Bmpheight;
    // An empty source would make the ratio divide by zero and the tiling loops step by 0 without
    // end.
    if (sw > 0 && sh > 0) {
        switch (iMode) {
            case 0:
                painter.drawImage(QRect(0, 0, W, H), source);
                break;
            case 1: {
                const double ratio = static_cast<double>(sw) / sh;
                int dw, dh;
                // The side with the smaller scale sets the size. A 200 x 100 source in a 100 x 100
                // area compares 1.0 with 0.5, so the width limits: dw = 100, dh = 50, drawn 25
                // from the top.
                if (static_cast<double>(H) / sh >= static_cast<double>(W) / sw) {
                    dw = W;
                    dh = static_cast<int>(std::lround(W / ratio));
                } else {
                    // Here the height limits: a 100 x 200 source in the same area gives dh = 100
                    // and dw = 50, drawn 25 from the left.
                    dh = H;
                    dw = static_cast<int>(std::lround(H * ratio));
                }
                painter.drawImage(QRect((W - dw) / 2, (H - dh) / 2, dw, dh), source);
                break;
            }
            case 2:
                // Drawn at its own size from the top left corner, with whatever passes the canvas
                // cut off.
                painter.drawImage(0, 0, source);
                break;
            case 3: {
                const int b = FBorderWith;
                // Tiles keep their size and are cut at the canvas edge. With no border, a width of
                // 100 and tiles of 40, they start at 0, 40 and 80.
                for (int y = b; y < H - 2 * b; y += sh) {
                    for (int x = b; x < W - 2 * b; x += sw)
                        painter.drawImage(x, y, source);
                }
                break;
            }
            // An unknown mode draws no picture, yet the canvas with its background is still
            // stored.
            default:
                break;
        }
    }
    painter.end();
    // Opening a QBuffer for writing starts at byte 0 without shortening the array, so the end of a
    // longer earlier PNG would remain behind the new one.
    fpngstream.clear();
    QBuffer buffer(&fpngstream);
    buffer.open(QIODevice::WriteOnly);
    canvas.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
}

void TMCopyarea::getpngbitmap() {
    // Only style 0 reads the screen. Any other value gets the placeholder, while CopiedArea
    // reports a repeated area for style 1 alone.
    if (FCopystyle == 0) {
        capturedesktopbmp();
    } else {
        drawnormalbmp();
    }
    SetGDITextMode(Fcapbmp, FCopystretch, FWidth, FHeight);
}

// Draws again before returning, so the preview shows the current settings and screen rather than
// the last stored stream.
QByteArray TMCopyarea::PreviewPng() {
    getpngbitmap();
    return Pngstream();
}

std::optional<AreaCopy> TMCopyarea::CopiedArea() const {
    return AreaCopy{.repeatsArea = FCopystyle == 1,
                    .areaId = FCopyAreauniquid,
                    .stretch = FCopystretch,
                    .background = FCopybk,
                    .backgroundColour = FCopybkcolor};
}

void RegisterCopyAreaKind(ElementFactory& factory) {
    // The maker uses the constructor that takes an id, so an element created from stored data
    // keeps its id instead of getting a new one.
    factory.Register(std::string(kCopyAreaType),
                     {.number = 17,
                      .displayName = kav::win::N_("CopyArea"),
                      .picture = AreaPicture::Element,
                      .firstElementName = "\u663E\u793A\u590D\u52361",
                      .selfContained = true,
                      .copySource = false},
                     [](StoredId id) { return std::make_unique<TMCopyarea>(std::move(id)); });
}

}  // namespace kav::model
