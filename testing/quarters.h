#pragma once
// A picture of four coloured quarters, for the tests that follow where each corner of a picture ends
// up once it is turned, mirrored or stretched.
#include <QImage>
#include <QRect>
#include <array>
#include <cstdlib>
#include <string>

namespace kav::testing {

// Red top left, green top right, blue bottom right, white bottom left; `side` pixels square.
inline QImage QuarterPicture(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    const QRgb quarters[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(255, 255, 255), qRgb(0, 0, 255)}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, quarters[2 * y / side][2 * x / side]);
    return image;
}

// The name of the colour `c` shows, each channel within `tolerance` of it: "black", "red", "green",
// "blue" or "white"; "other" for anything else (a blend).
inline std::string QuarterColourName(QRgb c, int tolerance = 0) {
    const struct {
        const char* name;
        int r, g, b;
    } colours[] = {{"black", 0, 0, 0},
                   {"red", 255, 0, 0},
                   {"green", 0, 255, 0},
                   {"blue", 0, 0, 255},
                   {"white", 255, 255, 255}};
    for (const auto& colour : colours) {
        if (std::abs(qRed(c) - colour.r) <= tolerance && std::abs(qGreen(c) - colour.g) <= tolerance &&
            std::abs(qBlue(c) - colour.b) <= tolerance)
            return colour.name;
    }
    return "other";
}

// The colours `frame` shows at the centres of the top-left, top-right, bottom-right and bottom-left
// quarters of `box`.
inline std::array<std::string, 4> QuartersShown(const QImage& frame, const QRect& box, int tolerance = 0) {
    const int l = box.left() + box.width() / 4, r = box.left() + 3 * box.width() / 4;
    const int t = box.top() + box.height() / 4, b = box.top() + 3 * box.height() / 4;
    return {QuarterColourName(frame.pixel(l, t), tolerance), QuarterColourName(frame.pixel(r, t), tolerance),
            QuarterColourName(frame.pixel(r, b), tolerance), QuarterColourName(frame.pixel(l, b), tolerance)};
}

}  // namespace kav::testing
