/*
 * Keeps the process-wide statistics flag and turns the host form's Ctrl key presses into a toggle
 * of it or a posted message.
 */
#include "player/render/messages/host_form_keys.h"

#include "player/render/messages/render_messages.h"

namespace kav::render {

std::atomic<bool>& StatisticsFlag() {
    // Created on the first call and shared by every caller.
    static std::atomic<bool> flag{false};
    return flag;
}

bool hostformkeydown(int key, bool control, kav::win::WindowHandle rendererWindow) {
    if (!control) return false;
    if (key == kKeyF) {
        StatisticsFlag() = !StatisticsFlag().load();
        return true;
    }
    if (key == kKeyP) {
        kav::win::PostMessage(rendererWindow, kMsgCaptureBmp);
        return true;
    }
    return false;
}

}  // namespace kav::render
