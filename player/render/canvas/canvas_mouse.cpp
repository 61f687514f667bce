/*
 * Turns mouse events on the edit canvas into selection changes, frame drags and moves of the play
 * window. A press decides what is selected and takes the mouse capture, moves feed the frame or
 * shift the window, and the release ends the gesture and gives the capture back. The selection
 * record is shared with the main window by reference, while the rectangle kept here is what the
 * frame is placed from. Frame work needs createframebtn to have run; until then those calls do
 * nothing.
 */
#include "player/render/canvas/canvas_mouse.h"

#include <algorithm>

#include "player/render/canvas/canvas_records.h"

namespace kav::render::canvas {

// Later entries lie higher, so the loop runs to the end and keeps the last hit. The selected area
// is skipped there and tested afterwards, which lets it win: where 0 and 1 overlap, the result is
// 1 with no selection but 0 while 0 is selected. On a miss `rect` is left untouched.
int32_t getselectarea(const std::vector<EdgeRect>& areas, int32_t selected, int32_t x, int32_t y,
                      EdgeRect& rect) {
    int32_t hit = -1;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (static_cast<int32_t>(i) == selected) continue;
        if (areas[i].Contains(x, y)) hit = static_cast<int32_t>(i);
    }
    if (selected >= 0 && selected < static_cast<int32_t>(areas.size()) &&
        areas[static_cast<size_t>(selected)].Contains(x, y))
        hit = selected;
    if (hit >= 0) rect = areas[static_cast<size_t>(hit)];
    return hit;
}

CanvasMouse::CanvasMouse(CanvasMouseHost host, kav::render::EditSelection& selection)
    : host_(std::move(host)), selection_(selection) {}

CanvasMouse::~CanvasMouse() = default;

void CanvasMouse::createframebtn(const kav::layers::DevicePtr& device, int32_t playWidth, int32_t playHeight,
                                 bool showframeborder) {
    sAreaFrameInfo info;
    info.d3dd = device;
    info.mainhwnd = host_.mainhandle;
    info.parenthwnd = host_.renderhandle;
    info.rect = fnowselectrect_;
    info.playWidth = playWidth;
    info.playHeight = playHeight;
    frame_ = std::make_unique<TVD3D_Framebtn>(info);
    frame_->set_showframebtn(showframeborder);
    frame_->Initialize();
}

