#pragma once
// playwndproc: the window procedure shared by every play window. It turns the operator's mouse and
// keys on the play window into canvas actions (selection, drags, screen drag, the canvas menu) and
// takes the messages the canvas sends to a play window: 2029 (an area picture) and WM_COMMAND (a menu
// choice). 2045 and 5025 go to the renderer's own play-window procedure.
#include <cstdint>
#include <functional>
#include <memory>

#include <QImage>
#include <QPoint>

#include "platform/win/messages.h"
#include "player/output/window/play_window.h"
#include "player/render/canvas/canvas_mouse.h"

namespace kav::render::canvas {

using kav::win::WM_COMMAND;

// What the procedure needs of its renderer; an unset function is skipped (an unset flag is false).
struct PlayWndHost {
    kav::win::WindowHandle mainhandle = 0;
    kav::win::WindowHandle renderhandle = 0;  // the renderer's message window
    std::function<int32_t()> playmode;        // 0: the edit canvas
    std::function<bool()> dialogOpen;         // an editor or settings dialog is open
    std::function<bool()> screenDrag;         // [Window] Mouse and the renderer's ScreenMove
    // The cursor over the play window; `hidden` while the screen plays.
    std::function<void(FrameCursor, bool hidden)> setCursor;
    std::function<void(QPoint)> showpopupmenu;  // desktop position; a choice comes back as WM_COMMAND
    std::function<void(int32_t)> onpopupmenucommand;
    std::function<void(int32_t, QImage)> updateareabitmap;  // 2029
};

class PlayWndProc {
  public:
    // Binds the messages of the play window to its message handle (user thread).
    PlayWndProc(PlayWndHost host, CanvasMouse& mouse);
    ~PlayWndProc();
    PlayWndProc(const PlayWndProc&) = delete;
    PlayWndProc& operator=(const PlayWndProc&) = delete;

    // Mouse and key events of the play window (user thread).
    void Input(const kav::output::PlayWindowInput& input);
    // The handle other parts post 2029 and WM_COMMAND to. For 2029, lParam is a `QImage*`
    // made with new; the procedure takes it over.
    kav::win::WindowHandle handle() const;

  private:
    void OnMouseMove(const kav::output::PlayWindowInput& input);
    void OnLButtonDown(const kav::output::PlayWindowInput& input);
    void OnLButtonUp(const kav::output::PlayWindowInput& input);
    void OnKeyDown(const kav::output::PlayWindowInput& input);

    // --- Set at construction; user thread.
    PlayWndHost host_;
    CanvasMouse& mouse_;
    std::unique_ptr<kav::win::MessageWindow> window_;
};

}  // namespace kav::render::canvas
