#pragma once
// The copy-area element ("copy"): shows on the LED screen a copy of a desktop rectangle or of another
// play area, with an optional cut-out, a fit mode, a background colour and the copy's timing. For the
// editor it renders a still picture: a live grab of the desktop rectangle, or a placeholder naming
// the copied area.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <functional>
#include <string_view>

#include "player/model/core/element.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// Grabs a rectangle of the desktop (desktop pixel coordinates).
using DesktopGrabber = std::function<QImage(const QRect&)>;

// The X server's picture of a desktop rectangle (black where nothing can be grabbed).
QImage GrabDesktopRect(const QRect& rect);

class TMCopyarea : public TElement {
  public:
    explicit TMCopyarea(DesktopGrabber grabber = GrabDesktopRect);
    // The same with the id a project file gives.
    explicit TMCopyarea(StoredId id, DesktopGrabber grabber = GrabDesktopRect);

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // Play: the area it repeats (copy style 1) or the desktop, stretch and background.
    std::optional<AreaCopy> CopiedArea() const override;

    // Renders the element's PNG into Pngstream.
    void getpngbitmap();
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const QByteArray& Pngstream() const { return fpngstream; }

    // Sizes the work bitmap to the source rectangle, fills it black and grabs the desktop into it.
    void capturedesktopbmp();
    // Sizes the work bitmap to the element, fills it black and writes the containing area's name at the
    // top-left and the copied area's name centred, in white.
    void drawnormalbmp();
    // Layers `source` on the element's background by fit mode into a W x H picture with alpha, and
    // stores it as PNG.
    void SetGDITextMode(const QImage& source, int iMode, int BmpWidth, int Bmpheight);

    int32_t FCopystyle = 0;
    std::string FCopyareaname;
    int32_t FCopyAreaindex = -1;
    std::string FCopyAreauniquid;
    int32_t FCopysource_x = 0;
    int32_t FCopysource_y = 0;
    int32_t FCopysource_w = 256;
    int32_t FCopysource_h = 256;
    bool FCopyCut = false;
    int32_t FCopyCut_x = 0;
    int32_t FCopyCut_y = 0;
    int32_t FCopyCut_w = 256;
    int32_t FCopyCut_h = 256;
    int32_t FCopystretch = 0;
    int32_t FCopySpeed = 0;
    int32_t FCopyStaytime = 10;
    bool FCopybk = true;
    int32_t FCopybkcolor = 0;

    // The work bitmap of the last grab or placeholder.
    const QImage& capbmp() const { return Fcapbmp; }

  private:
    std::string ObjectText(bool compare) const;
    // The keys after "Element_Style" with their fields, for the writer and the reader alike.
    template <class Self, class Io>
    static void ObjectFields(Self& self, Io& io);

    DesktopGrabber grabber_;
    QByteArray fpngstream;
    QImage Fcapbmp;
};

// The area type string the kind registers.
inline constexpr std::string_view kCopyAreaType = "copy";

// Registers the kind under its area type string "copy".
void RegisterCopyAreaKind(ElementFactory& factory);

}  // namespace kav::model
