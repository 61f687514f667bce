/*
 * Keeps the selection frame of one area: its outline, its eight handles and the drag that moves or
 * resizes it. A press records the starting point and rectangle, moves compute a new rectangle from
 * that start, and the release reports the result to the main window. Rectangles are turned into
 * vertex arrays and from there into device buffers, so the buffers can be rebuilt after a device
 * reset. Input, drawing and device events share this state under lock_; the private helpers expect
 * the caller to hold it already, and messages are sent after it is released.
 */
#include "player/render/canvas/selection_frame.h"

#include <algorithm>
#include <span>

#include "platform/d3d/types.h"
#include "player/layers/core/quad.h"
#include "player/render/canvas/canvas_records.h"

namespace kav::render::canvas {

using kav::layers::TFrameVertex;
using kav::layers::VertexBufferPtr;

namespace {

constexpr int32_t kHandle = kFrameHandleSize;
// Smallest width and height a resize aims for; the edge of the play area can still force less, as
// checkwidth shows.
constexpr int32_t kMinSize = 16;
constexpr uint32_t kHandleColour = 0xFFFFFFFFu;

// Sides a handle moves: 1 left, 2 top, 4 right, 8 bottom.
enum Side : int { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
// Indexed by FrameHandle, in the same order as the rectangles from calcbtnrect: top row, left,
// right, bottom row. Body has no entry, so it must be dealt with before the lookup.
constexpr std::array<int, 8> kHandleSides = {kLeft | kTop,    kTop,    kTop | kRight,   kLeft, kRight,
                                             kLeft | kBottom, kBottom, kRight | kBottom};

template <size_t N>
VertexBufferPtr Buffer(kav::d3d::Device& device, const std::array<TFrameVertex, N>& vertices) {
    return kav::layers::CreateFilledVertexBuffer(device, std::as_bytes(std::span(vertices)),
                                                 kav::d3d::kFvfColoured, kav::d3d::kUsageNone);
}

// An untextured strip; false at the first failing call.
bool DrawStrip(kav::d3d::Device& device, const VertexBufferPtr& buffer, uint32_t triangles) {
    using kav::d3d::Failed;
    // Device state persists between draws, so a texture left by an earlier layer would otherwise
    // be applied to the strip.
    if (Failed(device.SetTexture(nullptr))) return false;
    if (Failed(device.SetStreamSource(buffer, 0, sizeof(TFrameVertex)))) return false;
    if (Failed(device.SetFVF(kav::d3d::kFvfColoured))) return false;
    return !Failed(device.DrawPrimitive(kav::d3d::PrimitiveType::TriangleStrip, 0, triangles));
}

TFrameVertex V(int32_t x, int32_t y, float rhw, uint32_t colour) {
    return TFrameVertex{static_cast<float>(x), static_cast<float>(y), 0.5f, rhw, colour};
}

}  // namespace

FrameCursor CursorOfHandle(FrameHandle handle) {
    switch (handle) {
        case FrameHandle::TopLeft:
        case FrameHandle::BottomRight:
            return FrameCursor::SizeNWSE;
        case FrameHandle::Top:
        case FrameHandle::Bottom:
            return FrameCursor::SizeNS;
        case FrameHandle::TopRight:
        case FrameHandle::BottomLeft:
            return FrameCursor::SizeNESW;
        case FrameHandle::Left:
        case FrameHandle::Right:
            return FrameCursor::SizeWE;
        case FrameHandle::Body:
            break;
    }
    return FrameCursor::Arrow;
}

// The position in the result is the FrameHandle value, so the order must not change. With squares,
// the middle handles are centred: for a handle size of 8 and a frame from 100 to 300, the top one
// starts at 100 + (200 - 8) / 2 = 196. Without them, the middle ones stretch along the whole side
// between the corners, so the entire edge can be grabbed.
std::array<EdgeRect, 8> calcbtnrect(const EdgeRect& f, bool squares) {
    const int32_t x = f.left, y = f.top, r = f.right, b = f.bottom;
    const int32_t mx = (f.width() - kHandle) / 2;
    const int32_t my = (f.height() - kHandle) / 2;
    const int32_t k = kHandle;
    if (squares) {
        return {{{x, y, x + k, y + k},
                 {x + mx, y, x + mx + k, y + k},
                 {r - k, y, r, y + k},
                 {x, y + my, x + k, y + my + k},
                 {r - k, y + my, r, y + my + k},
                 {x, b - k, x + k, b},
                 {x + mx, b - k, x + mx + k, b},
                 {r - k, b - k, r, b}}};
    }
    return {{{x, y, x + k, y + k},
             {x + k, y, r - k, y + k},
             {r - k, y, r, y + k},
             {x, y + k, x + k, b - k},
             {r - k, y + k, r, b - k},
             {x, b - k, x + k, b},
             {x + k, b - k, r - k, b},
             {r - k, b - k, r, b}}};
}

// Only stores values; no buffer exists until Initialize or a position update builds one.
TVD3D_Framebtn::TVD3D_Framebtn(const sAreaFrameInfo& info)
    : m_rect(info.rect),
      m_selectrect(info.rect),
      m_playWidth(info.playWidth),
      m_playHeight(info.playHeight),
      m_pd3dDevice(info.d3dd),
      m_mainhwnd(info.mainhwnd),
      m_playhwnd(info.parenthwnd) {}

TVD3D_Framebtn::~TVD3D_Framebtn() {
    std::lock_guard guard(lock_);
    m_Linesbuffer.reset();
    for (auto& b : m_Btnsbuffer)
        b.reset();
}

// The handle rectangles have to be computed before initd3dbtn, which makes its vertices from them.
void TVD3D_Framebtn::Initialize() {
    std::lock_guard guard(lock_);
    initd3dframe();
    m_btnrect_adj = calcbtnrect(m_rect, Fshowframeborder);
    initd3dbtn();
}

// The alpha goes into the top byte, so 255 gives 0xFFFF00FF and 0 makes the line transparent. The
// vertices alternate between an outer corner and one a pixel further in, going round the frame;
// the first pair is repeated to close the ring. Ten vertices make the 8 triangles drawn later, two
// per side.
void TVD3D_Framebtn::initd3dframe() {
    const uint32_t colour = (m_lineAlpha << 24) | 0x00FF00FFu;
    const int32_t x = m_rect.left, y = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    f_line_vertices = {V(x, y, 1.0f, colour), V(x + 1, y + 1, 1.0f, colour),
                       V(x, b, 1.0f, colour), V(x + 1, b - 1, 1.0f, colour),
                       V(r, b, 1.0f, colour), V(r - 1, b - 1, 1.0f, colour),
                       V(r, y, 1.0f, colour), V(r - 1, y + 1, 1.0f, colour),
                       V(x, y, 1.0f, colour), V(x + 1, y + 1, 1.0f, colour)};
    m_Linesbuffer.reset();
    if (m_pd3dDevice) m_Linesbuffer = Buffer(*m_pd3dDevice, f_line_vertices);
}

void TVD3D_Framebtn::initd3dbtn() {
    for (size_t i = 0; i < 8; ++i) {
        const EdgeRect& h = m_btnrect_adj[i];
        // Top left, top right, bottom left, bottom right: the order in which a strip of two
        // triangles covers the rectangle.
        f_btn_vertices[i] = {V(h.left, h.top, 2.0f, kHandleColour), V(h.right, h.top, 2.0f, kHandleColour),
                             V(h.left, h.bottom, 2.0f, kHandleColour),
                             V(h.right, h.bottom, 2.0f, kHandleColour)};
        m_Btnsbuffer[i].reset();
        if (m_pd3dDevice) m_Btnsbuffer[i] = Buffer(*m_pd3dDevice, f_btn_vertices[i]);
    }
}

// Hiding works through the colour, so the vertices are rebuilt with the current rectangle in
// either case.
void TVD3D_Framebtn::updateframeline(bool visible) {
    m_lineAlpha = visible ? 255u : 0u;
    initd3dframe();
}

// While the handles are hidden, as during a drag, their rectangles stay as they were; the drag
// works from the stored handle instead. With the border off only the hit rectangles change, not
// the buffers.
void TVD3D_Framebtn::updatebtn() {
    if (!m_showbtn) return;
    m_btnrect_adj = calcbtnrect(m_rect, Fshowframeborder);
    if (Fshowframeborder) initd3dbtn();
}

// The fields are set before the two updates because these read them: the line uses m_rect, and
// updatebtn returns at once unless m_showbtn is set.
void TVD3D_Framebtn::setselectrect(const EdgeRect& rect, bool btnshow) {
    m_rect = rect;
    m_selectrect = rect;
    m_showbtn = btnshow;
    updateframeline(true);
    updatebtn();
}

void TVD3D_Framebtn::updateposition(const EdgeRect& selrect, bool, bool b_btnshow) {
    std::lock_guard guard(lock_);
    setselectrect(selrect, b_btnshow);
}

void TVD3D_Framebtn::updateplayrect(int32_t width, int32_t height) {
    std::lock_guard guard(lock_);
    m_playWidth = width;
    m_playHeight = height;
}

// Changes the hit areas too, from full edges to squares or back, provided the handles are showing.
void TVD3D_Framebtn::set_showframebtn(bool on) {
    std::lock_guard guard(lock_);
    Fshowframeborder = on;
    updatebtn();
}

// Sets the rectangle that the next drag starts from; the drawn outline and the handles follow
// m_rect and stay put.
void TVD3D_Framebtn::set_selrect(const EdgeRect& rect) {
    std::lock_guard guard(lock_);
    m_selectrect = rect;
}

// The first match wins, so on a frame so small that its corners overlap the top left handle is
// preferred. Any point off the handles counts as Body, even one outside the frame.
FrameHandle TVD3D_Framebtn::getcursorid(int32_t x, int32_t y) const {
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < 8; ++i)
        if (m_btnrect_adj[i].Contains(x, y)) return static_cast<FrameHandle>(i);
    return FrameHandle::Body;
}

FrameCursor TVD3D_Framebtn::CursorControl(int32_t x, int32_t y) const {
    return CursorOfHandle(getcursorid(x, y));
}

void TVD3D_Framebtn::OnOwnerMouseDown(int32_t x, int32_t y, int32_t id, kav::win::WindowHandle renderid) {
    // getcursorid takes lock_ itself, so it is called before the guard below.
    const FrameHandle handle = getcursorid(x, y);
    kav::win::WindowHandle main = 0;
    {
        std::lock_guard guard(lock_);
        FDownX = x;
        FDownY = y;
        m_selectid = id;
        ileft = m_selectrect.left;
        itop = m_selectrect.top;
        iwidth = m_selectrect.width();
        iheight = m_selectrect.height();
        m_showbtn = false;
        m_showline = true;
        m_cursorid = handle;
        // owidth and oheight keep the size at the press for the whole drag, while iwidth and
        // iheight change with each move.
        owidth = iwidth;
        oheight = iheight;
        m_OldRect = m_selectrect;
        m_formMouseDown = true;
        main = m_mainhwnd;
    }
    TAreaSelectMsg msg;
    msg.SelLevel = static_cast<int32_t>(SelectLevel::Area);
    msg.PlayWnd = renderid;
    msg.AreaIndex = id;
    // Sent without the lock, so the receiver can call back into this frame. The message is a
    // local, so the receiver must be done with the pointer when the call returns.
    kav::win::SendMessage(main, kMsgAreaSelect, 0, reinterpret_cast<kav::win::LParam>(&msg));
}

// The limit beats the minimum. Dragging the right side with left at 1800 in a play width of 1920
// gives at most 120, and with left at 1910 gives 10, although kMinSize is 16. On the left side the
// limit is r.right, which keeps the new left edge from going below 0. The result is at least 1.
int32_t TVD3D_Framebtn::checkwidth(int32_t width, const EdgeRect& r, int sides) const {
    int32_t w = std::max(width, kMinSize);
    if (sides & kLeft) w = std::min(w, r.right);
    if (sides & kRight) w = std::min(w, m_playWidth - r.left);
    return std::max(w, 1);
}

int32_t TVD3D_Framebtn::checkheight(int32_t height, const EdgeRect& r, int sides) const {
    int32_t h = std::max(height, kMinSize);
    if (sides & kTop) h = std::min(h, r.bottom);
    if (sides & kBottom) h = std::min(h, m_playHeight - r.top);
    return std::max(h, 1);
}

FrameCursor TVD3D_Framebtn::OnOwnerMouseMove(int32_t x, int32_t y) {
    std::unique_lock guard(lock_);
    if (!m_formMouseDown) {
        // CursorControl locks again through getcursorid, so the lock is given up first.
        guard.unlock();
        return CursorControl(x, y);
    }
    // Measured from the point of the press, not from the last move, so rounding or skipped moves
    // can't add up.
    const int32_t dx = x - FDownX;
    const int32_t dy = y - FDownY;
    const int32_t W = m_playWidth;
    const int32_t H = m_playHeight;
    EdgeRect r = m_selectrect;
    if (m_cursorid == FrameHandle::Body) {
        // The corrected origin stays: after stopping at an edge, moving back moves the area at once.
        if (ileft + dx < 0) ileft = -dx;
        // Example for the left edge: ileft 50 and dx -80 would give -30, so ileft becomes 80 and
        // the area stops at 0; going back to dx -70 puts it at 10. This right-hand check runs
        // last, so an area wider than the play area is aligned to the right and its left edge is
        // negative.
        if (ileft + iwidth + dx > W) ileft = W - iwidth - dx;
        r.left = ileft + dx;
        r.right = r.left + iwidth;
        if (itop + dy < 0) itop = -dy;
        if (itop + iheight + dy > H) itop = H - iheight - dy;
        r.top = itop + dy;
        r.bottom = r.top + iheight;
        setselectrect(r, false);
        return FrameCursor::Arrow;
    }
    const int sides = kHandleSides[static_cast<size_t>(m_cursorid)];
    // The new size comes from the size at the press, and the opposite edge stays fixed. For a
    // frame from 100 to 300, pulling the left handle by dx = -40 gives 200 + 40 = 240, so left
    // becomes 300 - 240 = 60. The sizes are limited before the edges are moved, because the checks
    // use the fixed edges of r.
    if (sides & kLeft) iwidth = checkwidth(owidth - dx, r, sides);
    if (sides & kRight) iwidth = checkwidth(owidth + dx, r, sides);
    if (sides & kTop) iheight = checkheight(oheight - dy, r, sides);
    if (sides & kBottom) iheight = checkheight(oheight + dy, r, sides);
    if (sides & kLeft) r.left = r.right - iwidth;
    if (sides & kRight) r.right = r.left + iwidth;
    if (sides & kTop) r.top = r.bottom - iheight;
    if (sides & kBottom) r.bottom = r.top + iheight;
    setselectrect(r, false);
    return CursorOfHandle(m_cursorid);
}

void TVD3D_Framebtn::OnOwnerMouseUp(int32_t, int32_t, int32_t, kav::win::WindowHandle renderid) {
    TAreaRectMsg msg;
    kav::win::WindowHandle main = 0;
    {
        std::lock_guard guard(lock_);
        // A release without a press on the frame is ignored and sends no message.
        if (!m_formMouseDown) return;
        m_formMouseDown = false;
        m_showbtn = true;
        m_showline = false;
        m_btnrect_adj = calcbtnrect(m_rect, Fshowframeborder);
        updateframeline(false);
        updatebtn();
        msg.PlayWnd = renderid;
        msg.AreaIndex = m_selectid;
        // Compared with the size at the press: a plain move gives 0, and so does a resize that
        // ends at the old size. The message is sent even if nothing moved.
        msg.SizeChanged = m_selectrect.width() != owidth || m_selectrect.height() != oheight ? 1 : 0;
        msg.Left = m_selectrect.left;
        msg.Top = m_selectrect.top;
        msg.Right = m_selectrect.right;
        msg.Bottom = m_selectrect.bottom;
        main = m_mainhwnd;
    }
    kav::win::SendMessage(main, kMsgAreaRect, 0, reinterpret_cast<kav::win::LParam>(&msg));
}

// The outline is drawn only while m_showline is set, from press to release. The result is 1 even
// if drawing fails.
int32_t TVD3D_Framebtn::d3dframerender() {
    std::lock_guard guard(lock_);
    if (m_pd3dDevice && m_Linesbuffer && m_showline) DrawStrip(*m_pd3dDevice, m_Linesbuffer, 8);
    return 1;
}

int32_t TVD3D_Framebtn::d3dbtnrender() {
    std::lock_guard guard(lock_);
    if (!m_pd3dDevice || !m_showbtn) return 1;
    // After the first failed draw the remaining handles are skipped for this pass.
    for (const auto& buffer : m_Btnsbuffer)
        if (buffer && !DrawStrip(*m_pd3dDevice, buffer, 2)) break;
    return 1;
}

// Only the device buffers are dropped; the vertex arrays stay and are what ondevicereset rebuilds
// from.
void TVD3D_Framebtn::ondevicelost() {
    std::lock_guard guard(lock_);
    m_Linesbuffer.reset();
    for (auto& b : m_Btnsbuffer)
        b.reset();
}

void TVD3D_Framebtn::ondevicereset() {
    std::lock_guard guard(lock_);
    if (!m_pd3dDevice) return;
    for (size_t i = 0; i < 8; ++i)
        m_Btnsbuffer[i] = Buffer(*m_pd3dDevice, f_btn_vertices[i]);
    m_Linesbuffer = Buffer(*m_pd3dDevice, f_line_vertices);
}

// The getters here return copies taken under the lock. Two calls in a row may still see different
// states if a drag moves on in between.
EdgeRect TVD3D_Framebtn::rect() const {
    std::lock_guard guard(lock_);
    return m_rect;
}
EdgeRect TVD3D_Framebtn::selrect() const {
    std::lock_guard guard(lock_);
    return m_selectrect;
}
bool TVD3D_Framebtn::dragging() const {
    std::lock_guard guard(lock_);
    return m_formMouseDown;
}
bool TVD3D_Framebtn::showbtn() const {
    std::lock_guard guard(lock_);
    return m_showbtn;
}
bool TVD3D_Framebtn::showline() const {
    std::lock_guard guard(lock_);
    return m_showline;
}
bool TVD3D_Framebtn::showframebtn() const {
    std::lock_guard guard(lock_);
    return Fshowframeborder;
}
std::array<EdgeRect, 8> TVD3D_Framebtn::btnrects() const {
    std::lock_guard guard(lock_);
    return m_btnrect_adj;
}

}  // namespace kav::render::canvas