// The text is cut to 255 units, and the zero-filled array supplies the terminator. The call waits
// for the receiver, as the record is a local.
void CanvasMouse::SendSelect(int32_t level, const std::string& text, int32_t area) {
    TAreaSelectMsg msg;
    msg.SelLevel = level;
    msg.PlayWnd = host_.renderhandle;
    msg.AreaIndex = area;
    // The id is GUID text; plain ASCII goes over one unit per character.
    const size_t n = std::min(text.size(), std::size(msg.SelText) - 1);
    for (size_t i = 0; i < n; ++i)
        msg.SelText[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    kav::win::SendMessage(host_.mainhandle, kMsgAreaSelect, 0, reinterpret_cast<kav::win::LParam>(&msg));
}

void CanvasMouse::updateselectrect(int32_t index) {
    if (!frame_ || !host_.areas) return;
    const std::vector<EdgeRect> areas = host_.areas();
    // An index with no area behind it leaves both the frame and the stored rectangle as they were.
    if (index < 0 || index >= static_cast<int32_t>(areas.size())) return;
    const EdgeRect rect = areas[static_cast<size_t>(index)];
    frame_->set_selrect(rect);
    fnowselectrect_ = rect;
    frame_->updateposition(fnowselectrect_, false, true);
}

void CanvasMouse::d3d_updatebtnpostion(bool vsline, bool vsbtn) {
    if (frame_) frame_->updateposition(fnowselectrect_, vsline, vsbtn);
}

void CanvasMouse::d3d_updatebtndrag() {
    if (frame_) frame_->updateposition(fnowselectrect_, true, false);
}

void CanvasMouse::d3d_updatebtnshow(bool vs) {
    if (frame_) frame_->set_showframebtn(vs);
}

// Clicking at screen level drops any area selection. For a drag, the press point and the window's
// position are both noted, since each later move is worked out from this pair.
void CanvasMouse::onformmousedown(int32_t x, int32_t y, bool drag) {
    if (drag) {
        m_d3dMouseDown_ = true;
        if (host_.captureMouse) host_.captureMouse(true);
        m_FDownX_ = x;
        m_FDownY_ = y;
        const QPoint pos = host_.windowPos ? host_.windowPos() : QPoint();
        ileft_ = pos.x();
        itop_ = pos.y();
    }
    selection_.fselareaid = -1;
    SendSelect(static_cast<int32_t>(SelectLevel::Screen), {}, -1);
}

void CanvasMouse::OnformMouseMove(int32_t x, int32_t y) {
    if (!m_d3dMouseDown_) return;
    const QPoint floor = host_.desktopTopLeft ? host_.desktopTopLeft() : QPoint();
    // Window start plus mouse travel: a window at 300 pressed at 350 goes to 330 when the mouse
    // reaches 380. The lower limit is 0, or the desktop's left edge when a display lies at
    // negative coordinates, such as -1920.
    const int32_t left = std::max(x + ileft_ - m_FDownX_, std::min(0, floor.x()));
    const int32_t top = std::max(y + itop_ - m_FDownY_, std::min(0, floor.y()));
    m_FDownX_end_ = left;
    m_FDownY_end_ = top;
    if (host_.setrenderlt) host_.setrenderlt(left, top);
}

void CanvasMouse::onfrommouseup(bool drag) {
    if (!drag || !m_d3dMouseDown_) return;
    if (host_.captureMouse) host_.captureMouse(false);
    // The place stored is where the window really ended up; the last computed target stands in
    // when the host cannot tell.
    const QPoint pos = host_.windowPos ? host_.windowPos() : QPoint(m_FDownX_end_, m_FDownY_end_);
    if (host_.storeWindowPos) host_.storeWindowPos(pos.x(), pos.y());
    m_d3dMouseDown_ = false;
}

void CanvasMouse::onareamousedown(int32_t x, int32_t y) {
    if (host_.captureMouse) host_.captureMouse(true);
    const std::vector<EdgeRect> areas = host_.areas ? host_.areas() : std::vector<EdgeRect>{};
    const std::string program = host_.programId ? host_.programId() : std::string();
    if (areas.empty()) {
        SendSelect(static_cast<int32_t>(SelectLevel::Program), program, -1);
        return;
    }
    // A selection out of range is the main window's fault; it counts as none.
    const int32_t selected =
        selection_.fselareaid < static_cast<int32_t>(areas.size()) ? selection_.fselareaid : -1;
    EdgeRect rect;
    const int32_t id = getselectarea(areas, selected, x, y, rect);
    selection_.fselareaid = id;
    if (id != -1 && frame_) {
        // The frame gets the hit rectangle before it sees the press, and fnowselectrect_ is set
        // before d3d_updatebtndrag, which places the frame from it.
        frame_->set_selrect(rect);
        frame_->OnOwnerMouseDown(x, y, id, host_.renderhandle);
        fnowselectrect_ = rect;
        selection_.fnowselectlevel = static_cast<int32_t>(SelectLevel::Area);
        d3d_updatebtndrag();
    } else {
        SendSelect(static_cast<int32_t>(SelectLevel::Program), program, -1);
    }
}

FrameCursor CanvasMouse::onareamousemove(int32_t x, int32_t y) {
    if (selection_.fnowselectlevel != static_cast<int32_t>(SelectLevel::Area) || !frame_ || !Fframe_btnshow_)
        return FrameCursor::Arrow;
    const FrameCursor cursor = frame_->OnOwnerMouseMove(x, y);
    // During a drag the frame owns the rectangle; copying it back keeps later placement calls from
    // returning the frame to where the drag began.
    if (frame_->dragging()) fnowselectrect_ = frame_->selrect();
    return cursor;
}

// Capture is released whatever the selection, matching the press, which takes it even when no area
// is hit.
void CanvasMouse::onareamouseup(int32_t x, int32_t y) {
    if (host_.captureMouse) host_.captureMouse(false);
    const size_t count = host_.areas ? host_.areas().size() : 0;
    if (selection_.fnowselectlevel == static_cast<int32_t>(SelectLevel::Area) && count > 0 && frame_)
        frame_->OnOwnerMouseUp(x, y, selection_.fCurSelTarget, host_.renderhandle);
}

// The handles are drawn after the outline so that they lie over it.
void CanvasMouse::Draw(bool handles) {
    if (!frame_ || !Fframe_btnshow_) return;
    frame_->d3dframerender();
    if (handles) frame_->d3dbtnrender();
}

void CanvasMouse::ondevicelost() {
    if (frame_) frame_->ondevicelost();
}

void CanvasMouse::ondevicereset() {
    if (frame_) frame_->ondevicereset();
}

}  // namespace kav::render::canvas
