/*
 * Starts Xvfb, learns its display number from its output, connects and uploads a computed picture
 * as the root window's background. The connection is kept only when every step worked, which makes
 * it the sign that the screen is usable. It stays open until the destructor closes it and stops
 * the server.
 */
#include "common/x11grab/tests/virtual_screen.h"

#include <xcb/xcb.h>

#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kav::common::testing_support {

// The remainders keep red within 1 to 251, green within 2 to 242 and blue within 3 to 241, so no
// channel is ever 0. Pixel (0,0) is 0x010203, (1,0) is 0x080710 and (0,1) is 0x040D05.
std::uint32_t PatternPixel(int x, int y) {
    const auto r = static_cast<std::uint32_t>((x * 7 + y * 3) % 251 + 1);
    const auto g = static_cast<std::uint32_t>((x * 5 + y * 11) % 241 + 2);
    const auto b = static_cast<std::uint32_t>((x * 13 + y * 2) % 239 + 3);
    return (r << 16) | (g << 8) | b;
}

// Every early return leaves connection_ null, so a test asks ok() and skips instead of failing.
VirtualScreen::VirtualScreen(int width, int height, const PicturePixel& pixel) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return;
    // -displayfd 1: the server picks a free display number and writes it to our end of its stdout.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server_.waitForStarted(10000)) return;
    QByteArray number;
    // The number can arrive in pieces, so reading goes on to the newline; otherwise the "1" of
    // "12" could be taken for the whole number. The loop also ends when nothing more comes within
    // the time limit.
    while (!number.contains('\n') && server_.waitForReadyRead(20000))
        number += server_.readAllStandardOutput();
    number = number.trimmed();
    if (number.isEmpty()) return;
    display_ = ":" + number.toStdString();
    xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        if (connection != nullptr) xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    // A server without the known picture is of no use to a test, so a failed paint counts as a
    // failed start.
    if (!Paint(width, height, pixel)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

VirtualScreen::~VirtualScreen() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        // A server that ignores the polite request for 10 seconds is killed, so that none outlives
        // its test.
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

bool VirtualScreen::Paint(int width, int height, const PicturePixel& pixel) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, screen->root_depth, pixmap, screen->root,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc, pixmap, 0, nullptr);
    // Bands of rows that stay well inside the server's request size.
    const int bandRows = std::max(1, 60000 / width);
    // At a width of 320 a band has 60000 / 320 = 187 rows, or 239360 bytes, below the 262140 bytes
    // of the largest basic X request. A height of 240 then takes two bands, of 187 and 53 rows.
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * rows * 4);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = pixel(x, top + y);
                std::uint8_t* p = &data[(static_cast<std::size_t>(y) * width + x) * 4];
                // Blue comes first and an unused byte last, the little-endian form of 0xRRGGBB in
                // 32 bits.
                p[0] = static_cast<std::uint8_t>(c);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c >> 16);
                p[3] = 0;
            }
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0,
                      screen->root_depth, static_cast<std::uint32_t>(data.size()), data.data());
    }
    const std::uint32_t background = pixmap;
    // Changing the background does not repaint anything by itself. The clear that follows draws
    // it, and its zero width and height mean as far as the window's edges.
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_BACK_PIXMAP, &background);
    xcb_clear_area(connection_, 0, screen->root, 0, 0, 0, 0);
    xcb_free_gc(connection_, gc);
    // The server keeps the pixmap for as long as the root's background uses it, so our name for it
    // can be given up here.
    xcb_free_pixmap(connection_, pixmap);
    // A round trip: everything above has been carried out when it returns.
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    const bool done = reply != nullptr;
    std::free(reply);
    return done && xcb_connection_has_error(connection_) == 0;
}

}  // namespace kav::common::testing_support
