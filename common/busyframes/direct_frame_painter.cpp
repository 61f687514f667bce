#include "common/busyframes/direct_frame_painter.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

namespace kav::common {
namespace {

// Only 32-bit pixels in the byte order of a QImage on this machine are written.
bool WritableDepth(const xcb_setup_t* setup, uint8_t depth) {
    if (depth != 24 && depth != 32) return false;
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0; xcb_format_next(&format))
        if (format.data->depth == depth) return format.data->bits_per_pixel == 32;
    return false;
}

}  // namespace

std::unique_ptr<DirectFramePainter> DirectFramePainter::ForWindow(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return nullptr;
    const auto id = static_cast<uint32_t>(window.winId());
    // What the GUI thread asked of the server so far (the window's creation and mapping) goes out
    // now, before that thread blocks.
    xcb_flush(x11->connection());

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const uint8_t depth = geometry ? geometry->depth : 0;
    std::free(geometry);
    if (!WritableDepth(xcb_get_setup(connection), depth)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const uint32_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, id, 0, nullptr);
    return std::unique_ptr<DirectFramePainter>(new DirectFramePainter(connection, id, gc, depth));
}

DirectFramePainter::DirectFramePainter(xcb_connection_t* connection, uint32_t window, uint32_t gc,
                                       uint8_t depth)
    : connection_(connection), window_(window), gc_(gc), depth_(depth) {}

DirectFramePainter::~DirectFramePainter() {
    xcb_free_gc(connection_, gc_);
    xcb_disconnect(connection_);
}

void DirectFramePainter::Paint(const QImage& frame) {
    const QImage pixels =
        frame.convertToFormat(depth_ == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (pixels.isNull()) return;
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(pixels.width()),
                  static_cast<uint16_t>(pixels.height()), 0, 0, 0, depth_,
                  static_cast<uint32_t>(pixels.sizeInBytes()), pixels.constBits());
    xcb_flush(connection_);
    // The errors of a window gone meanwhile are read and dropped, so that none pile up.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

}  // namespace kav::common
