/*
 * Shows the test pictures in a bare X window through XCB. OpenX11Surface connects, checks the
 * screen and the size, and hands the connection to an X11Surface, which creates the window and
 * owns both until it is destroyed. Show maps the window; the map notice comes back through
 * PollEvents, which then takes the keyboard focus, so Escape depends on regular polling. Present
 * copies a picture to the server in bands. XCB buffers requests, hence the flush that ends each
 * group of them.
 */
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "testpattern/core/window_surface.h"

namespace kav::probix {
namespace {

constexpr xcb_keysym_t kEscapeKeysym = 0xFF1B;
// Pictures go to the server in bands of at most this many bytes.
constexpr std::size_t kPutImageBandBytes = 256 * 1024;

// Messages of the test window's failures: the texts the host's users know.
constexpr const char* kNoDisplayText = "Direct3DCreate9() - FAILED";
constexpr const char* kNoWindowText = "CreateDevice() - FAILED";

class X11Surface final : public WindowSurface {
  public:
    X11Surface(xcb_connection_t* connection, const xcb_screen_t* screen, const SurfaceRequest& request)
        : connection_(connection), root_depth_(screen->root_depth) {
        window_ = xcb_generate_id(connection_);
        // Override-redirect: no decoration, and exactly the rectangle asked for.
        const std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
        // The values must follow the order of the mask's bits: back pixel, override-redirect,
        // event mask. The structure events bring the map and destroy notices that PollEvents looks
        // for.
        const std::uint32_t values[] = {
            screen->black_pixel, 1,
            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root,
                          static_cast<std::int16_t>(request.x), static_cast<std::int16_t>(request.y),
                          static_cast<std::uint16_t>(request.width),
                          static_cast<std::uint16_t>(request.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, mask, values);
        const char title[] = "Player Test";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof title - 1, title);
        // WM_CLASS holds two strings, each ended by a null, so the full 14 bytes are sent; the
        // title above goes without its null.
        const char wmClass[] = "DXTest\0DXTest";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, sizeof wmClass, wmClass);
        HideCursor(screen);
        gc_ = xcb_generate_id(connection_);
        xcb_create_gc(connection_, gc_, window_, 0, nullptr);
        FindEscapeKey();
        xcb_flush(connection_);
    }

    // The disconnect comes last, as it frees the connection that the calls before it use.
    ~X11Surface() override {
        xcb_free_gc(connection_, gc_);
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }

    void Show() override {
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
    }

    void Present(const QImage& picture) override {
        const int width = picture.width();
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // A row of 1920 pixels has 7680 bytes, so a band holds 262144 / 7680 = 34 rows, and 1080
        // rows take 32 bands with 26 rows in the last. The minimum of one row keeps the loop
        // moving for very wide pictures. The width must not be 0; OpenX11Surface refuses such a
        // window.
        const int bandRows = std::max<int>(1, static_cast<int>(kPutImageBandBytes / rowBytes));
        std::vector<std::uint8_t> band;
        for (int top = 0; top < picture.height(); top += bandRows) {
            const int rows = std::min(bandRows, picture.height() - top);
            band.resize(rowBytes * static_cast<std::size_t>(rows));
            for (int y = 0; y < rows; ++y)
                std::memcpy(band.data() + rowBytes * y, picture.constScanLine(top + y), rowBytes);
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                          static_cast<std::int16_t>(top), 0, root_depth_,
                          static_cast<std::uint32_t>(band.size()), band.data());
        }
        xcb_flush(connection_);
    }

    std::vector<SurfaceEvent> PollEvents() override {
        std::vector<SurfaceEvent> events;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit marks events that a client sent with SendEvent; with it masked off, both
            // kinds compare alike.
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_KEY_PRESS) {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                if (escapeKeycode_ != 0 && key->detail == escapeKeycode_)
                    events.push_back(SurfaceEvent::EscapePressed);
            } else if (type == XCB_MAP_NOTIFY) {
                // The window takes the keyboard, so that Escape reaches it.
                xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
                xcb_flush(connection_);
            } else if (type == XCB_DESTROY_NOTIFY) {
                events.push_back(SurfaceEvent::Destroyed);
            }
            // XCB allocates the event and leaves freeing it to the caller.
            std::free(event);
        }
        // A lost connection delivers no further events, so it is reported as a destroyed window;
        // otherwise the window thread would not learn that it should end.
        if (xcb_connection_has_error(connection_) != 0) events.push_back(SurfaceEvent::Destroyed);
        return events;
    }

  private:
    void HideCursor(const xcb_screen_t* screen) {
        const xcb_pixmap_t empty = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, 1, empty, screen->root, 1, 1);
        const xcb_cursor_t cursor = xcb_generate_id(connection_);
        xcb_create_cursor(connection_, cursor, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
        xcb_change_window_attributes(connection_, window_, XCB_CW_CURSOR, &cursor);
        // Gives up the ids only: the server keeps the cursor for as long as the window uses it.
        xcb_free_cursor(connection_, cursor);
        xcb_free_pixmap(connection_, empty);
    }

    // The server lists perKey keysyms for each keycode, so row k belongs to keycode first + k:
    // with first 8, a match in row 1 gives keycode 9. This is read once, and a later change of the
    // keyboard mapping is not noticed. Without a reply or a match the keycode stays 0 and
    // PollEvents reports no Escape.
    void FindEscapeKey() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const xcb_keycode_t first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, first, static_cast<std::uint8_t>(count)),
            nullptr);
        if (reply == nullptr) return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perKey = reply->keysyms_per_keycode;
        for (int k = 0; k < count && escapeKeycode_ == 0; ++k) {
            for (int s = 0; s < perKey; ++s) {
                if (syms[k * perKey + s] == kEscapeKeysym) {
                    escapeKeycode_ = static_cast<xcb_keycode_t>(first + k);
                    break;
                }
            }
        }
        std::free(reply);
    }

    // Owned by the window thread that opened the surface.
    xcb_connection_t* connection_;
    // Has to equal the window's depth, which is copied from the root, or the server rejects the
    // image.
    std::uint8_t root_depth_;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_keycode_t escapeKeycode_ = 0;
};

}  // namespace

std::unique_ptr<WindowSurface> OpenX11Surface(const SurfaceRequest& request, std::string& error) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        // XCB wants the disconnect even after a failed connect, to free the connection's memory.
        if (connection != nullptr) xcb_disconnect(connection);
        error = kNoDisplayText;
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    // Present sends four bytes per pixel and a signed 16-bit top row, hence the accepted depths
    // and the limit of 32767.
    const bool usable =
        screens.rem > 0 && (screens.data->root_depth == 24 || screens.data->root_depth == 32) &&
        request.width > 0 && request.height > 0 && request.width <= 32767 && request.height <= 32767;
    if (!usable) {
        xcb_disconnect(connection);
        error = kNoWindowText;
        return nullptr;
    }
    // From here the surface owns the connection and closes it in its destructor; the failure paths
    // above had to close it themselves.
    return std::make_unique<X11Surface>(connection, screens.data, request);
}

}  // namespace kav::probix
