#pragma once
// The layout canvas of the video-processor console: the LED screen with its outputs and up to four
// image areas, drawn to scale into one picture that the user selects, moves and resizes areas on.
// The canvas is a plain class; the picture control it lives in is reached through TCanvasPicture
// (the Qt widget in canvas_widget.h, or a test's stand-in), the console through window messages
// 6025 and 6026 and through TCanvasImageCommands for the menu.
#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/videoproc/ui/canvas/canvas_drag.h"
#include "config/videoproc/ui/canvas/canvas_menu.h"
#include "config/videoproc/ui/canvas/canvas_records.h"

namespace kav::vp {

// The picture control of the canvas, a child of the console's scroll box.
class TCanvasPicture {
  public:
    virtual ~TCanvasPicture() = default;
    // Client size of the parent the picture is placed in.
    virtual int32_t ParentWidth() const = 0;
    virtual int32_t ParentHeight() const = 0;
    virtual void Place(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
    // Shows the picture's bitmap anew.
    virtual void Repaint(const QImage& picture) = 0;
    virtual void SetPointer(TCanvasPointer pointer) = 0;
};

class TImgSizeMove {
  public:
    // `picture` and `commands` outlive the canvas; `commands` may be null (the menu then does only
    // the layer commands).
    TImgSizeMove(const tinputinfo& imginput, TCanvasPicture& picture, TCanvasImageCommands* commands);
    TImgSizeMove(const TImgSizeMove&) = delete;
    TImgSizeMove& operator=(const TImgSizeMove&) = delete;

    // Rebuild and size changes.
    void recreate(const tinputinfo& imginput, bool bclear);
    void updateresize();
    void zoom(int32_t value);

    // Geometry at the current scale.
    static showrectinfo getscale(int32_t srcw, int32_t srch, int32_t conw, int32_t conh);
    TCanvasRect lptodprect(const TCanvasRect& r) const;
    TCanvasPoint lptodppoint(int32_t x, int32_t y) const;
    TCanvasRect dptolprect(const TCanvasRect& r) const;
    TCanvasPoint dptolppoint(int32_t x, int32_t y) const;
    TCanvasRect area_analysis(const TCanvasRect& r) const;
    void calinputrect(int32_t basicw, int32_t basich, uint16_t outcount, int32_t inputmode, int32_t scale);
    showspltrectinfo calspltrectmanul() const;

    // Areas, in screen pixels.
    void addarea(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mirrormode,
                 const std::string& msg, bool singalvisible, TColor backcolor);
    void setarea(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mirrormode,
                 const std::string& msg, bool singalvisible);
    void deletearea(int32_t id);
    void deleteAllarea();
    void calcAllarea();
    void seteareafront(int32_t id);
    void seteareaback(int32_t id);
    void activearea(int32_t id);
    TCanvasRect getarearect(int32_t id) const;
    int32_t getareaid(int32_t index) const;

    // Pointer handlers of the picture (canvas pixels, any button).
    void imgmousedown(int32_t x, int32_t y);
    void imgmousemove(int32_t x, int32_t y);
    void imgmouseup(int32_t x, int32_t y);

    // The menu: rebuilt with fresh translations, updated just before it opens, and its commands.
    void Changepopumenu();
    void popumenupopup();
    void popumenuclick(int32_t tag);
    const std::vector<TCanvasMenuItem>& Menu() const { return fpopumenu; }

    // State for the console and for tests.
    int32_t Scale() const { return fscale; }
    int32_t SelectedIndex() const { return fselectid; }
    const showrectinfo& Placement() const { return fbasicshowrect; }
    const tinputinfo& Input() const { return finputinfo; }
    const std::vector<areainputrect>& Areas() const { return farearect; }
    TSizingBorder SizingBorder() const { return fSizingBorder; }
    bool Dragging() const { return iMouseDown; }
    const QImage& PictureImage() const { return fpicture; }

  private:
    int32_t IndexOf(int32_t id) const;
    void TakeInput(const tinputinfo& imginput);
    void PlaceFitted();
    void PlacePicture(const showrectinfo& placement);
    void hittestsizing(int32_t x, int32_t y);
    void calcptsrect(const TCanvasRect& r);
    void SwapAreas(size_t a, size_t b);

    // Pictures and paints.
    void drawimgbasic();
    void drawimgmiddle();
    void modify_area(size_t index, bool recompute);
    void paint_basic();
    void finalpaint();
    void updatefinalpaint();
    void activeareapaint();
    void movesizepaint();
    void PaintAreasAndGrabPoints(bool recompute, bool grabPointsWhileDragging);
    void Show();

    // All fields belong to the user-interface thread.
    // The picture control and the console.
    TCanvasPicture& fimgbasic;
    TCanvasImageCommands* fcommands;
    win::WindowHandle fparenthandle = 0;

    // Screen, input and placement.
    int32_t fwidth = 0;
    int32_t fheight = 0;
    uint16_t fmanual = 0;
    int32_t fscale = 100;
    showrectinfo fbasicshowrect;
    tinputinfo finputinfo;
    int32_t finputmode = 0;
    uint16_t foutcount = 1;
    TColor fframecolor = 0;
    TColor fbackcolor = 0;
    TColor fareabackcolor = 0;
    TColor fareaframecolor = 0;
    TColor fareafontcolor = 0;
    TColor fareafontnosignalcolor = 0;
    int32_t farea_minw = 0;
    int32_t farea_minh = 0;
    int32_t fbackground_minw = 0;
    int32_t fbackground_minh = 0;
    int32_t fImgbasic_w = 0;
    int32_t fImgbasic_h = 0;

    // Areas: list order is drawing order, the last is topmost; ImgArea[i] is farearect[i]'s bitmap.
    std::vector<areainputrect> farearect;
    std::vector<QImage> ImgArea;
    int32_t fselectid = -1;

    // The drag: anchor, sizes when the button went down, what it changes, grab points.
    int32_t ileft = 0;
    int32_t itop = 0;
    int32_t iwidth = 0;
    int32_t iheight = 0;
    int32_t iorgwidth = 0;
    int32_t iorgheight = 0;
    bool iMouseDown = false;
    TSizingBorder fSizingBorder = TSizingBorder::sbNone;
    std::array<TCanvasRect, 8> ptsrect{};

    // Pictures: background, drag backdrop, and the picture's bitmap.
    QImage Imgbasic;
    QImage Imgmiddle;
    QImage fpicture;

    std::vector<TCanvasMenuItem> fpopumenu;
};

}  // namespace kav::vp
