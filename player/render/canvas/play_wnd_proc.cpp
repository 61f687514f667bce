/*
 * Routes the input of a play window either to the canvas mouse handling or to the renderer's
 * callbacks. `Input` picks a handler by event kind, and the handlers ask the host afresh for play
 * mode, open dialogs and screen drag, so no such state is kept here. Posted messages take a second
 * path, through the handlers bound to `window_`.
 */
#include "player/render/canvas/play_wnd_proc.h"

#include "player/render/canvas/canvas_records.h"
#include "player/render/messages/host_form_keys.h"

namespace kav::render::canvas {

using kav::output::PlayWindowInput;

namespace {

constexpr int kKeyEscape = 27;

// An unset function answers the zero value of its result type, so a host without `playmode` counts
// as the edit canvas.
template <typename F, typename... Args>
auto Ask(const F& f, Args... args) {
    return f ? f(args...) : decltype(f(args...)){};
}

}  // namespace

PlayWndProc::PlayWndProc(PlayWndHost host, CanvasMouse& mouse)
    : host_(std::move(host)), mouse_(mouse), window_(std::make_unique<kav::win::MessageWindow>()) {
    window_->Bind(WM_COMMAND, [this](kav::win::WParam w, kav::win::LParam) {
        if (host_.onpopupmenucommand) host_.onpopupmenucommand(static_cast<int32_t>(w));
        return kav::win::LResult{0};
    });
    window_->Bind(kMsgAreaBitmap, [this](kav::win::WParam w, kav::win::LParam l) {
        // Owned from the first line, so the picture is freed even when the host has no handler for
        // it.
        std::unique_ptr<QImage> bitmap(reinterpret_cast<QImage*>(l));
        if (bitmap && host_.updateareabitmap)
            host_.updateareabitmap(static_cast<int32_t>(w), std::move(*bitmap));
        return kav::win::LResult{0};
    });
}

PlayWndProc::~PlayWndProc() = default;

kav::win::WindowHandle PlayWndProc::handle() const {
    return window_->handle();
}

void PlayWndProc::Input(const PlayWindowInput& input) {
    switch (input.kind) {
        case PlayWindowInput::Kind::MouseMove:
            OnMouseMove(input);
            break;
        case PlayWindowInput::Kind::LButtonDown:
            OnLButtonDown(input);
            break;
        case PlayWindowInput::Kind::LButtonUp:
            OnLButtonUp(input);
            break;
        case PlayWindowInput::Kind::RButtonUp:
            if (host_.showpopupmenu) host_.showpopupmenu(input.global);
            break;
        case PlayWindowInput::Kind::KeyDown:
            OnKeyDown(input);
            break;
    }
}

// The cursor is set on every move, also when the canvas ignores it; it is then the arrow, hidden
// in mode 1.
void PlayWndProc::OnMouseMove(const PlayWindowInput& input) {
    const int32_t mode = Ask(host_.playmode);
    FrameCursor cursor = FrameCursor::Arrow;
    if (!Ask(host_.dialogOpen) && mode == 0) {
        const int32_t level = mouse_.selectlevel();
        if (level == static_cast<int32_t>(SelectLevel::Area)) {
            cursor = mouse_.onareamousemove(input.client.x(), input.client.y());
        } else if (level == static_cast<int32_t>(SelectLevel::Screen) && Ask(host_.screenDrag)) {
            mouse_.OnformMouseMove(input.global.x(), input.global.y());
        }
    }
    if (host_.setCursor) host_.setCursor(cursor, mode == 1);
}

void PlayWndProc::OnLButtonDown(const PlayWindowInput& input) {
    if (Ask(host_.dialogOpen)) return;
    // Outside the edit canvas a click selects nothing; the main window is told which renderer was
    // clicked.
    if (Ask(host_.playmode) != 0) {
        kav::win::SendMessage(host_.mainhandle, kMsgShowScreenPage, host_.renderhandle);
        return;
    }
    if (mouse_.selectlevel() != static_cast<int32_t>(SelectLevel::Screen)) {
        mouse_.onareamousedown(input.client.x(), input.client.y());
    } else {
        // Called even with screen drag off; the flag passes that on.
        mouse_.onformmousedown(input.global.x(), input.global.y(), Ask(host_.screenDrag));
    }
}

void PlayWndProc::OnLButtonUp(const PlayWindowInput& input) {
    // Released before the tests, so a dialog or a mode change between press and release cannot
    // leave the mouse captured.
    mouse_.releaseCapture();
    if (Ask(host_.dialogOpen) || Ask(host_.playmode) != 0) return;
    if (mouse_.selectlevel() != static_cast<int32_t>(SelectLevel::Screen)) {
        mouse_.onareamouseup(input.client.x(), input.client.y());
    } else if (Ask(host_.screenDrag)) {
        mouse_.onfrommouseup(true);
    }
}

void PlayWndProc::OnKeyDown(const PlayWindowInput& input) {
    // Escape is dropped here; other keys go on with the state of the control key.
    if (input.key == kKeyEscape) return;
    kav::render::hostformkeydown(input.key, input.control, host_.renderhandle);
}

}  // namespace kav::render::canvas
