// Finding a compositing manager on a virtual X server: none at first, one as soon as a client owns
// the screen's compositing-manager selection, none again once it lets go.
#include "common/x11grab/compositor.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/x11grab/tests/virtual_screen.h"

namespace kav::common {
namespace {

using testing_support::VirtualScreen;

// Takes or releases the "_NET_WM_CM_S0" selection the way a compositing manager holds it.
class SelectionHolder {
  public:
    // The connection stays open as long as the object lives, because the server drops a
    // selection's owner when the client that made the window disconnects.
    explicit SelectionHolder(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr), &xcb_disconnect) {}

    bool Take() { return SetOwner(true); }
    bool Release() { return SetOwner(false); }

  private:
    bool SetOwner(bool take) {
        xcb_connection_t* c = connection_.get();
        // xcb_connect returns an object even when it fails, so the error state is what tells
        // whether there is a connection.
        if (xcb_connection_has_error(c) != 0) return false;
        const std::string name = "_NET_WM_CM_S0";
        // The atom is created if missing, since on a fresh server no one may have named the
        // selection yet.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr),
            &std::free);
        if (!atom) return false;
        // Setting the owner to XCB_NONE gives the selection up, which is all that releasing needs.
        xcb_window_t owner = XCB_NONE;
        if (take) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            // A selection is owned by a window, so one is made for it. It is input-only and never
            // mapped, so nothing appears on the screen.
            owner = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        // The check waits for the server's answer. The change is therefore in place before
        // X11CompositorRunning looks at it through a different connection.
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_set_selection_owner_checked(c, owner, atom->atom, XCB_CURRENT_TIME));
        std::free(error);
        return error == nullptr;
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
};

TEST(X11CompositorRunningTest, FollowsTheOwnerOfTheCompositingSelection) {
    VirtualScreen screen(64, 48);
    if (!screen.ok()) GTEST_SKIP() << "Xvfb is not available";
    EXPECT_FALSE(X11CompositorRunning(screen.display()));

    SelectionHolder compositor(screen.display());
    ASSERT_TRUE(compositor.Take());
    EXPECT_TRUE(X11CompositorRunning(screen.display()));
    ASSERT_TRUE(compositor.Release());
    EXPECT_FALSE(X11CompositorRunning(screen.display()));
}

TEST(X11CompositorRunningTest, NoServerMeansNoCompositor) {
    // No server is expected at this display number, so the connection fails and the answer must be
    // false, not an error.
    EXPECT_FALSE(X11CompositorRunning(":4093"));
}

}  // namespace
}  // namespace kav::common
