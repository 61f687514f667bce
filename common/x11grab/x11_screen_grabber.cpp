/*
 * Reads rectangles of an X screen's root window into packed four-byte pixels, blue first. Open
 * connects, picks the screen and accepts only 32-bit pixel layouts, so the copying code needs no
 * other case. Grab checks the rectangle and the buffer, then reads through a shared memory segment
 * if it can and through ordinary image replies otherwise. The first failed shared read switches
 * that grabber to ordinary replies for good. Connection, segment and screen facts live in Impl,
 * whose destructor releases them.
 */
#include "common/x11grab/x11_screen_grabber.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/xcb.h>
#if KAV_HAVE_XCB_SHM
#include <xcb/shm.h>
#endif

#include <cstdlib>
#include <cstring>

#include "common/x11grab/xcb_replies.h"

namespace kav::common {
namespace {

constexpr int kBytesPerPixel = 4;

// Copies `height` rows of `width` pixels from server image data into packed B G R A rows.
void CopyRows(const std::uint8_t* source, int width, int height, bool msbFirst, std::uint8_t* dest) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    // A little-endian server already stores B G R A, and rows of 32-bit pixels have no padding, so
    // the whole image is one block.
    if (!msbFirst) {
        std::memcpy(dest, source, rowBytes * static_cast<std::size_t>(height));
        return;
    }
    // A big-endian server sends A R G B (or X R G B) per pixel: reverse each pixel's bytes.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The server bytes 00 11 22 33 become 33 22 11 00, which puts blue first.
    for (std::size_t i = 0; i < count; ++i) {
        for (int b = 0; b < kBytesPerPixel; ++b)
            dest[i * 4 + b] = source[i * 4 + (3 - b)];
    }
}

}  // namespace

// The sums are made in long, so that where it is wider than int a huge x plus a width cannot wrap
// round to a small number and pass. Empty and negative rectangles are refused first.
bool RectInsideScreen(const GrabRect& rect, int screenWidth, int screenHeight) {
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0) return false;
    return static_cast<long>(rect.x) + rect.width <= screenWidth &&
           static_cast<long>(rect.y) + rect.height <= screenHeight;
}

struct X11ScreenGrabber::Impl {
    // Owned by the thread that uses the grabber.
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    int width = 0;
    int height = 0;
    bool msbFirst = false;
    // Whether Grab tries shared memory first. It is set in Open and cleared by Grab after a failed
    // shared read, never set again.
    bool shm = false;
#if KAV_HAVE_XCB_SHM
    xcb_shm_seg_t segment = 0;
    int segmentId = -1;
    // Non-null exactly while a segment is attached both here and in the server; the other segment
    // fields count only then.
    std::uint8_t* segmentData = nullptr;
    std::size_t segmentSize = 0;
#endif

    // The segment goes first because detaching it on the server side needs the connection. This
    // also cleans up when Open gives up early, even before there is a connection.
    ~Impl() {
        ReleaseSegment();
        if (connection != nullptr) xcb_disconnect(connection);
    }

    void ReleaseSegment() {
#if KAV_HAVE_XCB_SHM
        if (segmentData == nullptr) return;
        xcb_shm_detach(connection, segment);
        // The detach request only sits in the output buffer until it is flushed, and no reply is
        // awaited that would push it out.
        xcb_flush(connection);
        ::shmdt(segmentData);
        segmentData = nullptr;
        segmentSize = 0;
#endif
    }

#if KAV_HAVE_XCB_SHM
    // Makes sure the segment holds at least size bytes. It only ever grows: after a read of 320 by
    // 240 (307200 bytes), one of 61 by 33 (8052 bytes) reuses it, while the opposite order
    // replaces it.
    bool EnsureSegment(std::size_t size) {
        if (segmentData != nullptr && segmentSize >= size) return true;
        ReleaseSegment();
        const int id = ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0) return false;
        void* data = ::shmat(id, nullptr, 0);
        if (data == reinterpret_cast<void*>(-1)) {
            ::shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        segment = xcb_generate_id(connection);
        // Waits for the server's answer, so that it has attached or refused before the segment is
        // marked for removal. The last argument, 0, leaves the segment writable for the server,
        // which puts the image there.
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, 0));
        // Marked for removal at once: the segment goes when both sides have detached, even after a crash.
        ::shmctl(id, IPC_RMID, nullptr);
        if (error != nullptr) {
            std::free(error);
            ::shmdt(data);
            return false;
        }
        // The fields are filled in only after both sides have attached, so a failure above leaves
        // nothing for ReleaseSegment to undo.
        segmentId = id;
        segmentData = static_cast<std::uint8_t*>(data);
        segmentSize = size;
        return true;
    }

    // The pixels do not travel in the reply. Its arrival means that the server has finished
    // writing them into the segment, so they must not be copied before it.
    bool GrabShared(const GrabRect& r, std::uint8_t* dest) {
        const std::size_t size = static_cast<std::size_t>(r.width) * r.height * kBytesPerPixel;
        if (!EnsureSegment(size)) return false;
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
            connection,
            xcb_shm_get_image(connection, root, static_cast<std::int16_t>(r.x),
                              static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.width),
                              static_cast<std::uint16_t>(r.height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment,
                              0),
            &error));
        // An error handed back through the pointer belongs to the caller and is freed here; the
        // missing reply then reports the failure.
        if (error != nullptr) std::free(error);
        if (!reply) return false;
        CopyRows(segmentData, r.width, r.height, msbFirst, dest);
        return true;
    }
