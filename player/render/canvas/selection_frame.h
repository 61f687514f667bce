#pragma once
// TVD3D_Framebtn: the selection frame of the edit canvas. It keeps the selected area's rectangle with
// its eight resize handles, hit-tests the handles, carries a move or resize drag with the canvas
// clamps (minimum 16 x 16, inside the play window) and reports the selection (42769) and the final
// rectangle (42770) to the main window. While a drag runs it draws a one-pixel magenta outline;
// otherwise white square handles when the frame border setting is on.
#include <array>
#include <cstdint>
#include <mutex>

#include <QRect>

#include "platform/win/messages.h"
#include "player/layers/core/layer_types.h"

namespace kav::render::canvas {

// The side of a square handle, in pixels.
inline constexpr int32_t kFrameHandleSize = 7;

// Which handle a point is on: 0 top-left, 1 top, 2 top-right, 3 left, 4 right, 5 bottom-left,
// 6 bottom, 7 bottom-right; Body is the area itself (a move).
enum class FrameHandle : int32_t {
    Body = -1,
    TopLeft = 0,
    Top,
    TopRight,
    Left,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// The cursor shape a handle shows.
enum class FrameCursor { Arrow, SizeNWSE, SizeNS, SizeNESW, SizeWE };
FrameCursor CursorOfHandle(FrameHandle handle);

// A rectangle by its edges; right and bottom are exclusive.
struct EdgeRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool operator==(const EdgeRect&) const = default;
};

// The eight handle rectangles of a frame: 7 x 7 squares when `squares`, else corners with 7-pixel
// bars along the edges between them.
std::array<EdgeRect, 8> calcbtnrect(const EdgeRect& frame, bool squares);

// Creation record.
struct sAreaFrameInfo {
    kav::layers::DevicePtr d3dd;
    kav::win::WindowHandle mainhwnd = 0;  // receives 42769 and 42770
    kav::win::WindowHandle parenthwnd = 0;
    EdgeRect rect;
    int32_t playWidth = 0;  // the drag limits
    int32_t playHeight = 0;
};

class TVD3D_Framebtn {
  public:
    explicit TVD3D_Framebtn(const sAreaFrameInfo& info);
    ~TVD3D_Framebtn();
    TVD3D_Framebtn(const TVD3D_Framebtn&) = delete;
    TVD3D_Framebtn& operator=(const TVD3D_Framebtn&) = delete;

    // --- User thread.
    void Initialize();
    // Places the frame; b_btnshow shows the handles. The outline is drawn only during a drag.
    void updateposition(const EdgeRect& selrect, bool b_lineshow, bool b_btnshow);
    void updateplayrect(int32_t width, int32_t height);
    void set_showframebtn(bool on);
    void set_selrect(const EdgeRect& rect);

    // --- Mouse, user thread (the play window's events). Coordinates are play-window pixels.
    FrameHandle getcursorid(int32_t x, int32_t y) const;
    FrameCursor CursorControl(int32_t x, int32_t y) const;
    // Starts a drag of area `id` and sends 42769 at area level to the main window.
    void OnOwnerMouseDown(int32_t x, int32_t y, int32_t id, kav::win::WindowHandle renderid);
    // One drag step; without a drag, the cursor for the point.
    FrameCursor OnOwnerMouseMove(int32_t x, int32_t y);
    // Ends a drag and sends 42770 with the area's new rectangle; nothing without a drag.
    void OnOwnerMouseUp(int32_t x, int32_t y, int32_t id, kav::win::WindowHandle renderid);

    // --- Play-window thread.
    int32_t d3dframerender();
    int32_t d3dbtnrender();
    void ondevicelost();
    void ondevicereset();

    // --- Views (any thread).
    EdgeRect rect() const;
    EdgeRect selrect() const;
    bool dragging() const;
    bool showbtn() const;
    bool showline() const;
    bool showframebtn() const;
    std::array<EdgeRect, 8> btnrects() const;

  private:
    void setselectrect(const EdgeRect& rect, bool btnshow);
    void updateframeline(bool visible);
    void updatebtn();
    void initd3dframe();
    void initd3dbtn();
    int32_t checkwidth(int32_t width, const EdgeRect& r, int sides) const;
    int32_t checkheight(int32_t height, const EdgeRect& r, int sides) const;

    // --- Guarded by lock_: geometry, drag state and the vertex buffers (the user thread changes them,
    // the play-window thread draws them).
    mutable std::mutex lock_;
    std::array<kav::layers::TFrameVertex, 10> f_line_vertices{};
    std::array<std::array<kav::layers::TFrameVertex, 4>, 8> f_btn_vertices{};
    std::array<kav::layers::VertexBufferPtr, 8> m_Btnsbuffer;
    kav::layers::VertexBufferPtr m_Linesbuffer;
    EdgeRect m_rect;
    uint32_t m_lineAlpha = 0;
    bool Fshowframeborder = true;
    EdgeRect m_selectrect;
    int32_t m_selectid = -1;
    bool m_showbtn = true;
    bool m_showline = false;
    bool m_formMouseDown = false;
    std::array<EdgeRect, 8> m_btnrect_adj{};
    int32_t ileft = 0, itop = 0, iwidth = 0, iheight = 0, owidth = 0, oheight = 0;
    int32_t FDownX = 0, FDownY = 0;
    FrameHandle m_cursorid = FrameHandle::Body;
    EdgeRect m_OldRect;
    int32_t m_playWidth = 0;
    int32_t m_playHeight = 0;

    // --- Set at creation.
    kav::layers::DevicePtr m_pd3dDevice;
    kav::win::WindowHandle m_mainhwnd = 0;
    kav::win::WindowHandle m_playhwnd = 0;
};

}  // namespace kav::render::canvas
