/*
 * Keeps frames in memory that both this process and the X server map, so that showing one sends a
 * short request instead of its pixels. Allocate records each block under its start address; Put
 * finds the block again by the frame's first byte, attaches it to the server on first use and has
 * it laid into the window. The server reads the block some time after Put returns, so WaitForPut
 * has to come before the block is written again. One mutex covers the block table, the remembered
 * window, the pending put and the connection, which Close gives up for good.
 */
#include "player/output/window/x11_shared_frames.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>
#include <limits>

#include "common/x11grab/xcb_replies.h"

namespace kav::output {
namespace {

using kav::common::XcbBitsPerPixel;
using kav::common::XcbReply;

// Whether the server takes shared memory as file descriptors (MIT-SHM 1.2).
bool TakesSharedMemoryFds(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension == nullptr || !extension->present) return false;
    XcbReply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    // For example, 1.1 is refused, while 1.2 and 2.0 pass.
    return version &&
           (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
}

// The visual `id` of the server, or null.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem > 0;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem > 0;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id) return visual.data;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Null before the application object exists or where Qt does not run on X11. The connection is
// Qt's and is never disconnected here. The object has to be owned by a shared_ptr, because
// Allocate takes a weak reference to it.
std::shared_ptr<X11SharedFrames> X11SharedFrames::Open() {
    auto* application =
        qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (application == nullptr || application->connection() == nullptr) return nullptr;
    if (!TakesSharedMemoryFds(application->connection())) return nullptr;
    return std::make_shared<X11SharedFrames>(application->connection());
}

X11SharedFrames::X11SharedFrames(xcb_connection_t* connection) : connection_(connection) {}

X11SharedFrames::~X11SharedFrames() {
    Close();
}

kav::d3d::PixelBytes X11SharedFrames::Allocate(size_t size) {
    if (size == 0) return {};
    const int fd = ::memfd_create("kavrinova-frame", MFD_CLOEXEC);
    if (fd < 0) return {};
    // A new memfd is empty; without this length, touching the mapped pages would raise SIGBUS.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        return {};
    }
    // MAP_SHARED makes pixels written here visible through the descriptor the server gets; a
    // private mapping would keep them to this process.
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        ::close(fd);
        return {};
    }
    auto* data = static_cast<uint8_t*>(mapped);
    {
        std::lock_guard lock(mutex_);
        segments_[data] = Segment{fd, size, 0, false};
    }
    // A block may outlive this object, hence the weak reference: unmapping and closing happen
    // either way. The entry is dropped before munmap, since a later mmap may return the same
    // address and its new entry must not be the one erased.
    return kav::d3d::PixelBytes(data, size, [weak = weak_from_this(), fd](uint8_t* bytes, size_t length) {
        if (auto self = weak.lock()) self->Forget(bytes);
        ::munmap(bytes, length);
        ::close(fd);
    });
}

void X11SharedFrames::Forget(const uint8_t* data) {
    std::lock_guard lock(mutex_);
    const auto it = segments_.find(data);
    if (it == segments_.end()) return;
    if (connection_ != nullptr && it->second.id != 0) {
        xcb_shm_detach(connection_, it->second.id);
        xcb_flush(connection_);
    }
    segments_.erase(it);
}

uint32_t X11SharedFrames::AttachedLocked(const uint8_t* data, size_t size) {
    const auto it = segments_.find(data);
    // The size compared is the one asked for, not rounded up to pages: a block for 64 x 45 pixels
    // holds 11520 bytes, so a 64 x 46 frame, needing 11776, is refused.
    if (it == segments_.end() || it->second.failed || it->second.size < size) return 0;
    Segment& segment = it->second;
    if (segment.id != 0) return segment.id;
    // xcb closes the descriptor it sends.
    const int sent = ::fcntl(segment.fd, F_DUPFD_CLOEXEC, 0);
    if (sent < 0) {
        // A failure is remembered, so later puts of this block give up at once instead of trying
        // again for every frame.
        segment.failed = true;
        return 0;
    }
    const xcb_shm_seg_t id = xcb_generate_id(connection_);
    // The check waits for the server's answer, a round trip paid once per block. The last argument
    // attaches the memory read-only for the server.
    if (xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_shm_attach_fd_checked(connection_, id, sent, 1))) {
        std::free(error);
        segment.failed = true;
        return 0;
    }
    segment.id = id;
    return id;
}