#endif

    // The slower way, in which the pixels come through the connection inside the reply. It needs
    // no memory shared with the server, so it also works with one on another machine.
    bool GrabPlain(const GrabRect& r, std::uint8_t* dest) {
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(r.x),
                          static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.width),
                          static_cast<std::uint16_t>(r.height), ~0u),
            &error));
        if (error != nullptr) std::free(error);
        if (!reply) return false;
        const std::size_t need = static_cast<std::size_t>(r.width) * r.height * kBytesPerPixel;
        // CopyRows trusts its sizes, so a reply shorter than the rectangle needs must be turned
        // away before it would read past the end.
        if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < need) return false;
        CopyRows(xcb_get_image_data(reply.get()), r.width, r.height, msbFirst, dest);
        return true;
    }
};

X11ScreenGrabber::X11ScreenGrabber(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11ScreenGrabber::~X11ScreenGrabber() = default;

std::unique_ptr<X11ScreenGrabber> X11ScreenGrabber::Open(const std::string& display, bool sharedMemory) {
    auto impl = std::make_unique<Impl>();
    int screenNumber = 0;
    impl->connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    // Returning here destroys impl, which also disconnects; xcb wants that even for a connection
    // that failed.
    if (impl->connection == nullptr || xcb_connection_has_error(impl->connection) != 0) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(impl->connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The display text may choose a screen: ":0.1" gives screen number 1, so the list is advanced
    // once. Running out of screens gives null below.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) return nullptr;
    const xcb_screen_t* screen = screens.data;
    // Depth 24 is accepted only when each pixel is stored in 32 bits. Pixels packed into three
    // bytes would break the four-byte steps of CopyRows.
    if ((screen->root_depth != 24 && screen->root_depth != 32) ||
        XcbBitsPerPixel(setup, screen->root_depth) != 32) {
        return nullptr;
    }
    impl->root = screen->root;
    impl->width = screen->width_in_pixels;
    impl->height = screen->height_in_pixels;
    impl->msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
#if KAV_HAVE_XCB_SHM
    if (sharedMemory) {
        XcbReply<xcb_shm_query_version_reply_t> shm(
            xcb_shm_query_version_reply(impl->connection, xcb_shm_query_version(impl->connection), nullptr));
        // A reply shows only that the server has the extension, not that it can attach our memory.
        // The first Grab finds that out.
        impl->shm = shm != nullptr;
    }
#else
    (void)sharedMemory;
#endif
    return std::unique_ptr<X11ScreenGrabber>(new X11ScreenGrabber(std::move(impl)));
}

int X11ScreenGrabber::screenWidth() const {
    return impl_->width;
}

int X11ScreenGrabber::screenHeight() const {
    return impl_->height;
}

// The answer can change from true to false after a Grab that had to fall back.
bool X11ScreenGrabber::usesSharedMemory() const {
    return impl_->shm;
}

// Both checks come before any request, so a refused call leaves the buffer untouched. A buffer
// larger than needed is fine: only its first width * height * 4 bytes are written.
bool X11ScreenGrabber::Grab(const GrabRect& rect, std::span<std::uint8_t> bgra) {
    if (!RectInsideScreen(rect, impl_->width, impl_->height)) return false;
    if (bgra.size() < static_cast<std::size_t>(rect.width) * rect.height * kBytesPerPixel) return false;
#if KAV_HAVE_XCB_SHM
    if (impl_->shm) {
        if (impl_->GrabShared(rect, bgra.data())) return true;
        // A server that takes the extension but cannot reach our memory (another host, another IPC
        // namespace): plain reads from now on.
        impl_->ReleaseSegment();
        impl_->shm = false;
    }
#endif
    // After a failed shared read the same call still goes on to here, so the caller gets its
    // picture and does not notice the switch.
    return impl_->GrabPlain(rect, bgra.data());
}

}  // namespace kav::common
