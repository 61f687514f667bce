/*
 * Draws the LED screen and its image areas to scale into one picture and lets the pointer select,
 * move and resize them. An area's rectangle in screen pixels is the master; the one in canvas
 * pixels is derived from it through fscale. Changes flow one way: input and scale, background
 * bitmap, area bitmaps, composed picture, Show. farearect and ImgArea run in parallel and
 * fselectid is a position in them, not an area id, so reordering or deleting has to keep all three
 * in step. A drag ends at mouse up, which reports the rectangle to the parent window.
 */
#include "config/videoproc/ui/canvas/img_size_move.h"

#include <algorithm>
#include <utility>

#include "config/videoproc/ui/canvas/canvas_drawing.h"
#include "config/videoproc/ui/canvas/canvas_geometry.h"
#include "platform/win/messages.h"

namespace kav::vp {

TImgSizeMove::TImgSizeMove(const tinputinfo& imginput, TCanvasPicture& picture,
                           TCanvasImageCommands* commands)
    : fimgbasic(picture), fcommands(commands) {
    fpopumenu = BuildCanvasMenu();
    // The order matters: TakeInput sets the screen size that PlaceFitted scales, PlaceFitted sets
    // the scale and bitmap size that drawimgbasic uses, and paint_basic copies the finished
    // background.
    TakeInput(imginput);
    PlaceFitted();
    drawimgbasic();
    paint_basic();
}

void TImgSizeMove::TakeInput(const tinputinfo& imginput) {
    fwidth = imginput.basicwidth;
    fheight = imginput.basicheight;
    farea_minw = imginput.areaminw;
    farea_minh = imginput.areaminh;
    fbackground_minw = imginput.backminw;
    fbackground_minh = imginput.backminh;
    fselectid = -1;
    fparenthandle = imginput.parenthandle;
    // The whole input is kept because the background and the drag read its inputrect later, and
    // calinputrect overwrites that when the layout is not manual.
    finputinfo = imginput;
    fmanual = imginput.manualrect;
    foutcount = imginput.outcount;
    fframecolor = imginput.framecolor;
    fbackcolor = imginput.backcolor;
    fareabackcolor = imginput.fareabackcolor;
    fareaframecolor = imginput.fareaframecolor;
    fareafontcolor = imginput.fareafontcolor;
    fareafontnosignalcolor = imginput.fareafontnosignalcolor;
    finputmode = imginput.inputmode;
}

void TImgSizeMove::PlaceFitted() {
    const showrectinfo fitted = getscale(fwidth, fheight, fimgbasic.ParentWidth(), fimgbasic.ParentHeight());
    fscale = fitted.imgscale;
    PlacePicture(fitted);
}

// Leaves fscale to the caller. The width and height stored here size the next background bitmap,
// so drawimgbasic has to follow.
void TImgSizeMove::PlacePicture(const showrectinfo& placement) {
    fbasicshowrect = placement;
    fImgbasic_w = placement.imgwidth;
    fImgbasic_h = placement.imgheight;
    fimgbasic.Place(placement.imgleft, placement.imgtop, placement.imgwidth, placement.imgheight);
}

void TImgSizeMove::recreate(const tinputinfo& imginput, bool bclear) {
    TakeInput(imginput);
    PlaceFitted();
    // Kept areas are refitted with the new screen size and scale, so this comes after PlaceFitted;
    // neither branch paints.
    if (bclear)
        deleteAllarea();
    else
        calcAllarea();
    drawimgbasic();
    paint_basic();
}

// Returns to the fitted scale, so an earlier zoom is lost. updatefinalpaint then derives the
// canvas rectangles anew.
void TImgSizeMove::updateresize() {
    PlaceFitted();
    drawimgbasic();
    updatefinalpaint();
}

void TImgSizeMove::zoom(int32_t value) {
    if (value <= 0) return;  // a scale of 0 maps nothing
    // Has to be set before lptodprect below, which converts with fscale.
    fscale = value;
    const TCanvasRect size = lptodprect({0, 0, fwidth, fheight});
    showrectinfo placement;
    placement.imgwidth = size.Width();
    placement.imgheight = size.Height();
    // Centres a picture smaller than its parent and pins a larger one to the edge: in a parent 800
    // wide, a width of 600 gives left 100, and 1000 gives 0 instead of -100.
    placement.imgleft = std::max((fimgbasic.ParentWidth() - placement.imgwidth) / 2, 0);
    placement.imgtop = std::max((fimgbasic.ParentHeight() - placement.imgheight) / 2, 0);
    placement.imgscale = value;
    PlacePicture(placement);
    drawimgbasic();
    updatefinalpaint();
}

showrectinfo TImgSizeMove::getscale(int32_t srcw, int32_t srch, int32_t conw, int32_t conh) {
    return FittedScale(srcw, srch, conw, conh);
}

TCanvasRect TImgSizeMove::lptodprect(const TCanvasRect& r) const {
    return LpToDpRect(r, fscale);
}

TCanvasPoint TImgSizeMove::lptodppoint(int32_t x, int32_t y) const {
    return {LpToDp(x, fscale), LpToDp(y, fscale)};
}

TCanvasRect TImgSizeMove::dptolprect(const TCanvasRect& r) const {
    return DpToLpRect(r, fscale);
}

TCanvasPoint TImgSizeMove::dptolppoint(int32_t x, int32_t y) const {
    return {DpToLp(x, fscale), DpToLp(y, fscale)};
}

TCanvasRect TImgSizeMove::area_analysis(const TCanvasRect& r) const {
    return FitAreaToScreen(r, fwidth, fheight, farea_minw, farea_minh);
}

void TImgSizeMove::calinputrect(int32_t basicw, int32_t basich, uint16_t outcount, int32_t inputmode,
                                int32_t /*scale*/) {
    CalcOutputRects(finputinfo.inputrect, basicw, basich, outcount, inputmode);
}

showspltrectinfo TImgSizeMove::calspltrectmanul() const {
    return OutputRectsOnCanvas(finputinfo.inputrect, fscale);
}

int32_t TImgSizeMove::IndexOf(int32_t id) const {
    for (size_t i = 0; i < farearect.size(); ++i)
        if (farearect[i].id == id) return static_cast<int32_t>(i);
    return -1;
}

void TImgSizeMove::addarea(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mirrormode,
                           const std::string& msg, bool singalvisible, TColor backcolor) {
    // An id already present is updated in place: it keeps its layer and its colour, and backcolor
    // is ignored.
    if (IndexOf(id) >= 0) {
        setarea(id, x, y, w, h, mirrormode, msg, singalvisible);
        return;
    }
    fareabackcolor = backcolor;
    areainputrect area;
    area.id = id;
    // Width and height become right and bottom edges: x 100 with w 640 ends at 740, before
    // area_analysis fits the rectangle to the screen.
    area.originalrect = area_analysis({x, y, x + w, y + h});
    area.showrect = lptodprect(area.originalrect);
    area.msg = msg;
    area.backcolor = backcolor;
    area.fontcolor = fareafontcolor;
    area.mirrormode = mirrormode;
    area.singalvisible = singalvisible;
    area.fontnosingalcolor = fareafontnosignalcolor;
    // The bitmap is drawn before area is moved from on the next line. Both lists grow together,
    // and the new area is topmost.
    ImgArea.push_back(DrawAreaBitmap(area, singalvisible ? area.fontcolor : area.fontnosingalcolor));
    farearect.push_back(std::move(area));
    paint_basic();
}

void TImgSizeMove::setarea(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mirrormode,
                           const std::string& msg, bool singalvisible) {
    const int32_t index = IndexOf(id);
    if (index < 0) return;
    areainputrect& area = farearect[index];
    area.originalrect = area_analysis({x, y, x + w, y + h});
    area.showrect = lptodprect(area.originalrect);
    area.mirrormode = mirrormode;
    area.msg = msg;
    area.singalvisible = singalvisible;
    ImgArea[index] = DrawAreaBitmap(area, singalvisible ? fareafontcolor : fareafontnosignalcolor);
    paint_basic();
}

void TImgSizeMove::deletearea(int32_t id) {
    const int32_t index = IndexOf(id);
    if (index < 0) return;
    farearect.erase(farearect.begin() + index);
    ImgArea.erase(ImgArea.begin() + index);
    // Later entries have moved down by one, so the old index could now mean another area.
    fselectid = -1;
    paint_basic();
}

void TImgSizeMove::deleteAllarea() {
    farearect.clear();
    ImgArea.clear();
    fselectid = -1;
}

void TImgSizeMove::calcAllarea() {
    for (size_t i = farearect.size(); i-- > 0;) {
        // Fitted first, as modify_area derives the canvas rectangle and the bitmap from this one.
        farearect[i].originalrect = area_analysis(farearect[i].originalrect);
        modify_area(i, true);
    }
    fselectid = -1;
}

void TImgSizeMove::SwapAreas(size_t a, size_t b) {
    std::swap(farearect[a], farearect[b]);
    std::swap(ImgArea[a], ImgArea[b]);
}

void TImgSizeMove::seteareafront(int32_t id) {
    const int32_t index = IndexOf(id);
    if (index < 0 || index == static_cast<int32_t>(farearect.size()) - 1) return;
    // Swapping neighbours keeps the order of the others: A B C D with B brought forward becomes A
    // C D B.
    for (size_t i = index; i + 1 < farearect.size(); ++i)
        SwapAreas(i, i + 1);
    fselectid = static_cast<int32_t>(farearect.size()) - 1;
    finalpaint();
}

void TImgSizeMove::seteareaback(int32_t id) {
    const int32_t index = IndexOf(id);
    if (index <= 0) return;
    for (size_t i = index; i > 0; --i)
        SwapAreas(i, i - 1);
    fselectid = 0;
    finalpaint();
}

void TImgSizeMove::activearea(int32_t id) {
    const int32_t index = IndexOf(id);
    if (index < 0) return;
    fselectid = index;
    calcptsrect(farearect[index].showrect);
    activeareapaint();
}

TCanvasRect TImgSizeMove::getarearect(int32_t id) const {
    const int32_t index = IndexOf(id);
    return index < 0 ? TCanvasRect{} : farearect[index].originalrect;
}

int32_t TImgSizeMove::getareaid(int32_t index) const {
    // An index outside the list, such as -1 for no selection, gives 0; image 1's area has the id 0
    // too.
    if (index < 0 || index >= static_cast<int32_t>(farearect.size())) return 0;
    return farearect[index].id;
}

// ---- Pointer ----

void TImgSizeMove::calcptsrect(const TCanvasRect& r) {
    ptsrect = GrabPointRects(r);
}

void TImgSizeMove::hittestsizing(int32_t x, int32_t y) {
    // The border found at mouse down stays in force for the whole drag, as imgmousemove repeats
    // this test only while no button is held.
    fSizingBorder = HitTestGrabPoints(ptsrect, x, y);
    fimgbasic.SetPointer(PointerOf(fSizingBorder));
}

void TImgSizeMove::imgmousedown(int32_t x, int32_t y) {
    fselectid = -1;
    // Searches from the end of the list, where the topmost area is, so that of overlapping areas
    // the visible one is taken.
    for (size_t i = farearect.size(); i-- > 0;) {
        if (farearect[i].showrect.Contains(x, y)) {
            fselectid = static_cast<int32_t>(i);
            break;
        }
    }
    if (fselectid >= 0) {
        seteareafront(farearect[fselectid].id);
        // seteareafront has moved the area to the end and fselectid points there, so the reference
        // is taken only now; an earlier one would name another area.
        const areainputrect& area = farearect[fselectid];
        ileft = x;
        itop = y;
        iwidth = area.showrect.Width();
        iheight = area.showrect.Height();
        iorgwidth = area.originalrect.Width();
        iorgheight = area.originalrect.Height();
        iMouseDown = true;
        calcptsrect(area.showrect);
        hittestsizing(x, y);
        // The backdrop is composed once per drag; the moves that follow copy it and draw a frame
        // on top.
        drawimgmiddle();
        movesizepaint();
    }
    // Posted, so the console handles it after this handler has returned. A click beside the areas
    // sends it too, with 0.
    win::PostMessage(fparenthandle, WM_CANVAS_SELECT, static_cast<win::WParam>(getareaid(fselectid)), 0);
}

void TImgSizeMove::imgmousemove(int32_t x, int32_t y) {
    if (fselectid < 0) return;
    if (!iMouseDown) {
        hittestsizing(x, y);
        return;
    }
    areainputrect& area = farearect[fselectid];
    // DragStep updates the rectangle and the anchor in state, and both are copied back below; the
    // sizes from the button press go in unchanged.
    TDragState state{area.originalrect, ileft, itop};
    TDragBounds bounds;
    bounds.width = fwidth;
    bounds.height = fheight;
    bounds.scale = fscale;
    bounds.minw = farea_minw;
    bounds.minh = farea_minh;
    bounds.orgwidth = iorgwidth;
    bounds.orgheight = iorgheight;
    bounds.outputs = finputinfo.inputrect;
    DragStep(state, fSizingBorder, x, y, bounds);
    area.originalrect = state.rect;
    area.showrect = lptodprect(state.rect);
    ileft = state.ileft;
    itop = state.itop;
    movesizepaint();
}

void TImgSizeMove::imgmouseup(int32_t /*x*/, int32_t /*y*/) {
    // Cleared first, because finalpaint leaves out the grab points while a drag is on.
    iMouseDown = false;
    if (fselectid >= 0) {
        const areainputrect& area = farearect[fselectid];
        calcptsrect(area.showrect);
        TCanvasMoveRecord record{area.id, area.originalrect.left, area.originalrect.top,
                                 area.originalrect.Width(), area.originalrect.Height()};
        // Sent, not posted: record lives on the stack, and SendMessage returns only once the
        // receiver has handled it. A click without movement is reported as well.
        win::SendMessage(fparenthandle, WM_CANVAS_MOVE, 0, reinterpret_cast<win::LParam>(&record));
    }
    finalpaint();
}

// ---- Menu ----

void TImgSizeMove::Changepopumenu() {
    fpopumenu = BuildCanvasMenu();
}

void TImgSizeMove::popumenupopup() {
    const bool selected = fselectid >= 0;
    const int32_t id = selected ? farearect[fselectid].id : 0;
    const int32_t winCount = fcommands != nullptr ? fcommands->Range_WinCount() : 0;
    ApplyMenuVisibility(fpopumenu, CanvasMenuVisibility(selected, finputinfo.protocolNum, id, winCount));
}

void TImgSizeMove::popumenuclick(int32_t tag) {
    if (fselectid < 0) return;
    const int32_t id = farearect[fselectid].id;
    const auto image = static_cast<uint16_t>(id);
    // The two layer commands come before the null check on fcommands, as they need no console.
    if (tag == static_cast<int32_t>(TCanvasMenuTag::BringToFront)) {
        seteareafront(id);
        return;
    }
    if (tag == static_cast<int32_t>(TCanvasMenuTag::SendToBack)) {
        seteareaback(id);
        return;
    }
    if (fcommands == nullptr) return;
    if (tag == static_cast<int32_t>(TCanvasMenuTag::SelectedImage)) {
        fcommands->Send_SelectedWindow(image);
    } else if (tag >= static_cast<int32_t>(TCanvasMenuTag::TestPatternClose) &&
               tag <= static_cast<int32_t>(TCanvasMenuTag::Pattern8)) {
        // The pattern number is the tag minus 3, so the tags from TestPatternClose to Pattern8
        // have to keep their values and order.
        fcommands->SendSet_Testpattern(image, static_cast<uint16_t>(tag - 3));
    } else if (tag == static_cast<int32_t>(TCanvasMenuTag::CloseImage)) {
        fcommands->Window_Close(image);
    } else if (tag == static_cast<int32_t>(TCanvasMenuTag::FullScreen)) {
        fcommands->Window_Fullscreen(image);
    }
}

// ---- Pictures and paints ----

void TImgSizeMove::drawimgbasic() {
    // A manual layout keeps the rectangles of the input; otherwise they are computed from the
    // screen size into finputinfo.inputrect. In both cases calspltrectmanul scales them for the
    // canvas.
    if (fmanual == 0) calinputrect(fwidth, fheight, foutcount, finputmode, fscale);
    TBackgroundStyle style{fbackcolor, fframecolor, fareafontcolor, finputmode, foutcount};
    Imgbasic = DrawBackground(fImgbasic_w, fImgbasic_h, calspltrectmanul(), style);
}

void TImgSizeMove::drawimgmiddle() {
    Imgmiddle = Imgbasic.copy();
    for (size_t i = 0; i < farearect.size(); ++i)
        DrawOnto(Imgmiddle, ImgArea[i], farearect[i].showrect.left, farearect[i].showrect.top);
}

void TImgSizeMove::modify_area(size_t index, bool recompute) {
    areainputrect& area = farearect[index];
    // Needed after fscale or the screen rectangle has changed; other callers pass false because
    // showrect is already current.
    if (recompute) area.showrect = lptodprect(area.originalrect);
    ImgArea[index] = DrawAreaBitmap(area, area.singalvisible ? area.fontcolor : area.fontnosingalcolor);
}

void TImgSizeMove::Show() {
    fimgbasic.Repaint(fpicture);
}

void TImgSizeMove::paint_basic() {
    // Works on a copy, since the background has to stay free of areas for the next paint. The
    // stored area bitmaps are used as they are, without grab points.
    fpicture = Imgbasic.copy();
    for (size_t i = 0; i < farearect.size(); ++i)
        DrawOnto(fpicture, ImgArea[i], farearect[i].showrect.left, farearect[i].showrect.top);
    Show();
}

void TImgSizeMove::PaintAreasAndGrabPoints(bool recompute, bool grabPointsWhileDragging) {
    fpicture = Imgbasic.copy();
    for (size_t i = 0; i < farearect.size(); ++i) {
        modify_area(i, recompute);
        DrawOnto(fpicture, ImgArea[i], farearect[i].showrect.left, farearect[i].showrect.top);
    }
    // Drawn after the areas so that the points lie on top. During a drag they are left out unless
    // the caller asks for them, as activeareapaint does.
    if (fselectid >= 0 && (!iMouseDown || grabPointsWhileDragging)) {
        const TCanvasRect& r = farearect[fselectid].showrect;
        DrawOnto(fpicture, DrawGrabPoints(r.Width(), r.Height(), fareaframecolor), r.left, r.top);
    }
    Show();
}

void TImgSizeMove::finalpaint() {
    PaintAreasAndGrabPoints(false, false);
}

void TImgSizeMove::updatefinalpaint() {
    PaintAreasAndGrabPoints(true, false);
}

void TImgSizeMove::activeareapaint() {
    PaintAreasAndGrabPoints(false, true);
}

void TImgSizeMove::movesizepaint() {
    // Until the first area has been clicked there is no backdrop, and the plain background takes
    // its place.
    fpicture = Imgmiddle.isNull() ? Imgbasic.copy() : Imgmiddle.copy();
    if (fselectid >= 0) {
        const areainputrect& area = farearect[fselectid];
        const TCanvasRect size = lptodprect(area.originalrect);
        DrawOnto(
            fpicture,
            DrawDragFrame(size.Width(), size.Height(), area.originalrect, fareaframecolor, fareafontcolor),
            area.showrect.left, area.showrect.top);
    }
    Show();
}

}  // namespace kav::vp