bool X11SharedFrames::SuitableLocked(uint32_t window) {
    if (target_.window == window) return target_.suitable;
    if (target_.context != 0) xcb_free_gc(connection_, target_.context);
    // Stored before the queries, so a refusal is remembered as well and the same window is not
    // asked about again. Only the latest window is kept.
    target_ = Target{window, 0, false};
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (!geometry || !attributes) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    // The frame's bytes as they lie: B, G, R and an unused byte, which a 24-bit window does not show.
    const bool suitable = geometry->depth == 24 && XcbBitsPerPixel(setup, 24) == 32 &&
                          setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST && visual != nullptr &&
                          visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xFF0000u &&
                          visual->green_mask == 0x00FF00u && visual->blue_mask == 0x0000FFu;
    if (!suitable) return false;
    const uint32_t noExposures = 0;
    target_.context = xcb_generate_id(connection_);
    xcb_create_gc(connection_, target_.context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    target_.suitable = true;
    return true;
}

bool X11SharedFrames::Put(uint32_t window, const QImage& frame) {
    constexpr int kLargest = std::numeric_limits<uint16_t>::max();
    if (frame.isNull() || frame.format() != QImage::Format_RGB32 || frame.bytesPerLine() % 4 != 0 ||
        frame.bytesPerLine() / 4 > kLargest || frame.height() > kLargest) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (connection_ == nullptr || window == 0) return false;
    // Where the frame's memory begins: the image's own bits, without detaching it.
    const uint32_t segment = AttachedLocked(frame.constBits(), static_cast<size_t>(frame.sizeInBytes()));
    // The block is looked up first, so a frame in ordinary memory is turned away without asking
    // the server anything.
    if (segment == 0 || !SuitableLocked(window)) return false;
    // The total width is the row stride in pixels, which may exceed the frame's width when rows
    // are padded. The request is unchecked: true from Put means sent, not drawn.
    xcb_shm_put_image(connection_, window, target_.context, static_cast<uint16_t>(frame.bytesPerLine() / 4),
                      static_cast<uint16_t>(frame.height()), 0, 0, static_cast<uint16_t>(frame.width()),
                      static_cast<uint16_t>(frame.height()), 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment,
                      0);
    // A request with a reply behind the put: its reply comes once the server has read the frame.
    putSequence_ = xcb_get_input_focus(connection_).sequence;
    putPending_ = true;
    xcb_flush(connection_);
    return true;
}

void X11SharedFrames::WaitForPut() {
    std::lock_guard lock(mutex_);
    if (!putPending_ || connection_ == nullptr) return;
    putPending_ = false;
    // Blocks with the mutex held, so other threads' puts and releases wait too. A broken
    // connection yields null, which free accepts.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus_cookie_t{putSequence_}, nullptr));
}

void X11SharedFrames::Close() {
    // Called before the lock is taken, because it locks the same mutex itself.
    WaitForPut();
    std::lock_guard lock(mutex_);
    if (connection_ == nullptr) return;
    for (auto& [data, segment] : segments_) {
        if (segment.id != 0) xcb_shm_detach(connection_, segment.id);
        // The entry stays, as its block may still be in use; with the id zero, Forget later erases
        // it without a second detach.
        segment.id = 0;
    }
    if (target_.context != 0) xcb_free_gc(connection_, target_.context);
    target_ = Target{};
    xcb_flush(connection_);
    connection_ = nullptr;
}

}  // namespace kav::output
