#pragma once
// The renderer's mouse handlers on the edit canvas: a click selects the screen, the program or the
// area under the mouse (the topmost, but the selected area keeps winning inside its own rectangle),
// a drag moves or resizes the selected area through the selection frame, and at screen level a drag
// may move the whole play window over the desktop. All of it runs in the user thread, on the play
// window's events; the main window hears of it through messages 42769 and 42770.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>

#include "platform/win/messages.h"
#include "player/render/canvas/selection_frame.h"
#include "player/render/renderer/edit_selection.h"

namespace kav::render::canvas {

// What the handlers need of the renderer and the desktop; an unset function is skipped.
struct CanvasMouseHost {
    kav::win::WindowHandle mainhandle = 0;    // receives 42769 and 42770
    kav::win::WindowHandle renderhandle = 0;  // names the screen in the records
    // The selected program's areas (left, top, right, bottom) in layer order, and its unique id.
    std::function<std::vector<EdgeRect>()> areas;
    std::function<std::string()> programId;
    std::function<QPoint()> windowPos;                     // the play window's desktop position
    std::function<void(int32_t, int32_t)> setrenderlt;     // moves the play window
    std::function<void(int32_t, int32_t)> storeWindowPos;  // writes the place to the screen table
    std::function<QPoint()> desktopTopLeft;                // smallest left and top of the displays
    std::function<void(bool)> captureMouse;
};

// Index of the area hit by (x, y) and its rectangle; -1 when none. `selected` (-1: none) wins inside
// its own rectangle over areas above it.
int32_t getselectarea(const std::vector<EdgeRect>& areas, int32_t selected, int32_t x, int32_t y,
                      EdgeRect& rect);

class CanvasMouse {
  public:
    CanvasMouse(CanvasMouseHost host, kav::render::EditSelection& selection);
    ~CanvasMouse();

    // Makes the selection frame on the device over the current selection rectangle.
    void createframebtn(const kav::layers::DevicePtr& device, int32_t playWidth, int32_t playHeight,
                        bool showframeborder);
    TVD3D_Framebtn* frame() { return frame_.get(); }

    // The frame is drawn (the main window clears it while it rebuilds the selection).
    bool Framebtnshow() const { return Fframe_btnshow_; }
    void set_Framebtnshow(bool on) { Fframe_btnshow_ = on; }
    EdgeRect fnowselectrect() const { return fnowselectrect_; }

    // Frame placement by the main window and the menu.
    void updateselectrect(int32_t index);
    void d3d_updatebtnpostion(bool vsline, bool vsbtn);
    void d3d_updatebtndrag();
    void d3d_updatebtnshow(bool vs);

    int32_t selectlevel() const { return selection_.fnowselectlevel; }
    void releaseCapture() {
        if (host_.captureMouse) host_.captureMouse(false);
    }

    // Screen level (desktop coordinates).
    void onformmousedown(int32_t x, int32_t y, bool drag);
    void OnformMouseMove(int32_t x, int32_t y);
    void onfrommouseup(bool drag);
    bool screenDragging() const { return m_d3dMouseDown_; }

    // Program and area level (play-window coordinates).
    void onareamousedown(int32_t x, int32_t y);
    FrameCursor onareamousemove(int32_t x, int32_t y);
    void onareamouseup(int32_t x, int32_t y);

    // Draws the frame (play-window thread): the outline, and the handles when `handles`.
    void Draw(bool handles);
    void ondevicelost();
    void ondevicereset();

  private:
    void SendSelect(int32_t level, const std::string& text, int32_t area);

    // --- Set at construction.
    CanvasMouseHost host_;
    // --- User thread: the main window's selection, the frame's placement and the screen drag.
    kav::render::EditSelection& selection_;
    std::unique_ptr<TVD3D_Framebtn> frame_;
    EdgeRect fnowselectrect_;
    bool m_d3dMouseDown_ = false;
    int32_t m_FDownX_ = 0, m_FDownY_ = 0, m_FDownX_end_ = 0, m_FDownY_end_ = 0;
    int32_t ileft_ = 0, itop_ = 0;
    // --- Read by the play-window thread.
    std::atomic<bool> Fframe_btnshow_{true};
};

}  // namespace kav::render::canvas
