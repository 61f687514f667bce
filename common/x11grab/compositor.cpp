/*
 * Opens a short-lived connection to the display, looks up the atom of its default screen's
 * compositing selection and asks who owns it. A failure at any step counts as no compositor, and
 * the connection and replies are released on every return.
 */
#include "common/x11grab/compositor.h"

#include <xcb/xcb.h>

#include <memory>

#include "common/x11grab/xcb_replies.h"

namespace kav::common {

bool X11CompositorRunning(const std::string& display) {
    int screen = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screen), &xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()) != 0) return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection.get(),
        xcb_intern_atom(connection.get(), 1, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    // No atom means that no client has ever named the selection on this server, so nobody can own
    // it.
    if (!atom || atom->atom == XCB_NONE) return false;
    XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

}  // namespace kav::common
